/*
 * Paints a complete tile picture: the green back and shaded face, then the family's symbols drawn
 * by the matching painter inside the content rectangle. faceGeometry derives every rectangle and
 * line width from the tile width alone, taking 40 pixels as scale 1, and paintTile recomputes it
 * so face and symbols agree. The glyph helpers turn a character into a 100-pixel font outline and
 * map it into a box, fitting either its own bounds or its em square, then fill it and optionally
 * stroke it to thicken it.
 */
#include "TileFace.h"

#include "FamilyPainters.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Proportions are tuned on a 40 pixel wide tile; other sizes (the button,
// the icon) scale them, rounding edges to whole units so they stay sharp.
qreal scaleOf(const QSizeF &size)
{
    // An 80 pixel wide tile gives 2; the height plays no part.
    return size.width() / 40.0;
}

qreal whole(qreal v)
{
    // Never below 1: at scale 0.6 the back strips come out 1.2 to 1 and 1.8 to 2.
    return std::max<qreal>(1.0, std::round(v));
}

struct Sides
{
    qreal right;
    qreal bottom;
};

Sides backSides(const QSizeF &size)
{
    const qreal k = scaleOf(size);
    // At 40 pixels wide this leaves a 2 pixel strip on the right and 3 below.
    return {whole(2.0 * k), whole(3.0 * k)};
}

QPainterPath glyphPath(const QString &glyph, const QString &family)
{
    QFont font(family);
    font.setPixelSize(100);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    // The text sits on its baseline at the origin; callers centre by the path's bounding
    // rectangle, so where it lands here does not matter.
    path.addText(0, 0, font, glyph);
    return path;
}

