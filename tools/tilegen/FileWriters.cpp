/*
 * Turns rendered images into files: JPEG, PNG and 24-bit BMP through QImageWriter, and Windows
 * icon files assembled byte by byte in memory and then saved with writeFile. Every file writer
 * first creates the target's parent folder, and each returns an empty string on success or an
 * error message naming the path or folder, so callers test isEmpty(). buildIco encodes every image
 * first, because the directory written ahead of the data needs each entry's size and offset.
 */
#include "FileWriters.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <cmath>

namespace {

QString ensureFolder(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // QDir::mkpath also reports success when the folder already exists, so writing several files
    // into one folder does not fail.
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create folder ") + folder;
    return {};
}

void putU16(QByteArray &out, quint16 v)
{
    // Little-endian, as the icon and bitmap formats expect: 0x1234 becomes 0x34 then 0x12.
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void putU32(QByteArray &out, quint32 v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((v >> shift) & 0xFF));
}

// The bitmap form of an icon entry: a BITMAPINFOHEADER whose height counts
// the colour rows and the mask rows, the colour rows bottom up in BGRA, then
// the one-bit mask (set where the pixel is fully transparent).
QByteArray bitmapEntry(const QImage &source)
{
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width();
    const int h = img.height();
    // Mask rows are padded to 32 bits: a width of 16 gives 4 bytes, 48 gives 8.
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray out;
    putU32(out, 40);
    putU32(out, quint32(w));
    putU32(out, quint32(h * 2));
    putU16(out, 1);  // planes
    putU16(out, 32); // bits per pixel
    putU32(out, 0);  // uncompressed
    // Colour bytes plus mask bytes: a 16 by 16 image gives 1024 + 64 = 1088.
    putU32(out, quint32(w * h * 4 + maskStride * h));
    // The remaining four fields, the resolution and palette counts, are left zero.
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb px = line[x];
            out.append(char(qBlue(px)));
            out.append(char(qGreen(px)));
            out.append(char(qRed(px)));
            out.append(char(qAlpha(px)));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

QByteArray pngEntry(const QImage &img)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into a QBuffer puts the PNG file bytes straight into the returned array, to be
    // stored whole as the entry.
    img.convertToFormat(QImage::Format_ARGB32).save(&buffer, "png");
    return bytes;
}

} // namespace

QString writeJpeg(QImage image, const QString &path, int dotsPerInch)
{
    if (QString e = ensureFolder(path); !e.isEmpty())
        return e;
    // Qt writes the density in dots per inch, rounded from dots per metre.
    const int perMetre = int(std::lround(dotsPerInch / 0.0254));
    // The image is taken by value, so setting its density leaves the caller's image unchanged.
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(92);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    if (!writer.write(image))
        return path + QStringLiteral(": ") + writer.errorString();
    return {};
}

QString writePng(const QImage &image, const QString &path)
{
    if (QString e = ensureFolder(path); !e.isEmpty())
        return e;
    QImageWriter writer(path, "png");
    if (!writer.write(image))
        return path + QStringLiteral(": ") + writer.errorString();
    return {};
}

QString writeBmp(const QImage &image, const QString &path)
{
    if (QString e = ensureFolder(path); !e.isEmpty())
        return e;
    QImageWriter writer(path, "bmp");
    // Converting to RGB888 drops alpha, so the file is written with 24 bits per pixel.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
        return path + QStringLiteral(": ") + writer.errorString();
    return {};
}

QByteArray buildIco(const QList<QImage> &images)
{
    QList<QByteArray> entries;
    for (const QImage &img : images)
        entries.append(img.width() <= 48 ? bitmapEntry(img) : pngEntry(img));

    QByteArray out;
    putU16(out, 0);
    putU16(out, 1); // icon, not cursor
    putU16(out, quint16(images.size()));
    // Entry data starts after the 6-byte header and one 16-byte directory record per image: three
    // images put the first entry at 54.
    quint32 offset = quint32(6 + 16 * images.size());
    for (int i = 0; i < images.size(); ++i) {
        const QImage &img = images.at(i);
        out.append(char(img.width() >= 256 ? 0 : img.width())); // 0 means 256
        out.append(char(img.height() >= 256 ? 0 : img.height()));
        out.append(char(0)); // no palette
        out.append(char(0));
        putU16(out, 1);
        putU16(out, 32);
        putU32(out, quint32(entries.at(i).size()));
        putU32(out, offset);
        // Offsets accumulate in the same order the entries are appended below, so each record
        // points at its own data.
        offset += quint32(entries.at(i).size());
    }
    for (const QByteArray &e : entries)
        out.append(e);
    return out;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    if (QString e = ensureFolder(path); !e.isEmpty())
        return e;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return path + QStringLiteral(": ") + file.errorString();
    return {};
}
