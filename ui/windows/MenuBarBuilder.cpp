/*
 * Fills a given menu bar with a File menu, a Help menu with two separators, and two commands
 * placed straight on the bar, then hands back the created actions for the caller to connect. The
 * Reading variant adds Back to File. Otherwise the variants differ only in the separators' object
 * names and in the Update item's mnemonic letter. Every action is parented to its menu or to the
 * bar, so it lives as long as they do.
 */
#include "ui/windows/MenuBarBuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Adding the action to the container's action list is what makes it appear as an entry, whether
// the container is a menu or the bar itself.
QAction *item(QWidget *container, const char *objectName, const QString &caption)
{
    auto *action = new QAction(caption, container);
    action->setObjectName(QLatin1String(objectName));
    container->addAction(action);
    return action;
}

QAction *separator(QMenu *menu, const char *objectName)
{
    QAction *action = menu->addSeparator();
    action->setObjectName(QLatin1String(objectName));
    return action;
}

} // namespace

MenuActions buildMenuBar(QMenuBar *bar, MenuVariant variant)
{
    const bool reading = variant == MenuVariant::Reading;
    MenuActions a;

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    // In the Main variant mnuFileBack stays null, so a caller must check it before connecting.
    if (reading)
        a.mnuFileBack = item(file, "mnuFileBack", QStringLiteral("&Back"));
    a.mnuExit = item(file, "mnuExit", QStringLiteral("E&xit"));

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    a.mnuOnline = item(help, "mnuOnline", QStringLiteral("&Online Help"));
    a.mnuVisit = item(help, "mnuVisit", QStringLiteral("&Visit Us Online"));
    separator(help, reading ? "mnuFileSep1" : "mnuHelp1");
    a.mnuUpdate = item(help, "mnuUpdate",
                       reading ? QStringLiteral("&Check for Software Update")
                               : QStringLiteral("Check for Software &Update"));
    separator(help, reading ? "mnuFileSep2" : "mnuHelp2");
    a.mnuAbout = item(help, "mnuAbout", QStringLiteral("&About Software"));

    // Commands straight on the bar, without a drop-down.
    a.mnuDonate = item(bar, "mnuDonate", QStringLiteral("&Donate"));
    a.mkmoney = item(bar, "mkmoney", QStringLiteral("Make Money &Online"));
    a.mkmoney->setEnabled(false); // switched off for good: shown greyed, never reachable

    return a;
}
