#include "FamilyPainters.h"

#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace {

struct StickInk
{
    QColor body;
    QColor dark;
};

const StickInk kGreenStick{QColor(0x2E, 0x9A, 0x48), QColor(0x0C, 0x55, 0x22)};
const StickInk kRedStick{QColor(0xD8, 0x3A, 0x2E), QColor(0x7A, 0x12, 0x10)};
const StickInk kBlueStick{QColor(0x2F, 0x62, 0xB8), QColor(0x12, 0x2F, 0x6A)};

struct Stick
{
    qreal x;     // centre, as a fraction of the content width
    qreal y;     // centre, as a fraction of the content height
    qreal angle; // degrees clockwise from upright
    const StickInk *ink;
};

// One bamboo stick: a dark outline with a lighter core and three joints that
// stand out on both sides. Everything is at least a unit wide so the stick
// survives at 1x.
void drawStick(QPainter &p, QPointF centre, qreal length, qreal width, qreal angle, const StickInk &ink, qreal unit)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF outer(-width / 2, -length / 2, width, length);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.dark);
    p.drawRoundedRect(outer, width / 2.5, width / 2.5);
    const qreal rim = 0.8 * unit;
    p.setBrush(ink.body);
    p.drawRoundedRect(outer.adjusted(rim, rim, -rim, -rim), width / 3, width / 3);
    // A light streak down the left of the core gives the stick its roundness.
    p.setBrush(ink.body.lighter(150));
    p.drawRect(QRectF(-width / 2 + rim + 0.2 * unit, -length / 2 + 1.5 * unit, 1.0 * unit, length - 3 * unit));
    // The joints: a little wider than the stick, at both ends and the middle.
    p.setBrush(ink.dark);
    const qreal jointH = 1.2 * unit;
    const qreal jointW = width + 0.8 * unit;
    for (qreal y : {-length / 2 + 0.1 * unit, qreal(0), length / 2 - 0.1 * unit})
        p.drawRoundedRect(QRectF(-jointW / 2, y - jointH / 2, jointW, jointH), jointH / 2, jointH / 2);
    p.restore();
}

// The one of bamboo: a peacock standing on a twig, tail raised behind it.
// Drawn in a 30 by 50 box and scaled into the content area.
void drawPeacock(QPainter &p, const FaceGeometry &g)
{
    const QRectF c = g.content;
    p.save();
    p.translate(c.topLeft());
    p.scale(c.width() / 30.0, c.height() / 50.0);
    const qreal u = g.unit * 30.0 / c.width();

    const QColor feather(0x1F, 0x8A, 0x4A);
    const QColor featherDark(0x0B, 0x4D, 0x25);
    const QColor headBlue(0x1D, 0x4F, 0xB0);
    const QColor brown(0x6B, 0x3A, 0x1A);

    // Tail feathers, fanned up behind the body, each ending in an eye.
    struct Plume
    {
        QPointF tip;
    };
    const Plume plumes[] = {{QPointF(16.5, 4.0)}, {QPointF(23.5, 3.5)}, {QPointF(28.0, 10.5)}, {QPointF(28.0, 19.0)}};
    const QPointF root(18.0, 30.0);
    for (const Plume &plume : plumes) {
        const QLineF axis(root, plume.tip);
        p.save();
        p.translate(root);
        p.rotate(-axis.angle());
        const qreal len = axis.length();
        QPainterPath blade;
        blade.moveTo(0, 0);
        blade.cubicTo(len * 0.4, -3.2, len * 0.85, -3.6, len, 0);
        blade.cubicTo(len * 0.85, 3.6, len * 0.4, 3.2, 0, 0);
        p.setPen(QPen(featherDark, u));
        p.setBrush(feather);
        p.drawPath(blade);
        p.setPen(Qt::NoPen);
        p.setBrush(Ink::Gold);
        p.drawEllipse(QPointF(len - 3.2, 0), 2.8, 2.8);
        p.setBrush(headBlue);
        p.drawEllipse(QPointF(len - 3.2, 0), 1.6, 1.6);
        p.restore();
    }

    // Legs and the twig it stands on.
    p.setPen(QPen(brown, 1.4 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.0, 46.5), QPointF(27.0, 45.0));
    p.setPen(QPen(Ink::Red.darker(130), 1.2 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11.0, 35.0), QPointF(10.0, 45.5));
    p.drawLine(QPointF(15.0, 35.0), QPointF(16.0, 45.2));

    // Body and wing.
    p.setPen(QPen(featherDark, u));
    p.setBrush(feather);
    p.save();
    p.translate(13.5, 30.0);
    p.rotate(-25);
    p.drawEllipse(QPointF(0, 0), 9.0, 6.5);
    p.setBrush(headBlue);
    p.drawEllipse(QPointF(1.5, 0.8), 5.5, 3.6);
    p.restore();

    // Neck and head, in the peacock's blue, with a red crest.
    QPainterPath neck;
    neck.moveTo(6.0, 28.0);
    neck.cubicTo(4.0, 24.0, 4.5, 20.0, 6.0, 17.0);
    neck.lineTo(10.0, 17.5);
    neck.cubicTo(9.0, 21.0, 10.0, 24.0, 12.0, 27.0);
    neck.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(headBlue);
    p.drawPath(neck);
    p.drawEllipse(QPointF(8.0, 15.0), 4.2, 4.0);

    p.setPen(QPen(Ink::Red, 1.0 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.0, 11.0), QPointF(7.0, 7.5));
    p.drawLine(QPointF(9.0, 11.2), QPointF(10.5, 7.8));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink::Red);
    p.drawEllipse(QPointF(7.0, 7.5), 1.2, 1.2);
    p.drawEllipse(QPointF(10.5, 7.8), 1.2, 1.2);

    // Beak and eye.
    QPainterPath beak;
    beak.moveTo(4.6, 13.8);
    beak.lineTo(0.8, 15.6);
    beak.lineTo(4.8, 16.6);
    beak.closeSubpath();
    p.setBrush(Ink::Gold);
    p.drawPath(beak);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(7.6, 14.4), 1.5, 1.5);
    p.setBrush(Ink::Black);
    p.drawEllipse(QPointF(7.4, 14.4), 0.8, 0.8);
    p.restore();
}

