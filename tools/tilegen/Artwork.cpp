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

QImage renderSetupWelcome(qreal scale)
{
    // Three columns of four tiles, every family among them, standing on the
    // black the program's windows show them on; whole pixels at 1x.
    const int positions[4][3] = {{29, 28, 30}, {31, 5, 33}, {13, 39, 22}, {35, 27, 41}};
    const QSizeF tileSize(37, 58);
    const qreal gap = 6;
    const qreal left = (164 - 3 * tileSize.width() - 2 * gap) / 2;
    const qreal top = std::round((314 - 4 * tileSize.height() - 3 * gap) / 2);
    QImage image(qRound(164 * scale), qRound(314 * scale), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            p.save();
            p.translate(std::round(left + col * (tileSize.width() + gap)), top + row * (tileSize.height() + gap));
            paintTile(p, tileAt(positions[row][col]), tileSize);
            p.restore();
        }
    }
    return image;
}

QImage renderSetupHeader(qreal scale)
{
    // The dragons, right-aligned where the header shows its picture.
    const int positions[3] = {28, 29, 30};
    const QSizeF tileSize(32, 50);
    const qreal gap = 3;
    QImage image(qRound(150 * scale), qRound(57 * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const qreal left = 150 - 4 - 3 * tileSize.width() - 2 * gap;
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(left + i * (tileSize.width() + gap), 3);
        paintTile(p, tileAt(positions[i]), tileSize);
        p.restore();
    }
    return image;
}

QImage renderIcon(int size)
{
    // One design at every size, so a window's icon looks the same at 1x and
    // 2x: two upright tiles, the green dragon behind and up to the left, the
    // red dragon in front. Upright and on whole pixels, the edges stay crisp
    // down to 16 pixels.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal n = size;
    const QSizeF tile(std::round(n * 0.58), std::round(n * 0.8));
    const QPointF back(std::round(n * 0.06), std::round(n * 0.03));
    const QPointF front(n - tile.width() - std::round(n * 0.06), n - tile.height() - std::round(n * 0.03));
    for (const auto &[position, at] : {std::pair{28, back}, std::pair{29, front}}) {
        p.save();
        p.translate(at);
        paintTile(p, tileAt(position), tile);
        p.restore();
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
            const QImage shown = scale == 1
                ? t
                : t.transformed(QTransform::fromScale(scale, scale), Qt::FastTransformation);
            const int x = pad + (i % columns) * cw;
            const int y = top + (i / columns) * ch;
            p.drawImage(x + (cw - shown.width()) / 2, y, shown);
            p.drawText(QRect(x, y + shown.height() + 1, cw, 13), Qt::AlignCenter, QString::number(i + 1));
        }
        return top + rows * ch;
    };
    const int next = section(pad, 1, cellW, cellH, QStringLiteral("1x, real size"));
    section(next + pad, 2, zoomW, zoomH, QStringLiteral("1x enlarged twice, pixel for pixel"));
    return sheet;
}
