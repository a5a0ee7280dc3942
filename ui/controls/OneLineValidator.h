#pragma once

#include <QValidator>

// Keeps a one-line box free of characters it cannot show as they are, so
// that the text it holds is the text the user sees. Set on a line edit, it
// reworks whatever enters the box (typing, pasting, dropping, an input
// method, setText, undo and redo, assistive technology) before the box
// takes it:
//   - control characters (line ends, tabs and the rest), line and paragraph
//     separators and the object replacement character, which a one-line box
//     draws as a blank: each run of them inside the text becomes one space
//     ("Ann\nSmith" -> "Ann Smith", "Bob\tJones" -> "Bob Jones",
//     "a\r\n\r\nb" -> "a b");
//   - runs at either end go ("ann@example.de\n" -> "ann@example.de",
//     "\n bob@example.org\r\n" -> " bob@example.org"), as they would for
//     a line copied with its line end; spaces stay as they are;
//   - half a character (a surrogate without its other half, as a length
//     limit or an offset inside a character leaves it) goes;
//   - then the rule given, if any, has its say (what the box's entry keeps).
class OneLineValidator final : public QValidator
{
    Q_OBJECT

public:
    // What a box keeps of a text; pos, a caret place, follows the text.
    using Rule = QString (*)(const QString &text, int &pos);

    explicit OneLineValidator(Rule rule = nullptr, QObject *parent = nullptr);

    // Reworks input as above and moves pos along with the text it was in.
    // Every text is acceptable once reworked.
    State validate(QString &input, int &pos) const override;

    // The text as a one-line box keeps it; pos (a caret place in text)
    // follows it.
    static QString oneLine(const QString &text, int &pos);

    // True for a character a one-line box cannot show as it is.
    static bool showsAsBlank(QChar ch);

private:
    Rule m_rule;
};
