#include "TestApp.h"
#include "app/QtTranslations.h"
#include "ui/application/ApplicationSetup.h"
#include "ui/desktop/DialogMessageBoxes.h"
#include "ui/windows/AboutBox.h"
#include "ui/windows/DisplayWindow.h"
#include "ui/windows/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

// The user's language reaches what Qt itself shows, the standard buttons of
// the message boxes; the program's own windows stay as designed, left to
// right, whatever the language, right-to-left ones included.

namespace {

struct Control
{
    QString path;
    QRect place; // in the window's coordinates
    bool visible;
    bool operator==(const Control &other) const
    {
        return path == other.path && place == other.place && visible == other.visible;
    }
};

QString pathOf(const QWidget *widget, const QWidget *window)
{
    QStringList names;
    for (const QWidget *w = widget; w && w != window; w = w->parentWidget())
        names.prepend(QString::fromLatin1(w->metaObject()->className()) + u'#' + w->objectName());
    return names.join(u'/');
}

// Every control of the window where it sits, menu items included, and its
// picture.
struct Layout
{
    QList<Control> controls;
    QImage picture;
    QList<Qt::LayoutDirection> directions;
};

Layout layoutOf(QWidget *window)
{
    Layout layout;
    layout.directions << window->layoutDirection();
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (child->isWindow())
            continue; // menus and the like: shown on their own
        layout.controls << Control{pathOf(child, window), QRect(child->mapTo(window, QPoint()), child->size()),
                                   child->isVisibleTo(window)};
        layout.directions << child->layoutDirection();
        if (auto *bar = qobject_cast<QMenuBar *>(child)) {
            const auto actions = bar->actions();
            for (QAction *action : actions)
                layout.controls << Control{pathOf(child, window) + u'/' + action->text(),
                                           bar->actionGeometry(action).translated(child->mapTo(window, QPoint())),
                                           action->isVisible()};
        }
    }
    layout.picture = window->grab().toImage();
    return layout;
}

enum class Scene { Main, Reading, About, ExitScreen };

// One window in its scene, shown; the layout taken while it shows.
Layout layoutIn(Scene scene)
{
    TestApp app;
    std::unique_ptr<AboutBox> about;
    QWidget *window = nullptr;
    switch (scene) {
    case Scene::Main:
        window = app.window(AppWindow::Main, about);
        break;
    case Scene::Reading: {
        // A wind tile: its panel of attributes shows too.
        app.random.values = {ScriptedRandom::valueFor(39)};
        MainWindow &main = app.forms->frmMain();
        main.show();
        main.cmdFindMajong_Click();
        window = &app.forms->frmDisplay();
        break;
    }
    case Scene::About:
        window = app.window(AppWindow::About, about);
        break;
    case Scene::ExitScreen:
        window = app.window(AppWindow::ExitScreen, about);
        break;
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return {};
    Layout layout = layoutOf(window);
    window->hide();
    return layout;
}

// Asks the update question as the program does, answers No, and gives
// the Yes and No buttons' texts, without their mnemonic marks.
QStringList yesNoAsAsked()
{
    DialogMessageBoxes boxes;
    QStringList seen;
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QMessageBox::StandardButton which : {QMessageBox::Yes, QMessageBox::No}) {
            QAbstractButton *button = box->button(which);
            seen << (button ? button->text().remove(u'&') : QStringLiteral("(none)"));
        }
        seen << QString::number(box->buttons().size());
        box->done(QMessageBox::No);
    });
    if (boxes.askYesNo(QStringLiteral("Caption"), QStringLiteral("Text")))
        seen << QStringLiteral("(answered Yes)");
    return seen;
}

} // namespace

Q_DECLARE_METATYPE(Scene)

class TestLanguages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void standardButtonsSpeakTheLanguage_data();
    void standardButtonsSpeakTheLanguage();
    void systemLanguageReachesTheButtons();
    void languageWithoutCatalogueStaysEnglish_data();
    void languageWithoutCatalogueStaysEnglish();
    void windowsKeepTheirPlacesRightToLeft_data();
    void windowsKeepTheirPlacesRightToLeft();
};

void TestLanguages::initTestCase()
{
    setUpApplication();
    // Qt's catalogues are a package of their own, which the program needs.
    QVERIFY2(QFile::exists(QtTranslations::installedFolder() + u"/qtbase_de.qm"),
             qPrintable(u"Qt's catalogues are not installed in " + QtTranslations::installedFolder()));
}

