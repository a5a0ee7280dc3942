#include "app/QSettingsStore.h"
#include "app/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestUserFolders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void survivesDecoding_data();
    void survivesDecoding();
    void reachable_data();
    void reachable();
    void noSettingsUnderAnUndecodableHome();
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
    QTest::newRow("Latin-1 home, own folder elsewhere") << QByteArray("/home/Andr\xe9") << QByteArray("/srv/ann")
                                                        << true;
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
    qputenv("HOME", home);
    if (own.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", own);
    const bool result = UserFolders::reachable("XDG_CONFIG_HOME", "/.config");
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldOwn);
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
    qputenv("HOME", home);
    qunsetenv("XDG_CONFIG_HOME");
    QSettingsStore store;
    const bool wrote = store.write(QStringLiteral("Settings"), QStringLiteral("Key"), QStringLiteral("value"));
    const auto read = store.read(QStringLiteral("Settings"), QStringLiteral("Key"));
    const QString location = store.location();
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QVERIFY(!wrote);
    QVERIFY(!read.has_value());
    QCOMPARE(location, QString());
    // No stray folder beside the real one, which stays empty (Qt cannot
    // name it, so it cannot remove it: the test does).
    QVERIFY(!QFileInfo::exists(root.path() + QStringLiteral(u"/Andr\uFFFD")));
    QCOMPARE(::rmdir(home.constData()), 0);
}

QTEST_MAIN(TestUserFolders)
#include "tst_userfolders.moc"
