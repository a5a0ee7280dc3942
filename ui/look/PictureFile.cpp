/*
 * Decodes one picture file straight into a pixmap, in the named format only.
 */
#include "ui/look/PictureFile.h"

#include <QImageReader>

QPixmap PictureFile::read(const QString &path, const QByteArray &format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImageReader(&reader);
}
