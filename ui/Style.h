#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QIcon;
class QLabel;
class QWidget;

// The program's fonts, colours and window looks.
namespace Style {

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

// The preferred family when it is installed, else the closest free sans
// (DejaVu Sans); looked up once per family.
QString installedFamily(const QString &preferred);

// Verdana where installed, else the closest free sans; sized in points as
// designed, set in pixels of the layout (see Twips::fontPixels).
QFont font(qreal points, bool bold = false, bool underline = false);
QFont fontFamily(const QString &family, qreal points, bool bold = false);

// White or black, whichever stands out more against the given colour.
QColor contrasting(const QColor &background);

void setTextColor(QWidget *widget, const QColor &color);
void setBackground(QWidget *widget, const QColor &color);

// A label with the given text look, transparent unless given a background.
QLabel *label(QWidget *parent, const QString &objectName, const QString &text, const QFont &font,
              const QColor &color);

// Text that grows to the right and down from its fixed top-left corner.
void placeSizedToText(QLabel *label, QPoint topLeft);

const QIcon &programIcon();

// Fixed-size top-level window: title and close box, no minimise or maximise.
void makeFixedWindow(QWidget *window, const QString &title);

// Centres a window on the screen it will appear on.
void centreOnScreen(QWidget *window);

} // namespace Style
