#pragma once

#include <QMargins>
#include <QString>

class QWidget;

// The program's top-level windows: fixed size, placed by the program.
namespace FixedWindow {

// Title and close box, no minimise or maximise, the program's icon.
void setUp(QWidget *window, const QString &title);

// Centres a window on the screen where reference (the window the user was
// looking at) is, or on its own screen without one, with its frame kept
// inside that screen's available area (see WindowPlacement).
void centreOnScreen(QWidget *window, const QWidget *reference = nullptr, const QMargins &referenceFrame = {});

} // namespace FixedWindow
