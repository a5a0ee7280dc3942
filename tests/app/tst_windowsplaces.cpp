// Where the program keeps its things on Windows: the settings value in the
// current user's registry under the maker's and the program's names, and the
// instance lock in the user's local application data; and a registry key
// the user may not write is a failed save, never a saved one. A 32-bit and a
// 64-bit build of the program find the same value.
#include "CodeRange.h"
#include "LockHolder.h"

#include "app/InstanceGuard.h"
#include "app/QSettingsStore.h"
#include "app/RunningMark.h"
#include "ProgramIdentity.h"

#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <qt_windows.h>

#include <aclapi.h>
#include <sddl.h>

namespace {

const QString maker = QStringLiteral(KELVARO_MAKER);
const wchar_t *const programKey = L"Software\\" KELVARO_MAKER "\\tst_windowsplaces";
const wchar_t *const settingsKey = L"Software\\" KELVARO_MAKER "\\tst_windowsplaces\\Settings";

// The value as the registry holds it, read without Qt; view is the
// registry as a 32-bit (KEY_WOW64_32KEY) or a 64-bit (KEY_WOW64_64KEY)
// program sees it, or this program's own when 0.
QString registryValue(const wchar_t *key, const QString &name, REGSAM view = 0)
{
    HKEY handle = nullptr;
    LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE | view, &handle);
    if (result != ERROR_SUCCESS)
        return QStringLiteral("<no key: error %1>").arg(result);
    wchar_t buffer[512];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    result = RegGetValueW(handle, nullptr, reinterpret_cast<const wchar_t *>(name.utf16()), RRF_RT_ANY, &type, buffer,
                          &size);
    RegCloseKey(handle);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return QStringLiteral("<none: error %1, type %2>").arg(result).arg(type);
    return QString::fromWCharArray(buffer);
}

// Gives the key the access rights described in SDDL; false on failure.
bool setKeyRights(const wchar_t *key, const wchar_t *sddl)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, READ_CONTROL | WRITE_DAC, &handle) != ERROR_SUCCESS)
        return false;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    bool ok = ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr);
    if (ok)
        ok = RegSetKeySecurity(handle, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
    LocalFree(descriptor);
    RegCloseKey(handle);
    return ok;
}

// Everyone, the user included, may read the key and nothing more.
const wchar_t *const readOnly = L"D:P(A;OICI;KR;;;WD)";
const wchar_t *const fullAccess = L"D:P(A;OICI;KA;;;WD)";

} // namespace

class TestWindowsPlaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void settingsLiveInRegistryUnderMakerAndProgram();
    void settingsAreOneForBothRegistryViews_data();
    void settingsAreOneForBothRegistryViews();
    void keyTheUserMayNotWriteFailsSave();
    void lockIsInLocalApplicationData();
    void killedCopyDoesNotBlockNextStart();
    void runningMarkIsSeenWhileHeldOnly();
};

void TestWindowsPlaces::init()
{
    RegDeleteTreeW(HKEY_CURRENT_USER, programKey);
}

void TestWindowsPlaces::cleanup()
{
    setKeyRights(settingsKey, fullAccess);
    setKeyRights(programKey, fullAccess);
    RegDeleteTreeW(HKEY_CURRENT_USER, programKey);
}

void TestWindowsPlaces::settingsLiveInRegistryUnderMakerAndProgram()
{
    QSettingsStore store;
    QCOMPARE(store.location(), QStringLiteral("\\HKEY_CURRENT_USER\\Software\\" KELVARO_MAKER "\\tst_windowsplaces"));

    // The scrambled key and value use these codes; the registry keeps them exactly.
    const QString key = fromCodes(153, 202);
    const QString value = fromCodes(128, 170);
    QVERIFY(store.write(QStringLiteral("Settings"), key, value));
    QCOMPARE(registryValue(settingsKey, key), value);
    QCOMPARE(store.read(QStringLiteral("Settings"), key), value);
}

