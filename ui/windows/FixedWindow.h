#pragma once

#include <QString>

class QWidget;

// The program's top-level windows: fixed size, placed by the program (see
// WindowPlacement).
namespace FixedWindow {

// Title and close box, no minimise or maximise, the program's icon.
void setUp(QWidget *window, const QString &title);

} // namespace FixedWindow
