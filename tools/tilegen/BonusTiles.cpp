// Flowers and seasons: a seat number, a small name glyph and a plant or
// weather motif. The motifs are drawn in a 30 by 40 box and scaled into the
// space below the number, so they stay the same picture at every size.
#include "FamilyPainters.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const QColor kBranch(0x5A, 0x33, 0x18);
const QColor kLeaf(0x2A, 0x8C, 0x3A);
const QColor kLeafDark(0x0F, 0x55, 0x1F);
const QColor kPlum(0xE0, 0x3C, 0x6A);
const QColor kOrchid(0x8A, 0x3F, 0xB0);
const QColor kPetalGold(0xF2, 0xA7, 0x12);
const QColor kPetalEdge(0xA8, 0x5A, 0x00);
const QColor kSky(0x2A, 0x6C, 0xC8);
const QColor kMaple(0xD9, 0x4A, 0x14);

// Maps the 30 by 40 motif box into the area under the number, centred, and
// returns the unit in motif coordinates so lines keep their pixel width.
qreal enterMotifBox(QPainter &p, const QRectF &area, qreal unit)
{
    // Uniform scale so the whole 30 by 40 box fits: an area 24 wide and 30 tall gives k = min(0.8,
    // 0.75) = 0.75, so the motif is 30 tall and 22.5 wide, centred with 0.75 pixels spare each
    // side.
    const qreal k = std::min(area.width() / 30.0, area.height() / 40.0);
    p.translate(area.center().x() - 15.0 * k, area.center().y() - 20.0 * k);
    p.scale(k, k);
    // Pens are set in motif coordinates and then scaled by k, so the motif painters multiply
    // widths by this value; with a unit of 1 and k = 0.75 it returns 1.333, and a 1.0 * u pen
    // comes out one pixel wide.
    return unit / k;
}

// A pointed leaf from base to tip: two arcs meeting at both ends.
void drawLeaf(QPainter &p, QPointF base, QPointF tip, qreal width, const QColor &ink, qreal u, qreal bend = 0.0)
{
    const QLineF axis(base, tip);
    p.save();
    // The leaf is built lying along the positive x axis from the origin; translating to base and
    // rotating by the negated QLineF angle, which counts counter-clockwise, turns that axis onto
    // the base-to-tip line in y-down screen space.
    p.translate(base);
    p.rotate(-axis.angle());
    const qreal len = axis.length();
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    // Each half is a quadratic curve whose control point sits width off the axis, so the leaf is
    // only width / 2 wide on each side at its middle; bend moves both control points the same way,
    // curving the leaf rather than changing its thickness.
    leaf.quadTo(len * 0.5, -width + bend, len, 0);
    leaf.quadTo(len * 0.5, width + bend, 0, 0);
    p.setPen(QPen(ink.darker(140), 0.6 * u));
    p.setBrush(ink);
    p.drawPath(leaf);
    // Restoring also puts back the caller's pen and brush, so a leaf can be drawn between other
    // strokes without them being reset.
    p.restore();
}

void drawBlossom(QPainter &p, QPointF c, qreal r, const QColor &petal)
{
    p.setPen(Qt::NoPen);
    p.setBrush(petal);
    for (int i = 0; i < 5; ++i) {
        const qreal a = -M_PI / 2 + 2 * M_PI * i / 5;
        p.drawEllipse(QPointF(c.x() + std::cos(a) * r * 0.55, c.y() + std::sin(a) * r * 0.55), r * 0.48, r * 0.48);
    }
    p.setBrush(Ink::Gold);
    p.drawEllipse(c, r * 0.3, r * 0.3);
}