void TestLanguages::standardButtonsSpeakTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    // clang-format off
    QTest::newRow("German") << "de_DE" << "Ja" << "Nein";
    QTest::newRow("French") << "fr_FR" << "Oui" << "Non";
    // clang-format on
    QTest::newRow("Japanese") << "ja_JP" << QStringLiteral("はい(Y)") << QStringLiteral("いいえ(N)");
    QTest::newRow("Arabic") << "ar_EG" << QStringLiteral("نعم") << QStringLiteral("لا");
}

void TestLanguages::standardButtonsSpeakTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    QtTranslations translations;
    QVERIFY(translations.install(QLocale(locale)));

    // The update question, as the program asks it: its two buttons only.
    QCOMPARE(yesNoAsAsked(), (QStringList{yes, no, QStringLiteral("2")}));
    // Qt's texts only: the application's layout stays left to right.
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

void TestLanguages::systemLanguageReachesTheButtons()
{
    // The user's language as the system tells it, from the folder where this
    // platform keeps the catalogues (Qt's own on Linux, the ones bundled
    // beside the program on Windows): as the program starts. Run again with
    // LANG=de_DE.UTF-8 (tst_languages_german, under Wine too); under the C
    // locale of the other runs there is nothing to load.
    const QLocale system;
    if (system.language() != QLocale::German)
        QSKIP("the system's language is not German (tst_languages_german runs this)");
    QtTranslations translations;
    QVERIFY(translations.install(system));
    QCOMPARE(yesNoAsAsked(), (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein"), QStringLiteral("2")}));
}

void TestLanguages::languageWithoutCatalogueStaysEnglish_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << "C";
    QTest::newRow("Swahili") << "sw_KE";
    QTest::newRow("English") << "en_GB";
}

void TestLanguages::languageWithoutCatalogueStaysEnglish()
{
    QFETCH(QString, locale);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    {
        // Another language first: the new choice replaces it.
        QtTranslations translations;
        QVERIFY(translations.install(QLocale(QStringLiteral("de_DE"))));
        translations.install(QLocale(locale));
        QMessageBox box(QMessageBox::Information, QStringLiteral("Caption"), QStringLiteral("Text"),
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&No"));
    }
}

void TestLanguages::windowsKeepTheirPlacesRightToLeft_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QString>("locale");
    for (const QString &locale : {QStringLiteral("ar_EG"), QStringLiteral("he_IL")}) {
        QTest::addRow("main, %s", qPrintable(locale)) << Scene::Main << locale;
        QTest::addRow("reading, %s", qPrintable(locale)) << Scene::Reading << locale;
        QTest::addRow("about box, %s", qPrintable(locale)) << Scene::About << locale;
        QTest::addRow("exit screen, %s", qPrintable(locale)) << Scene::ExitScreen << locale;
    }
}

void TestLanguages::windowsKeepTheirPlacesRightToLeft()
{
    QFETCH(Scene, scene);
    QFETCH(QString, locale);
    const Layout designed = layoutIn(scene);
    QVERIFY(!designed.controls.isEmpty());
    QtTranslations translations;
    QVERIFY(translations.install(QLocale(locale)));
    QCoreApplication::processEvents(); // the language change reaches the application
    const Layout translated = layoutIn(scene);
    QCOMPARE(translated.controls.size(), designed.controls.size());
    for (int i = 0; i < designed.controls.size(); ++i) {
        const Control &d = designed.controls[i];
        const Control &t = translated.controls[i];
        QCOMPARE(t.path, d.path);
        QVERIFY2(t == d,
                 qPrintable(QStringLiteral("%1 sits at %2,%3 %4x%5, designed at %6,%7 %8x%9")
                                .arg(t.path)
                                .arg(t.place.x())
                                .arg(t.place.y())
                                .arg(t.place.width())
                                .arg(t.place.height())
                                .arg(d.place.x())
                                .arg(d.place.y())
                                .arg(d.place.width())
                                .arg(d.place.height())));
    }
    for (Qt::LayoutDirection direction : translated.directions)
        QCOMPARE(direction, Qt::LeftToRight);
    // Nothing drawn mirrored either: texts, pictures and marks where designed.
    QCOMPARE(translated.picture, designed.picture);
}

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