void TestWindowsPlaces::settingsAreOneForBothRegistryViews_data()
{
    QTest::addColumn<REGSAM>("view");
    QTest::newRow("as a 32-bit program sees it") << REGSAM(KEY_WOW64_32KEY);
    QTest::newRow("as a 64-bit program sees it") << REGSAM(KEY_WOW64_64KEY);
}

void TestWindowsPlaces::settingsAreOneForBothRegistryViews()
{
    // On 64-bit Windows a 32-bit program gets a registry view of its own
    // where the system redirects keys; the user's Software key is shared,
    // so whichever build saved the date, the other one reads it.
    QFETCH(REGSAM, view);
    QSettingsStore store;
    const QString value = QStringLiteral("built for %1 bits").arg(QT_POINTER_SIZE * 8);
    QVERIFY(store.write(QStringLiteral("Settings"), QStringLiteral("k"), value));
    QCOMPARE(registryValue(settingsKey, QStringLiteral("k"), view), value);
}

void TestWindowsPlaces::keyTheUserMayNotWriteFailsSave()
{
    QSettingsStore store;
    QVERIFY(store.write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("before")));
    QVERIFY(setKeyRights(settingsKey, readOnly));
    QVERIFY(setKeyRights(programKey, readOnly));

    QVERIFY(!store.write(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("after")));
    QCOMPARE(store.read(QStringLiteral("Settings"), QStringLiteral("k")), QStringLiteral("before"));
    QCOMPARE(registryValue(settingsKey, QStringLiteral("k")), QStringLiteral("before"));
    // A value not there yet cannot be made either.
    QVERIFY(!store.write(QStringLiteral("Settings"), QStringLiteral("new"), QStringLiteral("v")));
}

void TestWindowsPlaces::lockIsInLocalApplicationData()
{
    const QString localData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QVERIFY(!localData.isEmpty());
    // Not the roaming profile and not the profile's root.
    QVERIFY2(localData.endsWith(QStringLiteral("/AppData/Local"), Qt::CaseInsensitive), qPrintable(localData));
    QCOMPARE(InstanceGuard::defaultLockFilePath(),
             localData + u'/' + maker + QStringLiteral("/" KELVARO_EXECUTABLE ".lock"));

    InstanceGuard guard;
    QVERIFY(guard.tryAcquire());
    QVERIFY(guard.isHeld());
    QVERIFY(QFile::exists(InstanceGuard::defaultLockFilePath()));
    guard.release();
    QVERIFY(!QFile::exists(InstanceGuard::defaultLockFilePath()));
}

void TestWindowsPlaces::killedCopyDoesNotBlockNextStart()
{
    // The other copy holds the user's own lock and is ended by
    // TerminateProcess, as Task Manager and taskkill /F end a program.
    const QString path = InstanceGuard::defaultLockFilePath();
    LockHolder copy(path);
    QCOMPARE(copy.answer(), QStringLiteral("held"));
    InstanceGuard guard;
    QVERIFY(!guard.tryAcquire());
    copy.killHard();
    QVERIFY(QFile::exists(path));
    QVERIFY(guard.tryAcquire());
    QVERIFY(guard.isHeld());
}

// The installer finds a running copy by the mark's name alone, from another
// process: it must be visible exactly as long as a copy holds it.
void TestWindowsPlaces::runningMarkIsSeenWhileHeldOnly()
{
    QVERIFY2(QStringView(RunningMark::name()).startsWith(u"Global\\"), "the mark must be seen from every session");
    QVERIFY(!RunningMark::isRunning());
    {
        RunningMark first;
        QVERIFY(first.isHeld());
        HANDLE opened = OpenMutexW(SYNCHRONIZE, FALSE, RunningMark::name());
        QVERIFY(opened != nullptr);
        CloseHandle(opened);
        {
            // A second copy, refused later by the instance lock, holds it too.
            RunningMark second;
            QVERIFY(second.isHeld());
        }
        QVERIFY2(RunningMark::isRunning(), "the first copy's mark went with the second copy's");
    }
    QVERIFY(!RunningMark::isRunning());
}

QTEST_GUILESS_MAIN(TestWindowsPlaces)
#include "tst_windowsplaces.moc"
