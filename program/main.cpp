#include "app/Clock.h"
#include "app/CoBrandChoice.h"
#include "app/ImmediateProcessEnd.h"
#include "app/InstanceGuard.h"
#include "app/QSettingsStore.h"
#include "app/QtTranslations.h"
#include "app/RunningMark.h"
#include "app/Services.h"
#include "app/UpdateReminder.h"
#include "program/PlatformChoice.h"
#include "program/ScreenCheck.h"
#include "program/Startup.h"
#include "reading/ProgramRandom.h"
#include "ui/application/ApplicationSetup.h"
#include "ui/desktop/DesktopUrlOpener.h"
#include "ui/desktop/DialogMessageBoxes.h"
#include "ui/desktop/WindowDestroyWatch.h"
#include "ui/windows/Forms.h"
#include "ProgramIdentity.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    // First of all, so that no installer replaces a file this copy loads
    // from here on.
    RunningMark runningMark;
    PlatformChoice::apply();
    QApplication app(argc, argv);
    // Ends with a word, not a crash, where nothing can be drawn.
    if (!ScreenCheck::usable())
        return 2;
    // Qt's own texts (the message boxes' standard buttons) in the user's
    // language, before any window is made; the program's texts stay as they are.
    QtTranslations translations;
    translations.install(QLocale());
    setUpApplication();
    // Ties the windows to the installed launcher entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(KELVARO_APP_ID));
    // A window that another program destroys counts as closed.
    WindowDestroyWatch destroyWatch;
    app.installNativeEventFilter(&destroyWatch);

    ProgramRandom random;
    DesktopUrlOpener opener;
    DialogMessageBoxes messages;
    Services services(random, opener, messages);

    InstanceGuard guard;
    ImmediateProcessEnd processEnd;
    Forms forms(services, processEnd);

    QSettingsStore settings;
    SystemClock clock;
    UpdateReminder reminder(settings, clock, messages, services.pages);
    CoBrandChoice coBrand(random);

    Startup startup(forms, guard, reminder, coBrand);
    processEnd.beforeEnd = [&startup, &guard] {
        startup.finishDeferredWork();
        guard.release();
    };
    startup.StartProgram();
    return QApplication::exec();
}
