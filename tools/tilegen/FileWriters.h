#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Baseline JPEG, quality 92, with the given density in the JFIF header.
// Returns an error message, or an empty string on success.
QString writeJpeg(QImage image, const QString &path, int dotsPerInch);

QString writePng(const QImage &image, const QString &path);

// A 24-bit Windows bitmap, as the setup program's pages load them.
QString writeBmp(const QImage &image, const QString &path);

// A Windows icon file. Images up to 48 pixels are stored as classic 32-bit
// bitmaps (readable by every Windows version); larger ones as PNG, which
// icon files have allowed since Vista and which keeps the 256 entry small.
QByteArray buildIco(const QList<QImage> &images);

QString writeFile(const QString &path, const QByteArray &bytes);
