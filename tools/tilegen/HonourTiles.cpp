// Dragons and winds: one large glyph each, except the white dragon's frame.
#include "FamilyPainters.h"

#include <QPainter>

#include <algorithm>

namespace {

// Honour glyphs may grow a little taller than wide: tiles are tall and the
// glyph should fill them, as on carved tiles.
constexpr qreal kHonourStretch = 1.3;

void drawWhiteDragonFrame(QPainter &p, const FaceGeometry &g)
{
    const qreal u = g.unit;
    const QRectF c = g.content.adjusted(1.0 * u, 2.0 * u, -1.0 * u, -2.0 * u);
    p.setBrush(Qt::NoBrush);
    // A bold outer frame and a thin inner one: empty, but unmistakably drawn.
    p.setPen(QPen(Ink::Blue, 2.0 * u, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(c.adjusted(u, u, -u, -u));
    p.setPen(QPen(Ink::Blue, 1.0 * u, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(c.adjusted(4.5 * u, 4.5 * u, -4.5 * u, -4.5 * u));
}

} // namespace

void paintDragon(QPainter &p, const FaceGeometry &g, int which)
{
    const QRectF box = g.content.adjusted(-1.0 * g.scale, 0, 1.0 * g.scale, 0);
    switch (which) {
    case 1:
        drawGlyph(p, QStringLiteral("中"), box, Ink::Red, 1.2 * g.scale, kHonourStretch);
        break;
    case 2:
        drawGlyph(p, QStringLiteral("發"), box, Ink::Green, 0.7 * g.scale, kHonourStretch);
        break;
    default:
        drawWhiteDragonFrame(p, g);
        break;
    }
}

void paintWind(QPainter &p, const FaceGeometry &g, int which)
{
    static const char16_t winds[] = u"東南西北";
    const QString glyph{QChar(winds[std::clamp(which, 1, 4) - 1])};
    const QRectF box = g.content.adjusted(-1.0 * g.scale, 0, 1.0 * g.scale, 0);
    drawGlyph(p, glyph, box, Ink::Black, 1.0 * g.scale, kHonourStretch);
}