void drawPlum(QPainter &p, qreal u)
{
    // A branch rising from bottom left to top right, two twigs, three blossoms and two buds; the
    // branch and twigs are stroked first so the blossoms cover their ends.
    p.setPen(QPen(kBranch, 2.4 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath branch;
    branch.moveTo(3, 39);
    branch.cubicTo(10, 30, 14, 24, 26, 6);
    p.drawPath(branch);
    p.setPen(QPen(kBranch, 1.5 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 26), QPointF(5, 14));
    p.drawLine(QPointF(19, 18), QPointF(27, 21));
    drawBlossom(p, QPointF(6, 13), 6.0, kPlum);
    drawBlossom(p, QPointF(24, 8), 6.0, kPlum);
    drawBlossom(p, QPointF(21, 28), 5.5, kPlum);
    // The buds get no outline because drawBlossom has left the pen as Qt::NoPen.
    p.setBrush(kPlum.darker(120));
    p.drawEllipse(QPointF(27.5, 20.5), 1.8, 1.8);
    p.drawEllipse(QPointF(9, 32), 1.8, 1.8);
}

void drawOrchid(QPainter &p, qreal u)
{
    const QPointF root(15, 39);
    // All four leaves start at the root so they fan out as a clump; the bend sign differs between
    // the leaves leaning left and those leaning right, so the two sides curve in opposite senses.
    drawLeaf(p, root, QPointF(1, 20), 2.2, kLeaf, u, -1.5);
    drawLeaf(p, root, QPointF(6, 9), 2.0, kLeaf, u, -1.0);
    drawLeaf(p, root, QPointF(29, 22), 2.2, kLeaf, u, 1.5);
    drawLeaf(p, root, QPointF(24, 33), 1.8, kLeaf, u, 1.0);
    p.setPen(QPen(kLeafDark, 1.0 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(root, QPointF(19, 9));
    p.drawLine(QPointF(16.5, 24), QPointF(11, 20));
    // Orchid flowers: three narrow petals and two wide ones.
    for (const QPointF &c : {QPointF(20, 8), QPointF(10, 19)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(kOrchid);
        // Five identical elliptical petals each reaching 6 units out from the flower centre, the
        // first straight up and then every 72 degrees; save and restore undo each petal's
        // translate and rotate.
        for (int i = 0; i < 5; ++i) {
            p.save();
            p.translate(c);
            p.rotate(-90 + 72 * i);
            p.drawEllipse(QRectF(0, -1.6, 6.0, 3.2));
            p.restore();
        }
        p.setBrush(Ink::Gold);
        p.drawEllipse(c, 1.3, 1.3);
    }
}

void drawChrysanthemum(QPainter &p, qreal u)
{
    // The stem runs from under the head to the bottom edge and is stroked first, so the leaves and
    // petals lie over it.
    p.setPen(QPen(kLeafDark, 1.6 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 20), QPointF(15, 39));
    drawLeaf(p, QPointF(15, 31), QPointF(4, 26), 3.0, kLeaf, u, -1.0);
    drawLeaf(p, QPointF(15, 35), QPointF(26, 28), 3.0, kLeaf, u, 1.0);
    const QPointF head(15, 12);
    // Sixteen petals 22.5 degrees apart, each an ellipse from 1.5 to 11.5 units out from the head
    // centre; the 3.2 unit disc drawn afterwards hides where their inner ends overlap.
    const int petals = 16;
    p.setPen(QPen(kPetalEdge, 0.6 * u));
    p.setBrush(kPetalGold);
    for (int i = 0; i < petals; ++i) {
        p.save();
        p.translate(head);
        p.rotate(360.0 * i / petals);
        p.drawEllipse(QRectF(1.5, -1.6, 10.0, 3.2));
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kPetalEdge);
    p.drawEllipse(head, 3.2, 3.2);
}

void drawBambooPlant(QPainter &p, qreal u)
{
    struct Stalk
    {
        // Each stalk runs from a foot on the bottom edge up to its top; width serves as both the
        // stalk's pen width and the span of its node marks.
        QPointF foot;
        QPointF top;
        qreal width;
    };
    for (const Stalk &s : {Stalk{QPointF(10, 40), QPointF(12, 2), 3.6}, Stalk{QPointF(20, 40), QPointF(21, 14), 3.0}}) {
        // This pen width is in motif units and not multiplied by u, so the stalks grow and shrink
        // with the picture while the node marks keep their pixel width.
        p.setPen(QPen(kLeaf, s.width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(s.foot, s.top);
        p.setPen(QPen(kLeafDark, 1.0 * u, Qt::SolidLine, Qt::FlatCap));
        const QLineF axis(s.foot, s.top);
        // Node marks fall at t = 0.22, 0.47, 0.72 and 0.97 of the way from foot to top, four per
        // stalk, each reaching 0.5 units past the stalk on both sides.
        for (qreal t = 0.22; t < 1.0; t += 0.25) {
            const QPointF j = axis.pointAt(t);
            p.drawLine(QPointF(j.x() - s.width / 2 - 0.5, j.y()), QPointF(j.x() + s.width / 2 + 0.5, j.y()));
        }
    }
    // Leaves come in pairs from shared points on the stalks and are drawn after them so they lie
    // on top.
    drawLeaf(p, QPointF(12, 9), QPointF(25, 4), 2.2, kLeafDark, u);
    drawLeaf(p, QPointF(12, 9), QPointF(26, 11), 2.2, kLeafDark, u);
    drawLeaf(p, QPointF(11, 20), QPointF(1, 14), 2.2, kLeafDark, u);
    drawLeaf(p, QPointF(11, 20), QPointF(2, 24), 2.2, kLeafDark, u);
    drawLeaf(p, QPointF(21, 21), QPointF(29, 28), 2.0, kLeafDark, u);
}

void drawSpring(QPainter &p, qreal u)
{
    // A young tree in blossom on a green hill.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7C, 0xC1, 0x4A));
    QPainterPath hill;
    hill.moveTo(1, 40);
    // The hill is a quadratic bump from (1, 40) to (29, 40); with its control point at y 28 the
    // top of the curve reaches y 34, and closing the path runs back along the bottom edge.
    hill.quadTo(15, 28, 29, 40);
    hill.closeSubpath();
    p.drawPath(hill);
    // Trunk and branches go down before the canopy so the foliage hides their upper ends, and the
    // pink blossoms are drawn last over the foliage.
    p.setPen(QPen(kBranch, 2.6 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 36), QPointF(15, 16));
    p.setPen(QPen(kBranch, 1.4 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 24), QPointF(9, 17));
    p.drawLine(QPointF(15, 21), QPointF(21, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4F, 0xA8, 0x3A));
    for (const QPointF &c : {QPointF(15, 10), QPointF(8, 14), QPointF(22, 13), QPointF(11, 6), QPointF(19, 6)})
        p.drawEllipse(c, 6.0, 5.5);
    const QColor pink(0xF2, 0x7A, 0xA8);
    p.setBrush(pink);
    for (const QPointF &c :
         {QPointF(10, 9), QPointF(17, 5), QPointF(21, 12), QPointF(14, 14), QPointF(6, 15), QPointF(24, 8)})
        p.drawEllipse(c, 1.8, 1.8);
}

void drawSummer(QPainter &p, qreal u)
{
    // The sun high over the sea.
    const QPointF sun(15, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0x8C, 0x10));
    // Twelve triangular rays 30 degrees apart, running from radius 8 to 13; the sun disc of radius
    // 7 drawn after them leaves a one unit gap before the rays begin.
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(sun);
        p.rotate(30.0 * i);
        QPainterPath ray;
        ray.moveTo(8.0, -2.0);
        ray.lineTo(13.0, 0);
        ray.lineTo(8.0, 2.0);
        ray.closeSubpath();
        p.drawPath(ray);
        p.restore();
    }
    p.setBrush(QColor(0xE8, 0x3A, 0x1A));
    p.drawEllipse(sun, 7.0, 7.0);
    p.setPen(QPen(kSky, 1.8 * u, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Two wave lines at y 30 and 36, each four quadratic humps 7 units wide from x 1 to x 29; the
    // control points 3.5 units up make each crest rise 1.75 units.
    for (qreal y : {30.0, 36.0}) {
        QPainterPath wave;
        wave.moveTo(1, y);
        for (int i = 0; i < 4; ++i)
            wave.quadTo(4.5 + 7 * i, y - 3.5, 8 + 7 * i, y);
        p.drawPath(wave);
    }
}

void drawAutumn(QPainter &p, qreal u)
{
    // A maple leaf: five lobes, veins and a stem.
    const QPointF c(15, 19);
    struct Lobe
    {
        qreal angle; // degrees, clockwise from pointing right
        // Distance from c to the lobe tip; the teeth and veins sit at fractions of it.
        qreal reach;
    };
    // Lobes in order round the leaf, clockwise on screen from the stem.
    const Lobe lobes[] = {{148, 10}, {208, 15}, {270, 17}, {332, 15}, {392, 10}};
    // Turns an angle and radius about c into a point; angles grow clockwise on screen because y
    // points down, so 90 is straight below c and 270 straight above, and 392 and 444 land at 32
    // and 84.
    auto at = [&](qreal deg, qreal r) {
        const qreal a = deg * M_PI / 180.0;
        return QPointF(c.x() + std::cos(a) * r, c.y() + std::sin(a) * r);
    };
    QPainterPath leaf;
    // The outline starts at 96 degrees and ends at 444, that is 84, both 4 units out, leaving a
    // notch either side of 90 where the stem joins.
    leaf.moveTo(at(96, 4));
    for (std::size_t i = 0; i < std::size(lobes); ++i) {
        const Lobe &l = lobes[i];
        if (i > 0)
            leaf.lineTo(at((lobes[i - 1].angle + l.angle) / 2, 5.5));
        // A tooth either side of the tip makes the outline read as maple.
        leaf.lineTo(at(l.angle - 16, l.reach * 0.66));
        // For the top lobe at 270 with reach 17 the points run 254 degrees at 11.2, 263 at 10.2,
        // the tip at 270 and 17, then 277 at 10.2 and 286 at 11.2.
        leaf.lineTo(at(l.angle - 7, l.reach * 0.6));
        leaf.lineTo(at(l.angle, l.reach));
        leaf.lineTo(at(l.angle + 7, l.reach * 0.6));
        leaf.lineTo(at(l.angle + 16, l.reach * 0.66));
    }
    leaf.lineTo(at(444, 4));
    leaf.closeSubpath();
    p.setPen(QPen(kBranch, 1.5 * u, Qt::SolidLine, Qt::RoundCap));
    // The stem is stroked before the leaf so the leaf's fill covers its upper end, which starts 2
    // units below c.
    p.drawLine(at(90, 2), QPointF(18, 38));
    p.setPen(QPen(kMaple.darker(150), 0.7 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kMaple);
    p.drawPath(leaf);
    p.setPen(QPen(kMaple.darker(170), 1.0 * u, Qt::SolidLine, Qt::RoundCap));
    // Veins from c to three quarters of each lobe's reach, stroked after the fill so they show on
    // it.
    for (const Lobe &l : lobes)
        p.drawLine(c, at(l.angle, l.reach * 0.75));
}

void drawWinter(QPainter &p, qreal u)
{
    // A snowflake: six arms, each with two pairs of side branches.
    const QPointF c(15, 20);
    const qreal arm = 14.0;
    p.setPen(QPen(kSky, 1.8 * u, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 6; ++i) {
        p.save();
        p.translate(c);
        // Minus 90 points the first arm straight up; the other five follow every 60 degrees.
        p.rotate(60.0 * i - 90);
        p.drawLine(QPointF(0, 0), QPointF(arm, 0));
        // Side branches at 45 and 75 percent of the arm, 5 and 3.6 long, each leaving at 60
        // degrees either side of the arm, as 0.5 and 0.866 are the cosine and sine of 60 degrees.
        for (const auto &[at, len] : {std::pair<qreal, qreal>{0.45, 5.0}, {0.75, 3.6}}) {
            const QPointF base(arm * at, 0);
            p.drawLine(base, base + QPointF(len * 0.5, -len * 0.866));
            p.drawLine(base, base + QPointF(len * 0.5, len * 0.866));
        }
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kSky);
    // The hub disc covers where the six arms meet.
    p.drawEllipse(c, 2.6, 2.6);
}

// The number in the top left, the name glyph in the top right, the motif
// filling the rest.
void paintBonus(QPainter &p, const FaceGeometry &g, int which, const char16_t *names, const QColor &numberInk,
                void (*const motifs[4])(QPainter &, qreal))
{
    // which outside 1 to 4 is clamped, so 0 draws the first tile and 7 the fourth; index picks
    // both the name glyph and the motif, and index + 1 is the number shown.
    const int index = std::clamp(which, 1, 4) - 1;
    const QRectF c = g.content;
    // The top fifth of the content holds the number and the name glyph; with content 41 tall the
    // band is 8.2 and the number box 5.74 wide.
    const qreal band = c.height() * 0.2;
    drawCornerNumber(p, index + 1, QRectF(c.left() - 0.5 * g.scale, c.top() - 1.0 * g.scale, band * 0.7, band),
                     numberInk, 0.9 * g.scale);
    // names[index] is read as one UTF-16 unit, so each name in the string must be a single
    // character from the basic plane.
    drawGlyph(p, QString(QChar(names[index])),
              QRectF(c.right() - band, c.top() - 1.0 * g.scale, band + 0.5 * g.scale, band + 0.5 * g.scale), Ink::Black,
              0.3 * g.scale);
    // The motif area starts one scale step below the band and takes the rest of the content at
    // full width.
    const QRectF area(c.left(), c.top() + band + 1.0 * g.scale, c.width(), c.height() - band - 1.0 * g.scale);
    // Save and restore confine the translate and scale from enterMotifBox to the motif.
    p.save();
    const qreal u = enterMotifBox(p, area, g.unit);
    motifs[index](p, u);
    p.restore();
}

} // namespace

void paintFlower(QPainter &p, const FaceGeometry &g, int which)
{
    // Order matches the name string, so which 1 to 4 draws plum, orchid, chrysanthemum, bamboo;
    // the array is static and built once.
    static void (*const motifs[4])(QPainter &, qreal) = {drawPlum, drawOrchid, drawChrysanthemum, drawBambooPlant};
    paintBonus(p, g, which, u"梅蘭菊竹", Ink::Red, motifs);
}

void paintSeason(QPainter &p, const FaceGeometry &g, int which)
{
    // Order matches the name string, so which 1 to 4 draws spring, summer, autumn, winter.
    static void (*const motifs[4])(QPainter &, qreal) = {drawSpring, drawSummer, drawAutumn, drawWinter};
    paintBonus(p, g, which, u"春夏秋冬", Ink::Blue, motifs);
}
