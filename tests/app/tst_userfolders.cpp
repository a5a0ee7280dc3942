#include "app/InstanceGuard.h"
#include "app/QSettingsStore.h"
#include "ProgramIdentity.h"
#include "app/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Puts an environment variable back as it was, set or not.
void restore(const char *name, const QByteArray &value, bool wasSet)
{
    if (wasSet)
        qputenv(name, value);
    else
        qunsetenv(name);
}

} // namespace

class TestUserFolders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void survivesDecoding_data();
    void survivesDecoding();
    void reachable_data();
    void reachable();
    void noSettingsUnderAnUndecodableHome();
    void lockOutsideUndecodableFolders();
};

void TestUserFolders::survivesDecoding_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("survives");
    QTest::newRow("plain") << QByteArray("/home/ann") << true;
    QTest::newRow("UTF-8 letters") << QByteArray("/home/Andr\xc3\xa9") << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("Latin-1 letter") << QByteArray("/home/Andr\xe9") << false;
    QTest::newRow("cut UTF-8 sequence") << QByteArray("/home/x\xc3") << false;
    QTest::newRow("overlong slash") << QByteArray("/home/\xc0\xaf") << false;
    // U+FFFD itself is a valid name: the stray tree's own name survives.
    QTest::newRow("replacement character") << QByteArray("/home/Andr\xef\xbf\xbd") << true;
}

void TestUserFolders::survivesDecoding()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, survives);
    QCOMPARE(UserFolders::survivesDecoding(name), survives);
}

void TestUserFolders::reachable_data()
{
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("own"); // XDG_CONFIG_HOME, unset when null
    QTest::addColumn<bool>("reachable");
    QTest::newRow("plain home") << QByteArray("/home/ann") << QByteArray() << true;
    QTest::newRow("Latin-1 home") << QByteArray("/home/Andr\xe9") << QByteArray() << false;
    QTest::newRow("Latin-1 home, own folder elsewhere")
        << QByteArray("/home/Andr\xe9") << QByteArray("/srv/ann") << true;
    QTest::newRow("own folder in Latin-1") << QByteArray("/home/ann") << QByteArray("/srv/Andr\xe9") << false;
    // A relative folder counts for nothing: HOME decides.
    QTest::newRow("relative own folder") << QByteArray("/home/Andr\xe9") << QByteArray("conf") << false;
}

void TestUserFolders::reachable()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, own);
    QFETCH(bool, reachable);
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldOwn = qgetenv("XDG_CONFIG_HOME");
    const bool ownWasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("HOME", home);
    if (own.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", own);
    const bool result = UserFolders::reachable("XDG_CONFIG_HOME", "/.config");
    qputenv("HOME", oldHome);
    restore("XDG_CONFIG_HOME", oldOwn, ownWasSet);
    QCOMPARE(result, reachable);
}

void TestUserFolders::noSettingsUnderAnUndecodableHome()
{
    // The store neither reads nor writes, and nothing appears under the
    // name Qt makes of the home folder.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QByteArray home = QFile::encodeName(root.path()) + "/Andr\xe9";
    QCOMPARE(::mkdir(home.constData(), 0700), 0);
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const bool configWasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("HOME", home);
    qunsetenv("XDG_CONFIG_HOME");
    QSettingsStore store;
    const bool wrote = store.write(QStringLiteral("Settings"), QStringLiteral("Key"), QStringLiteral("value"));
    const auto read = store.read(QStringLiteral("Settings"), QStringLiteral("Key"));
    const QString location = store.location();
    qputenv("HOME", oldHome);
    restore("XDG_CONFIG_HOME", oldConfig, configWasSet);
    QVERIFY(!wrote);
    QVERIFY(!read.has_value());
    QCOMPARE(location, QString());
    // No stray folder beside the real one, which stays empty (Qt cannot
    // name it, so it cannot remove it: the test does).
    QVERIFY(!QFileInfo::exists(root.path() + QStringLiteral(u"/Andr\uFFFD")));
    QCOMPARE(::rmdir(home.constData()), 0);
}

void TestUserFolders::lockOutsideUndecodableFolders()
{
    // Every copy must look for the lock in one place whatever the folders'
    // names: never under a name Qt made up for an undecodable one.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const char *const names[] = {"HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"};
    QList<QByteArray> old;
    QList<bool> wasSet;
    for (const char *name : names) {
        old << qgetenv(name);
        wasSet << qEnvironmentVariableIsSet(name);
    }
    const QByteArray latin1Home = QFile::encodeName(root.path()) + "/Andr\xe9";
    qputenv("HOME", latin1Home);
    qunsetenv("XDG_CACHE_HOME");
    qputenv("TMPDIR", QFile::encodeName(root.path()));

    // A runtime folder in the Latin-1 home: the fixed folder instead.
    qputenv("XDG_RUNTIME_DIR", latin1Home + "/run");
    const QString fixed = InstanceGuard::defaultLockFilePath();
    const QString program = QStringLiteral(KELVARO_EXECUTABLE);
    // A usable runtime folder is kept, whatever the home's name.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString inRuntime = InstanceGuard::defaultLockFilePath();

    for (int i = 0; i < 4; ++i)
        restore(names[i], old.at(i), wasSet.at(i));
    QCOMPARE(fixed, QStringLiteral("%1/%2-%3/%2.lock").arg(root.path(), program).arg(::geteuid()));
    QCOMPARE(inRuntime, runtime.path() + u'/' + program + u".lock");
}

QTEST_MAIN(TestUserFolders)
#include "tst_userfolders.moc"
