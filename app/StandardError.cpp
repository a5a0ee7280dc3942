/*
 * Prints one titled line to standard error in the local 8-bit encoding, flushed at once.
 */
#include "app/StandardError.h"

#include "app/AppTitle.h"

#include <cstdio>

void StandardError::say(const QString &text)
{
    const QByteArray line = (AppTitle::title() + QStringLiteral(": ") + text + u'\n').toLocal8Bit();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}
