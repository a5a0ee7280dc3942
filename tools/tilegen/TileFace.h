#pragma once

#include "TileTable.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// The inks shared by all families, so the set reads as one design.
namespace Ink {
inline const QColor FaceLight{0xFA, 0xF4, 0xE4};
inline const QColor FaceDark{0xEA, 0xDF, 0xC4};
inline const QColor FaceEdge{0x8A, 0x7A, 0x5C};
inline const QColor BackGreen{0x1E, 0x7A, 0x4E};
inline const QColor BackShade{0x12, 0x4E, 0x32};
inline const QColor Navy{0x1A, 0x27, 0x63};
inline const QColor Black{0x1C, 0x1C, 0x22};
inline const QColor Red{0xC8, 0x1E, 0x24};
inline const QColor Green{0x17, 0x7A, 0x35};
inline const QColor Blue{0x1F, 0x4D, 0xA8};
inline const QColor DarkGreen{0x0E, 0x4F, 0x22};
inline const QColor Gold{0xE8, 0xA3, 0x17};
} // namespace Ink

// Where the parts of a face lie, in the painter's own units. At 1x one unit is
// one pixel; the 2x pictures are drawn by scaling the painter, so every shape
// keeps its proportions and a one-unit line becomes two crisp pixels.
struct FaceGeometry
{
    QRectF face;    // the ivory front, without the green back
    QRectF content; // the area inside the margin, where symbols go
    qreal radius;   // corner radius of the face
    qreal unit;     // the thinnest line worth drawing: one pixel on a 1x tile
    qreal scale;    // size relative to a 40 unit wide tile; glyph weights and
                    // small offsets follow it so icon-sized tiles stay light
};

FaceGeometry faceGeometry(const QSizeF &tileSize);

// The blank tile: green back showing along the right and bottom, ivory face,
// thin darker edge. Draws nothing outside the rounded outline, so callers
// choose the background (black for the window, transparent for icons).
void paintFace(QPainter &painter, const QSizeF &tileSize);

// A whole tile, face and symbols, with its top left corner at the origin.
void paintTile(QPainter &painter, const TileEntry &tile, const QSizeF &tileSize);

// The font the Chinese glyphs are drawn with; the generator refuses to run
// without it rather than silently drawing with some fallback.
QString chineseFontFamily();

// Draws one glyph scaled so its own outline fills the box (keeping its shape,
// but allowed to grow up to maxStretch times taller than wide). The glyph is
// thickened by `weight` units, which keeps thin strokes at least a pixel wide.
void drawGlyph(QPainter &painter, const QString &glyph, const QRectF &box, const QColor &ink, qreal weight,
               qreal maxStretch = 1.0, const QString &family = chineseFontFamily());

// Draws one glyph by its em square instead of its outline, so glyphs of
// different heights (一 and 三) come out with the same stroke size.
void drawGlyphByEm(QPainter &painter, const QString &glyph, const QRectF &box, const QColor &ink, qreal weight,
                   const QString &family = chineseFontFamily());

// The seat number of a bonus tile, as a bold Latin digit.
void drawCornerNumber(QPainter &painter, int number, const QRectF &box, const QColor &ink, qreal weight);
