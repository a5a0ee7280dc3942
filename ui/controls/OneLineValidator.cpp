/*
 * Cleans text for a one-line box in two passes. The first drops surrogate halves. The second trims
 * blank-showing characters at both ends and folds each inner run of them into one space. The caret
 * index is carried through both passes, and validate then applies the optional rule and accepts
 * the result.
 */
#include "ui/controls/OneLineValidator.h"

#include <algorithm>

OneLineValidator::OneLineValidator(Rule rule, QObject *parent)
    : QValidator(parent)
    , m_rule(rule)
{
}

bool OneLineValidator::showsAsBlank(QChar ch)
{
    // Other_Control covers tabs and line ends; the separators and U+FFFC are listed apart because
    // they belong to other categories.
    return ch.category() == QChar::Other_Control || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator
        || ch == QChar::ObjectReplacementCharacter;
}

namespace {

bool halfAt(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    // A high surrogate is a half unless a low one follows it, and a low surrogate is a half unless
    // a high one comes before it.
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

bool hasHalf(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (halfAt(text, i))
            return true;
    }
    return false;
}

// text without halves of characters; pos follows the text it was in.
QString wholeCharacters(const QString &text, int &pos)
{
    QString result;
    result.reserve(text.size());
    int newPos = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A caret sitting on a dropped half moves to the next character that is kept.
        if (i == pos)
            newPos = int(result.size());
        if (!halfAt(text, i))
            result.append(text.at(i));
    }
    // A caret at or past the end, which the loop never reaches, goes to the end of the result.
    pos = newPos < 0 ? int(result.size()) : newPos;
    return result;
}

} // namespace

QString OneLineValidator::oneLine(const QString &input, int &pos)
{
    const QString text = hasHalf(input) ? wholeCharacters(input, pos) : input;
    // Text without any of these characters comes back unchanged.
    if (std::none_of(text.cbegin(), text.cend(), showsAsBlank))
        return text;
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && showsAsBlank(text.at(first)))
        ++first;
    while (last > first && showsAsBlank(text.at(last - 1)))
        --last;

    QString result;
    result.reserve(last - first);
    // A caret in a run that goes ends up where the run was; one inside a
    // run that becomes a space, after that space.
    qsizetype newPos = pos <= first ? 0 : -1;
    for (qsizetype i = first; i < last;) {
        if (pos == i)
            newPos = result.size();
        if (!showsAsBlank(text.at(i))) {
            result.append(text.at(i));
            ++i;
            continue;
        }
        qsizetype end = i;
        while (showsAsBlank(text.at(end))) // a run inside ends before last
            ++end;
        result.append(u' ');
        // Example: "a\r\n\r\nb" with the caret at 2, inside the run from 1 to 5, gives "a b" with
        // the caret at 2, just after the space.
        if (pos > i && pos < end)
            newPos = result.size();
        i = end;
    }
    // A caret in the trimmed tail goes to the end of the result.
    if (pos >= last)
        newPos = result.size();
    pos = int(newPos);
    return result;
}

QValidator::State OneLineValidator::validate(QString &input, int &pos) const
{
    input = oneLine(input, pos);
    // The rule works on text that is already one line, and it may move pos further.
    if (m_rule)
        input = m_rule(input, pos);
    return Acceptable;
}
