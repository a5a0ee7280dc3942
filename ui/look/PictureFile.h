#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>

// Reads the program's own pictures, whose format is known. Naming it is not
// enough on its own: the image reader would still load every image plugin to
// ask each whether it reads that format. A null picture when reading fails.
namespace PictureFile {
QPixmap read(const QString &path, const QByteArray &format);
}
