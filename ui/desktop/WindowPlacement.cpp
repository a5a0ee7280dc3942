#include "ui/desktop/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

namespace {

// Shifts [start, start + length) into [low, high); the low end wins when it
// does not fit.
int fitInto(int start, int length, int low, int high)
{
    if (start + length > high)
        start = high - length;
    return start < low ? low : start;
}

QMargins frameMargins(const QWidget *window)
{
    if (!window)
        return {};
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

const QScreen *screenOf(const QWidget *window, const QWidget *reference)
{
    if (reference && reference != window) {
        if (const QScreen *s = QGuiApplication::screenAt(reference->geometry().center()))
            return s;
        if (reference->screen())
            return reference->screen();
    }
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

} // namespace

QPoint clientTopLeft(const QRect &available, const QSize &size, const QMargins &frame)
{
    QRect client(QPoint(), size);
    client.moveCenter(available.center());
    const QRect outer = client.marginsAdded(frame);
    const int left = fitInto(outer.left(), outer.width(), available.left(), available.left() + available.width());
    const int top = fitInto(outer.top(), outer.height(), available.top(), available.top() + available.height());
    return {left + frame.left(), top + frame.top()};
}

void centre(QWidget *window, const QWidget *reference, const QMargins &referenceFrame)
{
    const QScreen *screen = screenOf(window, reference);
    if (!screen)
        return;
    // move() places the frame's corner, and the window's own frame is none
    // until it has been shown: then the window itself goes where it is moved.
    const QMargins own = frameMargins(window);
    QMargins frame = own;
    if (frame.isNull() && reference != window)
        frame = referenceFrame.isNull() ? frameMargins(reference) : referenceFrame;
    const QPoint client = clientTopLeft(screen->availableGeometry(), window->size(), frame);
    window->move(client - QPoint(own.left(), own.top()));
}

} // namespace WindowPlacement
