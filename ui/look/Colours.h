#pragma once

#include <QColor>

class QWidget;

// The program's colours, and the two ways its widgets take them.
namespace Colours {

// The designed colours, by their red, green, blue values.
inline const QColor black{0, 0, 0};
inline const QColor white{255, 255, 255};
inline const QColor red{255, 0, 0};
inline const QColor orange{255, 128, 0};
inline const QColor lightOrange{255, 192, 128};
inline const QColor lightCyan{128, 255, 255};
inline const QColor cyan{0, 255, 255};
inline const QColor lightGreen{128, 255, 128};
inline const QColor magenta{255, 0, 255};
inline const QColor blue{0, 0, 255};
inline const QColor yellow{255, 255, 0};
inline const QColor darkBlue{0, 0, 128};
inline const QColor checkBlue{0, 0, 192};
inline const QColor buttonGrey{192, 192, 192};
inline const QColor flatBorder{128, 128, 128};
// The keyboard focus mark on the exit screen: at least 3:1 against both its
// white window and its navy frames.
inline const QColor focusMark{40, 130, 190};

// White or black, whichever stands out more against the given colour.
QColor contrasting(const QColor &background);

void setTextColor(QWidget *widget, const QColor &color);
void setBackground(QWidget *widget, const QColor &color);

} // namespace Colours
