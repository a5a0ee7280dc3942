#include "ui/application/AccessibleFactory.h"

#include "ui/controls/ClickableAccessible.h"
#include "ui/controls/GroupFrameAccessible.h"
#include "ui/controls/LinkLabel.h"
#include "ui/controls/LinkLabelAccessible.h"
#include "ui/controls/PictureBox.h"
#include "ui/windows/ProgramWindow.h"

#include <QAccessibleWidget>
#include <QGroupBox>

namespace {

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (className == QLatin1String("LinkLabel"))
        return new LinkLabelAccessible(static_cast<LinkLabel *>(object));
    // A picture box is an image named by its accessible name or, when it
    // serves as a button, a push button pressed like a click.
    if (className == QLatin1String("PictureBox")) {
        auto *box = static_cast<PictureBox *>(object);
        if (!box->isButton())
            return new ClickableAccessible(box, QAccessible::Graphic);
        return new ClickableAccessible(box, QAccessible::Button, [box] { box->click(); });
    }
    // A frame's caption is read as a text of its own.
    if (className == QLatin1String("QGroupBox"))
        return new GroupFrameAccessible(static_cast<QGroupBox *>(object));
    // The main, reading and exit windows are plain widgets, which would pass
    // for fillers: each is a window of its own, named by its title.
    if (className == QLatin1String("ProgramWindow"))
        return new QAccessibleWidget(static_cast<ProgramWindow *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleFactory()
{
    QAccessible::installFactory(accessibleFor);
}
