#pragma once

#include <QString>

// Whether the program can draw on the screen it was started on.
//
// Qt draws a window into an image of the screen's own pixel format. For a
// screen of fewer than 15 bits per pixel (an X server run with 8 bits, a
// palette display) it has none: measured with Qt 6.4 on such a screen, every
// window stays black ("QPainter::begin: Paint device returned engine == 0")
// and the first frame (group box) drawn from a style's pixmap crashes the
// process. A plain Qt group box crashes the same way, so no drawing of the
// program's own can avoid it; the program says so and ends instead.
namespace ScreenCheck {

// The fewest bits per pixel the program can draw on.
constexpr int leastDepth = 15;

// What to tell the user about a screen of depth bits per pixel, or empty
// text when the program can draw on it.
QString problem(int depth);

// Checks the primary screen once the application object exists; on a
// screen the program cannot draw on, writes why to standard error and
// returns false.
bool usable();

} // namespace ScreenCheck
