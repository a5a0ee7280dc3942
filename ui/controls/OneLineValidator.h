#pragma once

#include <QValidator>

// Keeps a one-line box free of characters it cannot show as they are, so
// that the text it holds is the text the user sees. Set on a line edit, it
// reworks whatever enters the box (typing, pasting, dropping, an input
// method, setText, assistive technology) before the box takes it:
//   - characters that take no room and are never drawn, but change how the
//     text around them is shown or compared (bidi embeddings, overrides,
//     isolates and marks, zero-width spaces and joiners, the byte-order mark,
//     the soft hyphen and every other format character) go without a trace:
//     "\u202Egro.elpmaxe@nna" -> "gro.elpmaxe@nna", which is what the box
//     then shows; "ann\u200B@example.org" -> "ann@example.org";
//   - control characters (line ends, tabs and the rest), line and paragraph
//     separators and the object replacement character, which a one-line box
//     draws as a blank: each run of them inside the text becomes one space
//     ("Ann\nSmith" -> "Ann Smith", "Bob\tJones" -> "Bob Jones",
//     "a\r\n\r\nb" -> "a b");
//   - runs at either end go ("ann@example.de\n" -> "ann@example.de",
//     "\n bob@example.org\r\n" -> " bob@example.org"), as they would for
//     a line copied with its line end; spaces stay as they are.
class OneLineValidator final : public QValidator
{
    Q_OBJECT

public:
    explicit OneLineValidator(QObject *parent = nullptr);

    // Reworks input as above and moves pos along with the text it was in.
    // Every text is acceptable once reworked.
    State validate(QString &input, int &pos) const override;

    // The text as the box keeps it; pos (a caret place in text) follows it.
    static QString oneLine(const QString &text, int &pos);

    // True for a character a one-line box cannot show as it is.
    static bool showsAsBlank(QChar ch);

    // True for a character that is never drawn but changes how the text
    // around it is shown; it goes from the box.
    static bool unseen(char32_t ch);
};
