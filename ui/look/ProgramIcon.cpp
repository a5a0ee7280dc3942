#include "ui/look/ProgramIcon.h"

#include "ui/look/PictureFile.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

namespace ProgramIcon {

const QIcon &icon()
{
    static const QIcon icon = [] {
        // One size, decoded at start and handed to the window system with
        // every window: the 32-pixel drawing, which the about box and the
        // exit screen show as it is and window frames scale down. The
        // twice-size drawing is read only on screens that need it. The format
        // is named, so no image plugin is loaded to guess it.
        const auto load = [](int size) {
            return PictureFile::read(QStringLiteral(":/icons/kelvaro-%1.png").arg(size), "png");
        };
        QIcon i;
        i.addPixmap(load(32));
        if (qApp && qApp->devicePixelRatio() > 1.0)
            i.addPixmap(load(64));
        return i;
    }();
    return icon;
}

} // namespace ProgramIcon
