/*
 * Runs Startup::StartProgram against test doubles: a fixed clock, an in-memory settings store, a
 * TestApp recording messages, opened links, random draws and exit codes, and an InstanceGuard
 * locking a file in a temporary folder. The tests cover a first run's window and stored day, a due
 * update question before the main window, a refused second copy, and the offer a random draw
 * brings forward.
 */
#include "FixedClock.h"
#include "MemorySettingsStore.h"
#include "QueuedWork.h"
#include "TestApp.h"
#include "app/CoBrandChoice.h"
#include "app/InstanceGuard.h"
#include "app/SettingsCodec.h"
#include "app/UpdateReminder.h"
#include "program/Startup.h"
#include "ui/controls/LinkLabel.h"
#include "ui/windows/MainWindow.h"
#include "ProgramIdentity.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

// A whole start-up with its collaborators, the lock in a private folder.
struct StartupRig
{
    // Members are built in declaration order, not the order of this list, so the guard's lock path
    // can use lockDir, and the reminder, co-brand choice and startup get references to members
    // that already exist.
    StartupRig()
        : guard(lockDir.filePath(QStringLiteral(KELVARO_EXECUTABLE ".lock")))
        , reminder(store, clock, app.messages, app.services.pages)
        , coBrand(app.random)
        , startup(*app.forms, guard, reminder, coBrand)
    {
        // Every test starts on this fixed day; firstRunStoresItsDay expects its text to be what
        // gets stored.
        clock.day = QDate(2026, 12, 12);
    }

    // Stores a day as the program keeps it: dateText scrambled by EncodeSetting, under the
    // reminder's section and key.
    void storeDate(QDate date)
    {
        store.values.insert({UpdateReminder::section(), UpdateReminder::storedKey()},
                            SettingsCodec::EncodeSetting(UpdateReminder::dateText(date)));
    }

    QTemporaryDir lockDir;
    TestApp app;
    MemorySettingsStore store;
    FixedClock clock;
    InstanceGuard guard;
    UpdateReminder reminder;
    CoBrandChoice coBrand;
    Startup startup;
};

// Finds which widget lies on top at the centre of the full-brand label within its parent; the
// co-brand label is only found there if it covers that point when it is in front.
QWidget *frontOffer(MainWindow &main)
{
    QWidget *band = main.lblFullBrand()->parentWidget();
    return band->childAt(main.lblFullBrand()->geometry().center());
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstRunShowsTheMainWindowOnly();
    void firstRunStoresItsDay_data();
    void firstRunStoresItsDay();
    void reminderComesBeforeTheMainWindow();
    void secondCopyIsRefused();
    void offerChoice_data();
    void offerChoice();
};

void TestStartup::firstRunShowsTheMainWindowOnly()
{
    StartupRig rig;
    QVERIFY(rig.startup.StartProgram());
    QVERIFY(rig.app.messages.shown.isEmpty());
    QVERIFY(rig.app.forms->frmMain().isVisible());
    QVERIFY(!rig.app.forms->isExitScreenLoaded());
    QVERIFY(rig.app.random.seedings >= 1);
    QVERIFY(rig.guard.isHeld());
    QTRY_COMPARE(rig.store.writes, 1); // the first run only stores today
    QVERIFY(rig.app.processEnd.exitCodes.isEmpty());
}

void TestStartup::firstRunStoresItsDay_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("just after the main window's first frame") << QStringLiteral("frame");
    QTest::newRow("at the end, when it comes before that frame") << QStringLiteral("end");
    QTest::newRow("after a while, when no frame comes") << QStringLiteral("no frame");
}

void TestStartup::firstRunStoresItsDay()
{
    QFETCH(QString, how);
    StartupRig rig;
    QVERIFY(rig.startup.StartProgram());
    MainWindow &main = rig.app.forms->frmMain();
    bool paintedBeforeWrite = false;
    // Records, at the moment of the write, whether the main window had a native window exposed on
    // screen.
    rig.store.onWrite = [&] { paintedBeforeWrite = main.windowHandle() && main.windowHandle()->isExposed(); };
    if (how == QLatin1String("end")) {
        // Finishing the deferred work at once forces the pending write before any frame can come.
        rig.startup.finishDeferredWork();
        QCOMPARE(rig.store.writes, 1);
    } else {
        if (how == QLatin1String("no frame"))
            main.hide(); // never painted, as when another window covers it
        QTRY_COMPARE(rig.store.writes, 1);
        // Only the frame case has the window exposed at the write; a hidden window still gets its
        // write, without being painted.
        QCOMPARE(paintedBeforeWrite, how == QLatin1String("frame"));
    }
    // Stored once, as the day of the start.
    rig.clock.day = rig.clock.day.addDays(1);
    rig.startup.finishDeferredWork();
    // Waits out queued work so that a second write, if one were queued, would show in the count.
    QVERIFY(waitForQueuedWork());
    QCOMPARE(rig.store.writes, 1);
    QCOMPARE(rig.store.values.value({UpdateReminder::section(), UpdateReminder::storedKey()}),
             SettingsCodec::EncodeSetting(QStringLiteral("2026-12-12")));
}

