#pragma once

#include <QColor>
#include <QProxyStyle>

// The program's application style: the platform's widget style with two
// changes.
// - The menu bars' overflow arrows are drawn here: the style would read its
//   pictures from files at start-up, and reading those by file name makes
//   the image reader load every image plugin to find their format, for
//   arrows that only show when a menu bar runs out of room.
// - A window can ask for a keyboard focus mark that stands out: a solid line
//   of one colour around the focused text box, button or check box label,
//   instead of the style's own tint. The exit screen does, as its focus sits
//   on both white and navy: the style's marks were too faint against the
//   navy (under 3:1) and, on a check box, against the white too.
class ProgramStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    ProgramStyle();

    // The controls of window draw their focus in this colour.
    static void markFocusClearly(QWidget *window, const QColor &mark);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
