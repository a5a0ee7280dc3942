// Circles and characters: the two suits drawn from plain shapes and glyphs.
#include "FamilyPainters.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QColor kCoinGreen(0x1B, 0x85, 0x3E);
const QColor kCoinBlue(0x1F, 0x4D, 0xB0);
const QColor kCoinRed(0xCF, 0x24, 0x26);

// One circle: a coloured rim, an ivory ring and a coloured centre. Three
// bands are all a small circle can carry at 1x and still read as a coin.
void drawCoin(QPainter &p, QPointF centre, qreal r, const QColor &ink, qreal unit)
{
    p.setPen(QPen(ink.darker(160), unit * 0.8));
    p.setBrush(ink);
    p.drawEllipse(centre, r - unit * 0.4, r - unit * 0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink::FaceLight);
    p.drawEllipse(centre, r * 0.64, r * 0.64);
    p.setBrush(ink);
    p.drawEllipse(centre, r * 0.36, r * 0.36);
    if (r >= 6.0 * unit) {
        p.setBrush(Ink::FaceLight);
        p.drawEllipse(centre, r * 0.12, r * 0.12);
    }
}

// The one of circles: a large rosette of green, blue and red rings.
// count dots of the given radius, evenly spaced on a circle round c.
void drawRing(QPainter &p, QPointF c, int count, qreal ringRadius, qreal dotRadius)
{
    for (int i = 0; i < count; ++i) {
        const qreal a = 2 * M_PI * i / count;
        p.drawEllipse(QPointF(c.x() + std::cos(a) * ringRadius, c.y() + std::sin(a) * ringRadius), dotRadius,
                      dotRadius);
    }
}

void drawGreatCoin(QPainter &p, QPointF c, qreal r, qreal unit)
{
    p.setPen(QPen(kCoinGreen.darker(170), unit));
    p.setBrush(kCoinGreen);
    p.drawEllipse(c, r - unit / 2, r - unit / 2);

    // Beads on the green rim, the ornament players expect of this tile.
    p.setPen(Qt::NoPen);
    p.setBrush(Ink::FaceLight);
    drawRing(p, c, 12, r * 0.86, r * 0.07);
    p.drawEllipse(c, r * 0.74, r * 0.74);
    p.setBrush(kCoinBlue);
    p.drawEllipse(c, r * 0.66, r * 0.66);
    p.setBrush(Ink::FaceLight);
    p.drawEllipse(c, r * 0.50, r * 0.50);

    // A red flower in the middle: petals round a centre.
    p.setBrush(kCoinRed);
    drawRing(p, c, 8, r * 0.29, r * 0.14);
    p.drawEllipse(c, r * 0.3, r * 0.3);
    p.setBrush(Ink::FaceLight);
    p.drawEllipse(c, r * 0.12, r * 0.12);
}

struct Coin
{
    qreal x; // fraction of the content width
    qreal y; // fraction of the content height
    QColor ink;
};

struct CoinLayout
{
    // The largest radius that keeps neighbours from touching, in units of
    // the 30 by 50 content area (scaled for other sizes).
    qreal radius;
    std::vector<Coin> coins;
};

CoinLayout coinLayout(int rank)
{
    const QColor G = kCoinGreen, B = kCoinBlue, R = kCoinRed;
    switch (rank) {
    case 2:
        return {10.0, {{0.5, 0.26, G}, {0.5, 0.74, B}}};
    case 3:
        return {7.5, {{0.23, 0.15, B}, {0.5, 0.5, R}, {0.77, 0.85, G}}};
    case 4:
        return {7.0, {{0.26, 0.27, B}, {0.74, 0.27, G}, {0.26, 0.73, G}, {0.74, 0.73, B}}};
    case 5:
        return {6.5, {{0.22, 0.16, B}, {0.78, 0.16, G}, {0.5, 0.5, R}, {0.22, 0.84, G}, {0.78, 0.84, B}}};
    case 6:
        return {6.5,
                {{0.26, 0.13, G}, {0.74, 0.13, G}, {0.26, 0.58, R}, {0.74, 0.58, R}, {0.26, 0.87, R}, {0.74, 0.87, R}}};
    case 7:
        return {5.2,
                {{0.17, 0.1, G},
                 {0.5, 0.2, G},
                 {0.83, 0.3, G},
                 {0.3, 0.6, R},
                 {0.7, 0.6, R},
                 {0.3, 0.88, R},
                 {0.7, 0.88, R}}};
    case 8:
        return {5.8,
                {{0.26, 0.12, B},
                 {0.74, 0.12, B},
                 {0.26, 0.373, B},
                 {0.74, 0.373, B},
                 {0.26, 0.627, B},
                 {0.74, 0.627, B},
                 {0.26, 0.88, B},
                 {0.74, 0.88, B}}};
    case 9:
    default:
        return {5.0,
                {{0.17, 0.15, B},
                 {0.5, 0.15, B},
                 {0.83, 0.15, B},
                 {0.17, 0.5, R},
                 {0.5, 0.5, R},
                 {0.83, 0.5, R},
                 {0.17, 0.85, G},
                 {0.5, 0.85, G},
                 {0.83, 0.85, G}}};
    }
}

} // namespace

void paintCircles(QPainter &p, const FaceGeometry &g, int rank)
{
    const QRectF c = g.content;
    if (rank == 1) {
        const qreal r = std::min(c.width(), c.height()) / 2 + 1.0 * g.scale;
        drawGreatCoin(p, c.center(), r, g.unit);
        return;
    }
    const CoinLayout layout = coinLayout(rank);
    const qreal k = std::min(c.width() / 30.0, c.height() / 50.0);
    for (const Coin &coin : layout.coins)
        drawCoin(p, QPointF(c.left() + coin.x * c.width(), c.top() + coin.y * c.height()), layout.radius * k, coin.ink,
                 g.unit);
}

void paintCharacters(QPainter &p, const FaceGeometry &g, int rank)
{
    static const char16_t numerals[] = u"一二三四五六七八九";
    const int index = std::clamp(rank, 1, 9) - 1;
    const QString numeral = QString(QChar(numerals[index]));
    const QRectF c = g.content;
    // Numeral on top in navy, 萬 below in red, the 萬 a little larger as on
    // real tiles. The numeral is placed by its em square so 一 and 三 keep the
    // same stroke weight.
    const QRectF top(c.left(), c.top() - 1.0 * g.scale, c.width(), c.height() * 0.42);
    const QRectF bottom(c.left() - 1.0 * g.scale, c.top() + c.height() * 0.44, c.width() + 2.0 * g.scale,
                        c.height() * 0.58);
    drawGlyphByEm(p, numeral, top, Ink::Navy, 1.2 * g.scale);
    drawGlyphByEm(p, QStringLiteral("萬"), bottom, Ink::Red, 0.5 * g.scale);
}