struct StickLayout
{
    int rows = 2;      // rows of sticks, which sets the stick length
    qreal width = 5.0; // stick width on a 30 unit wide content area
    std::vector<Stick> sticks;
};

StickLayout stickLayout(int rank)
{
    const StickInk *G = &kGreenStick;
    const StickInk *R = &kRedStick;
    const StickInk *B = &kBlueStick;
    const qreal L = 0.17, M = 0.5, Rt = 0.83; // three columns
    switch (rank) {
    case 2:
        return {2, 6.0, {{M, 0.25, 0, G}, {M, 0.75, 0, B}}};
    case 3:
        return {2, 5.5, {{M, 0.25, 0, B}, {0.27, 0.75, 0, G}, {0.73, 0.75, 0, G}}};
    case 4:
        return {2, 5.5, {{0.27, 0.25, 0, B}, {0.73, 0.25, 0, G}, {0.27, 0.75, 0, G}, {0.73, 0.75, 0, B}}};
    case 5:
        return {2, 5.0, {{L, 0.25, 0, G}, {Rt, 0.25, 0, B}, {M, 0.5, 0, R}, {L, 0.75, 0, B}, {Rt, 0.75, 0, G}}};
    case 6:
        return {
            2,
            5.0,
            {{L, 0.25, 0, G}, {M, 0.25, 0, G}, {Rt, 0.25, 0, G}, {L, 0.75, 0, B}, {M, 0.75, 0, B}, {Rt, 0.75, 0, B}}};
    case 7:
        return {3,
                5.0,
                {{M, 1.0 / 6, 0, R},
                 {L, 0.5, 0, G},
                 {M, 0.5, 0, B},
                 {Rt, 0.5, 0, G},
                 {L, 5.0 / 6, 0, G},
                 {M, 5.0 / 6, 0, B},
                 {Rt, 5.0 / 6, 0, G}}};
    case 8: {
        // An M over a W: the outer sticks upright, the inner ones leaning.
        const qreal a = 20;
        return {2,
                4.6,
                {{0.1, 0.25, 0, G},
                 {0.37, 0.25, -a, B},
                 {0.63, 0.25, a, B},
                 {0.9, 0.25, 0, G},
                 {0.1, 0.75, 0, G},
                 {0.37, 0.75, a, B},
                 {0.63, 0.75, -a, B},
                 {0.9, 0.75, 0, G}}};
    }
    case 9:
    default:
        return {3,
                5.0,
                {{L, 1.0 / 6, 0, G},
                 {M, 1.0 / 6, 0, R},
                 {Rt, 1.0 / 6, 0, B},
                 {L, 0.5, 0, G},
                 {M, 0.5, 0, R},
                 {Rt, 0.5, 0, B},
                 {L, 5.0 / 6, 0, G},
                 {M, 5.0 / 6, 0, R},
                 {Rt, 5.0 / 6, 0, B}}};
    }
}

} // namespace

void paintBamboo(QPainter &p, const FaceGeometry &g, int rank)
{
    if (rank == 1) {
        drawPeacock(p, g);
        return;
    }
    const StickLayout layout = stickLayout(rank);
    const QRectF c = g.content;
    const qreal k = c.width() / 30.0;
    const qreal length = c.height() / layout.rows - 2.0 * k;
    for (const Stick &s : layout.sticks) {
        const QPointF centre(c.left() + s.x * c.width(), c.top() + s.y * c.height());
        drawStick(p, centre, length, layout.width * k, s.angle, *s.ink, g.unit);
    }
}
