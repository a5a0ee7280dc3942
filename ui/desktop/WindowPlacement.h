#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where the program's windows open: centred on the screen the user is
// working on, and always wholly in reach there.
namespace WindowPlacement {

// Where the top-left corner of a window of the given size (without its
// frame) goes: the window centred on the screen's available area, then
// shifted until its frame, as far as the frame's margins are known, lies
// inside that area. A frame larger than the area keeps its top-left corner
// in reach: the title bar, to move it by, and the menu bar.
QPoint clientTopLeft(const QRect &available, const QSize &size, const QMargins &frame);

// Places window so on the screen where reference (the window the user was
// looking at) is, or on the window's own screen without one. The frame's
// margins are the window's own once it has been shown, else the
// reference's, which the same desktop gave the same kind of frame.
// referenceFrame, when given, stands for the reference's margins (read
// while it was still shown: a hidden window no longer learns them).
void centre(QWidget *window, const QWidget *reference, const QMargins &referenceFrame = {});

} // namespace WindowPlacement
