#pragma once

#include <QColor>
#include <QProxyStyle>

// The application's style, with a keyboard focus mark that stands out: a
// solid line of one colour around the focused text box, button or check box
// label, instead of the style's own tint. The exit screen sets it on its
// controls, whose focus sits on both white and navy: the style's marks were
// too faint against the navy (under 3:1) and, on a check box, against the
// white too.
class FocusMarkStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    explicit FocusMarkStyle(const QColor &mark);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    void drawMark(QPainter *painter, const QRect &rect) const;

    QColor m_mark;
};