void fillGlyph(QPainter &painter, const QPainterPath &path, const QTransform &place, const QColor &ink, qreal weight)
{
    // The transform is applied to the path, not the painter, so the pen width is not scaled with
    // the glyph.
    const QPainterPath placed = place.map(path);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke of width weight along the outline thickens it by weight / 2 on each side; zero or
    // less fills only.
    if (weight > 0) {
        painter.setPen(QPen(ink, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(ink);
    painter.drawPath(placed);
    painter.restore();
}

} // namespace

FaceGeometry faceGeometry(const QSizeF &size)
{
    const qreal k = scaleOf(size);
    const Sides back = backSides(size);
    FaceGeometry g;
    // unit is the rounded scale for crisp lines, scale the exact one: at 80 pixels wide both are
    // 2, the back strips 4 and 6, the face 76 wide, the corner radius 8 and the content inset 8 on
    // each side.
    g.unit = std::max<qreal>(1.0, std::round(k));
    g.scale = k;
    g.face = QRectF(0, 0, size.width() - back.right, size.height() - back.bottom);
    g.radius = 4.0 * k;
    const qreal mx = 4.0 * k;
    const qreal my = 4.0 * k;
    g.content = g.face.adjusted(mx, my, -mx, -my);
    return g;
}

void paintFace(QPainter &painter, const QSizeF &size)
{
    const FaceGeometry g = faceGeometry(size);
    const qreal half = g.unit / 2.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // The back: the whole outline in green, so the strip left visible to the
    // right and below the face reads as the tile's thickness.
    const QRectF outline(0, 0, size.width(), size.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink::BackShade);
    // The shade is drawn one radius step larger and the green inset by one unit over it, leaving a
    // shade rim one unit wide.
    painter.drawRoundedRect(outline, g.radius + 1, g.radius + 1);
    painter.setBrush(Ink::BackGreen);
    painter.drawRoundedRect(outline.adjusted(g.unit, g.unit, -g.unit, -g.unit), g.radius, g.radius);

    // The face, lit from the top left, with its edge on the half unit so a
    // one-unit line covers whole pixels.
    QLinearGradient light(g.face.topLeft(), g.face.bottomRight());
    light.setColorAt(0.0, Ink::FaceLight);
    light.setColorAt(1.0, Ink::FaceDark);
    painter.setBrush(light);
    painter.setPen(QPen(Ink::FaceEdge, g.unit));
    // Insetting by half a unit centres the one-unit pen on the face edge, so the whole line stays
    // inside g.face.
    painter.drawRoundedRect(g.face.adjusted(half, half, -half, -half), g.radius, g.radius);
    painter.restore();
}

void paintTile(QPainter &painter, const TileEntry &tile, const QSizeF &size)
{
    // The face goes down first and the symbols over it; faceGeometry gives the same rectangles
    // paintFace used.
    paintFace(painter, size);
    const FaceGeometry g = faceGeometry(size);
    painter.save();
    // Save and restore keep pens, brushes and transforms left by the family painters from reaching
    // the caller.
    painter.setRenderHint(QPainter::Antialiasing);
    switch (tile.family) {
    case Family::Bamboo:
        paintBamboo(painter, g, tile.variant);
        break;
    case Family::Circles:
        paintCircles(painter, g, tile.variant);
        break;
    case Family::Characters:
        paintCharacters(painter, g, tile.variant);
        break;
    case Family::Dragon:
        paintDragon(painter, g, tile.variant);
        break;
    case Family::Wind:
        paintWind(painter, g, tile.variant);
        break;
    case Family::Flower:
        paintFlower(painter, g, tile.variant);
        break;
    case Family::Season:
        paintSeason(painter, g, tile.variant);
        break;
    }
    painter.restore();
}

QString chineseFontFamily()
{
    return QStringLiteral("WenQuanYi Micro Hei");
}

void drawGlyph(QPainter &painter, const QString &glyph, const QRectF &box, const QColor &ink, qreal weight,
               qreal maxStretch, const QString &family)
{
    const QPainterPath path = glyphPath(glyph, family);
    const QRectF bounds = path.boundingRect();
    // An empty outline, for a space or a character the font does not draw, paints nothing.
    if (bounds.isEmpty())
        return;
    // The thickening adds weight/2 on every side, so fit the outline into a
    // box that much smaller.
    const QRectF target = box.adjusted(weight / 2, weight / 2, -weight / 2, -weight / 2);
    const qreal sx = std::min(target.width() / bounds.width(), target.height() / bounds.height());
    // Height may exceed width by up to maxStretch but never leave the box: bounds 90 by 90 into a
    // target 30 by 45 give sx 0.333 and sy min(0.5, 0.433) = 0.433, so the glyph is 30 wide and 39
    // tall.
    const qreal sy = std::min(target.height() / bounds.height(), sx * maxStretch);
    QTransform place;
    place.translate(target.center().x(), target.center().y());
    place.scale(sx, sy);
    // Applied to points from the last step back: the glyph's centre moves to the origin, is
    // scaled, then lands on the target centre.
    place.translate(-bounds.center().x(), -bounds.center().y());
    fillGlyph(painter, path, place, ink, weight);
}

void drawGlyphByEm(QPainter &painter, const QString &glyph, const QRectF &box, const QColor &ink, qreal weight,
                   const QString &family)
{
    const QPainterPath path = glyphPath(glyph, family);
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty())
        return;
    const QRectF target = box.adjusted(weight / 2, weight / 2, -weight / 2, -weight / 2);
    // CJK glyphs sit in a square em of the pixel size (100).
    const qreal sx = target.width() / 100.0;
    const qreal sy = target.height() / 100.0;
    QTransform place;
    // Scaling by the em square rather than the bounds keeps a flat glyph flat instead of
    // stretching it to fill the box, while it is still centred on its own bounds.
    place.translate(target.center().x(), target.center().y());
    place.scale(sx, sy);
    place.translate(-bounds.center().x(), -bounds.center().y());
    fillGlyph(painter, path, place, ink, weight);
}

void drawCornerNumber(QPainter &painter, int number, const QRectF &box, const QColor &ink, qreal weight)
{
    // A stretch of 1.0 keeps the digits at their own proportions, drawn in a Latin font.
    drawGlyph(painter, QString::number(number), box, ink, weight, 1.0, QStringLiteral("DejaVu Sans"));
}
