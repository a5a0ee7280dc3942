#include "ui/OneLineValidator.h"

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

QString OneLineValidator::oneLine(const QString &text, int &pos)
{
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
