#include "ui/controls/OneLineValidator.h"

#include <algorithm>

OneLineValidator::OneLineValidator(QObject *parent)
    : QValidator(parent)
{
}

bool OneLineValidator::showsAsBlank(QChar ch)
{
    return ch.category() == QChar::Other_Control || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator
        || ch == QChar::ObjectReplacementCharacter;
}

bool OneLineValidator::unseen(char32_t ch)
{
    // Every format character: bidi controls (U+200E, U+200F, U+202A to
    // U+202E, U+2066 to U+2069, U+061C), zero-width space, joiners and word
    // joiner, the byte-order mark, the soft hyphen, invisible operators, tags.
    return QChar::category(ch) == QChar::Other_Format;
}

namespace {

// text without its unseen characters; pos follows the text it was in.
QString withoutUnseen(const QString &text, int &pos)
{
    QString result;
    result.reserve(text.size());
    int newPos = -1;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
            ? 2
            : 1;
        if (newPos < 0 && pos >= i && pos < i + width)
            newPos = int(result.size());
        const char32_t ch = width == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        if (!OneLineValidator::unseen(ch))
            result.append(text.mid(i, width));
        i += width;
    }
    pos = pos >= text.size() || newPos < 0 ? int(result.size()) : newPos;
    return result;
}

bool hasUnseen(const QString &text)
{
    const auto ucs4 = text.toUcs4();
    return std::any_of(ucs4.cbegin(), ucs4.cend(), [](char32_t ch) { return OneLineValidator::unseen(ch); });
}

} // namespace

QString OneLineValidator::oneLine(const QString &input, int &pos)
{
    const QString text = hasUnseen(input) ? withoutUnseen(input, pos) : input;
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
        if (pos > i && pos < end)
            newPos = result.size();
        i = end;
    }
    if (pos >= last)
        newPos = result.size();
    pos = int(newPos);
    return result;
}

QValidator::State OneLineValidator::validate(QString &input, int &pos) const
{
    input = oneLine(input, pos);
    return Acceptable;
}
