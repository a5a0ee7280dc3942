#pragma once

#include <QChar>
#include <QString>

// Every character from code first to code last, in order.
inline QString fromCodes(char16_t first, char16_t last)
{
    QString text;
    for (char16_t code = first; code <= last; ++code)
        text.append(QChar(code));
    return text;
}
