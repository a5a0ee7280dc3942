#pragma once

#include <QString>

class QWidget;

// The program's top-level windows: fixed size, placed by the program.
namespace FixedWindow {

// Title and close box, no minimise or maximise, the program's icon.
void setUp(QWidget *window, const QString &title);

// Centres a window on the screen it will appear on.
void centreOnScreen(QWidget *window);

} // namespace FixedWindow
