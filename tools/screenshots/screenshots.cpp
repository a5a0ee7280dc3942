// Grabs every window in its typical states to PNG files, for looking at them.
// Run it once plainly and once with QT_SCALE_FACTOR=2 (tools/screenshots.sh does both).
#include "TestApp.h"
#include "ui/windows/AboutBox.h"
#include "ui/windows/DisplayWindow.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

namespace {

QString g_folder;
QString g_suffix;

// A failed write is only reported on stderr and does not change the exit status; each written path
// is printed on stdout.
void save(QWidget *window, const QString &name)
{
    const QString path = g_folder + u'/' + name + g_suffix + u".png";
    if (!window->grab().save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// Each reading gets a fresh TestApp whose random source holds only the value that valueFor gives
// for tile, then presses the find button and grabs the display window.
void reading(int tile, const QString &name)
{
    TestApp app;
    app.random.values = {ScriptedRandom::valueFor(tile)};
    app.forms->frmMain().show();
    app.forms->frmMain().cmdFindMajong_Click();
    DisplayWindow &display = app.forms->frmDisplay();
    save(&display, name);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(g_folder);
    g_suffix = QStringLiteral("@%1x").arg(application.devicePixelRatio());

    {
        TestApp app;
        MainWindow &main = app.forms->frmMain();
        main.show();
        save(&main, QStringLiteral("main-waiting"));
        // Installed before the click, so the grab happens inside cmdFindMajong_Click whenever it
        // pauses; the pause length is ignored.
        app.services.pause = [&main](int) { save(&main, QStringLiteral("main-pausing")); };
        main.cmdFindMajong_Click();
    }
    reading(24, QStringLiteral("reading-plain"));
    reading(39, QStringLiteral("reading-wind"));
    reading(33, QStringLiteral("reading-flower"));
    reading(37, QStringLiteral("reading-season"));
    {
        TestApp app;
        // Queued before showAbout, so that once an event loop runs, the about box is grabbed and
        // then accepted.
        QTimer::singleShot(0, &app.forms->frmMain(), [&app] {
            save(app.forms->aboutBox(), QStringLiteral("about"));
            app.forms->aboutBox()->accept();
        });
        app.forms->showAbout();
    }
    {
        TestApp app;
        ExitScreen &exitScreen = app.forms->frmExitScreen();
        exitScreen.show();
        save(&exitScreen, QStringLiteral("exit-screen"));
    }
    return 0;
}
