/*
 * Turns the primary screen's bits per pixel into a message for the user; usable() prints that
 * message to standard error and leaves ending the program to main.
 */
#include "program/ScreenCheck.h"

#include "app/AppTitle.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

QString ScreenCheck::problem(int depth)
{
    if (depth >= leastDepth)
        return {};
    // For example, depth 8 gives text naming 8 and 15, while depth 15 or 24 returns empty above.
    return AppTitle::title()
        + QStringLiteral(" cannot draw on this screen: it shows %1 bits per pixel, and the program needs at least "
                         "%2 (thousands of colours). Set the display to 16 or 24 bits per pixel and start it again.")
              .arg(depth)
              .arg(leastDepth);
}

bool ScreenCheck::usable()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen the depth counts as 0, so the check fails and reports 0 bits per
    // pixel.
    const QString text = problem(screen ? screen->depth() : 0);
    if (text.isEmpty())
        return true;
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    return false;
}
