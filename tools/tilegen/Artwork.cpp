#include "Artwork.h"

#include "TileFace.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace {

const TileEntry &tileAt(int position)
{
    return tileTable().at(std::size_t(position - 1));
}

// Paints a tile of the given logical size centred on `centre`, turned by
// `angle` degrees.
void paintTileTurned(QPainter &p, const TileEntry &tile, const QSizeF &size, QPointF centre,
                     qreal angle)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.translate(-size.width() / 2, -size.height() / 2);
    paintTile(p, tile, size);
    p.restore();
}

} // namespace

QImage renderTile(const TileEntry &tile, int scale)
{
    QImage image(tile.width * scale, tile.height * scale, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    paintTile(p, tile, QSizeF(tile.width, tile.height));
    return image;
}

QImage renderTileButton(int scale)
{
    // A varied hand: an honour of each kind, then one tile of each suit and a
    // flower, so the button says "tiles" before anything is read.
    const int positions[2][3] = {{29, 39, 23}, {5, 13, 34}};
    const QSizeF tileSize(37, 58);
    const qreal gap = 3;
    const qreal top = 1;
    QImage image(117 * scale, 121 * scale, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            p.save();
            p.translate(col * (tileSize.width() + gap), top + row * (tileSize.height() + gap));
            paintTile(p, tileAt(positions[row][col]), tileSize);
            p.restore();
        }
    }
    return image;
}

QImage renderIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal n = size;
    const TileEntry &red = tileAt(29);
    if (size < 48) {
        // Small sizes carry one upright tile: a tilt would only blur its edge.
        const qreal h = size <= 16 ? n : n - 2;
        const QSizeF tile(std::round(h * 0.72), h);
        paintTileTurned(p, red, tile, QPointF(n / 2, n / 2), 0);
    } else {
        // Two tiles leaning on each other: the green dragon behind, the red
        // dragon in front.
        const qreal h = n * 0.8;
        const QSizeF tile(h * 0.7, h);
        paintTileTurned(p, tileAt(28), tile, QPointF(n * 0.37, n * 0.46), -12);
        paintTileTurned(p, red, tile, QPointF(n * 0.61, n * 0.55), 9);
    }
    return image;
}

QImage renderContactSheet(const QList<QImage> &tiles)
{
    const int columns = 14;
    const int rows = (int(tiles.size()) + columns - 1) / columns;
    const int cellW = 52, cellH = 82, pad = 10, label = 14;
    const int zoomW = cellW * 2, zoomH = 150;
    const int width = pad * 2 + columns * zoomW;
    const int height = pad + label + rows * cellH + pad + label + rows * zoomH + pad;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(0x30, 0x30, 0x30));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::white);

    auto section = [&](int top, int scale, int cw, int ch, const QString &title) {
        p.drawText(QRect(pad, top, 400, label), Qt::AlignLeft | Qt::AlignVCenter, title);
        top += label;
        for (int i = 0; i < tiles.size(); ++i) {
            const QImage &t = tiles.at(i);
            // Fast transformation repeats pixels, so the enlargement hides nothing.
            const QImage shown =
                scale == 1 ? t
                           : t.transformed(QTransform::fromScale(scale, scale),
                                           Qt::FastTransformation);
            const int x = pad + (i % columns) * cw;
            const int y = top + (i / columns) * ch;
            p.drawImage(x + (cw - shown.width()) / 2, y, shown);
            p.drawText(QRect(x, y + shown.height() + 1, cw, 13), Qt::AlignCenter,
                       QString::number(i + 1));
        }
        return top + rows * ch;
    };
    const int next = section(pad, 1, cellW, cellH, QStringLiteral("1x, real size"));
    section(next + pad, 2, zoomW, zoomH, QStringLiteral("1x enlarged twice, pixel for pixel"));
    return sheet;
}
