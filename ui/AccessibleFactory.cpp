#include "ui/AccessibleFactory.h"

#include "ui/ClickableAccessible.h"
#include "ui/ExitScreen.h"
#include "ui/KelvaroWindow.h"
#include "ui/LinkLabel.h"
#include "ui/LinkLabelAccessible.h"
#include "ui/PictureBox.h"

#include <QAccessibleWidget>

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
    // A top-level window of its own, named by its title (a plain widget
    // would pass for a filler).
    if (className == QLatin1String("ExitScreen"))
        return new QAccessibleWidget(static_cast<ExitScreen *>(object), QAccessible::Window);
    // The main and reading windows are plain widgets with a menu bar as well.
    if (className == QLatin1String("KelvaroWindow"))
        return new QAccessibleWidget(static_cast<KelvaroWindow *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleFactory()
{
    QAccessible::installFactory(accessibleFor);
}
