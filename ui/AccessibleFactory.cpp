#include "ui/AccessibleFactory.h"

#include "ui/ExitScreen.h"
#include "ui/KelvaroWindow.h"
#include "ui/LinkLabel.h"
#include "ui/LinkLabelAccessible.h"
#include "ui/PictureBox.h"
#include "ui/PictureBoxAccessible.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (className == QLatin1String("LinkLabel"))
        return new LinkLabelAccessible(static_cast<LinkLabel *>(object));
    if (className == QLatin1String("PictureBox"))
        return new PictureBoxAccessible(static_cast<PictureBox *>(object));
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