void TestStartup::reminderComesBeforeTheMainWindow()
{
    StartupRig rig;
    // A stored day fifteen days back makes the reminder ask; answerYes accepts, and the download
    // page is opened.
    rig.storeDate(rig.clock.day.addDays(-15));
    rig.app.messages.answerYes = true;
    bool mainShownDuringQuestion = true;
    rig.app.messages.onShow = [&] {
        mainShownDuringQuestion = rig.app.forms->isMainLoaded() && rig.app.forms->frmMain().isVisible();
    };

    QVERIFY(rig.startup.StartProgram());

    QCOMPARE(rig.app.messages.shown.size(), 1);
    QVERIFY(rig.app.messages.shown.first().question);
    QVERIFY(!mainShownDuringQuestion);
    QVERIFY(rig.app.forms->frmMain().isVisible());
    QCOMPARE(rig.app.opener.opened,
             QStringList{
                 QStringLiteral(KELVARO_TEST_SITE_BASE "/" KELVARO_SITE_FOLDER "/ssd.php?page=download-web-page")});
}

void TestStartup::secondCopyIsRefused()
{
    StartupRig rig;
    // Taking the same lock file first leaves the rig's guard unable to acquire it.
    InstanceGuard firstCopy(rig.guard.lockFilePath());
    QVERIFY(firstCopy.tryAcquire());
    bool windowShownDuringMessage = true;
    rig.app.messages.onShow = [&] { windowShownDuringMessage = !QApplication::topLevelWidgets().isEmpty(); };

    QVERIFY(!rig.startup.StartProgram());

    QCOMPARE(rig.app.messages.shown.size(), 1);
    QCOMPARE(rig.app.messages.shown.first().text, QStringLiteral("Application is already running"));
    QCOMPARE(rig.app.messages.shown.first().caption, QStringLiteral(KELVARO_TITLE));
    QCOMPARE(rig.app.messages.shown.first().icon, MessageBoxes::Icon::Information);
    QVERIFY(!windowShownDuringMessage);
    QCOMPARE(rig.app.processEnd.exitCodes, QList<int>{0});
    QVERIFY(!rig.app.forms->isMainLoaded());
    QCOMPARE(rig.store.reads + rig.store.writes, 0); // nothing after the guard ran
    QVERIFY(firstCopy.isHeld());                     // the running copy is not touched
}

void TestStartup::offerChoice_data()
{
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("coBrandInFront");
    // n rises by one per row as r moves up through 0..1; odd n up to 5 put the co-brand label in
    // front and even n the full-brand label.
    QTest::newRow("n=1 brings the co-brand offer forward") << 0.05f << 1 << true;
    QTest::newRow("n=2 brings the full-brand offer forward") << 0.2f << 2 << false;
    QTest::newRow("n=3") << 0.35f << 3 << true;
    QTest::newRow("n=4") << 0.5f << 4 << false;
    QTest::newRow("n=5") << 0.7f << 5 << true;
    QTest::newRow("n=6") << 0.85f << 6 << false;
    QTest::newRow("n=7 leaves the designed order") << 0.95f << 7 << false;
}

void TestStartup::offerChoice()
{
    QFETCH(float, r);
    QFETCH(int, n);
    QFETCH(bool, coBrandInFront);
    StartupRig rig;
    rig.app.random.values = {r};
    rig.startup.StartProgram();
    QCOMPARE(int(rig.coBrand.intCoBrandRandomNumber()), n);
    MainWindow &main = rig.app.forms->frmMain();
    QCOMPARE(frontOffer(main),
             coBrandInFront ? static_cast<QWidget *>(main.lblCobrand()) : static_cast<QWidget *>(main.lblFullBrand()));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
