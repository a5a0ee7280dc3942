#include "TestApp.h"
#include "reading/TileCatalogue.h"
#include "ui/windows/AboutBox.h"
#include "ui/windows/DisplayWindow.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/MainWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

// The layout is fixed in pixels of the layout's scale; the desktop's font
// setting (Xft.dpi) may differ from it, for instance 120 dots per inch with
// the scale rounded to 1. Every text must still fit the place it is given.
// A font is measured here as it is drawn on a surface of the given dots per
// inch: the font resolution a screen of that setting hands the windows.

namespace {

// What draws a window's texts at a font resolution: a surface of that many
// dots per inch, or (0) the window's own screen.
QImage surfaceAt(int dpi, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const int perMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    return image;
}

QString withoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

QString describe(const QWidget *w)
{
    QString path = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return path;
}

// The place the control gives its text, and the text as drawn there.
struct Placed
{
    QRect place;
    QRect text;
};

Placed measure(QWidget *control, const QPaintDevice *surface)
{
    if (auto *label = qobject_cast<QLabel *>(control)) {
        const QFontMetrics fm(label->font(), surface);
        const QRect place = label->contentsRect();
        int flags = int(label->alignment());
        if (label->wordWrap())
            flags |= Qt::TextWordWrap;
        return {place, fm.boundingRect(place, flags, label->text())};
    }
    if (auto *check = qobject_cast<QCheckBox *>(control)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        const QRect place = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
        const QFontMetrics fm(check->font(), surface);
        return {place, fm.boundingRect(place, Qt::AlignLeft | Qt::AlignVCenter, withoutMnemonic(check->text()))};
    }
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        const QRect place = button->rect().adjusted(2, 2, -2, -2); // inside its bevel
        const QFontMetrics fm(button->font(), surface);
        return {place, fm.boundingRect(place, Qt::AlignCenter, withoutMnemonic(button->text()))};
    }
    if (auto *box = qobject_cast<QLineEdit *>(control)) {
        // The prompt a box shows at first is read whole, without scrolling.
        const QRect place = box->rect().adjusted(3, 1, -3, -1); // inside its frame and margins
        const QFontMetrics fm(box->font(), surface);
        return {place, fm.boundingRect(place, Qt::AlignLeft | Qt::AlignVCenter, box->text())};
    }
    return {};
}

bool hasText(QWidget *control)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        return !label->text().isEmpty() && label->pixmap().isNull();
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return !button->text().isEmpty();
    if (auto *box = qobject_cast<QLineEdit *>(control))
        return !box->text().isEmpty();
    return false;
}

} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void textsFitTheirPlaces_data();
    void textsFitTheirPlaces();
    void fontsFollowTheLayoutNotTheFontResolution();

private:
    QString m_shots;
};

void TestTextFit::initTestCase()
{
    m_shots = QDir::current().absoluteFilePath(QStringLiteral("textfit-shots"));
    QDir().mkpath(m_shots);
}

void TestTextFit::textsFitTheirPlaces_data()
{
    QTest::addColumn<AppWindow>("which");
    QTest::addColumn<int>("variant"); // a tile for the reading, a support text for the exit screen
    QTest::addColumn<int>("dpi");     // 0: the screen's own font resolution

    for (const int dpi : {0, 96, 120, 144}) {
        const QByteArray at = dpi ? QByteArray::number(dpi) + " dpi" : QByteArray("screen");
        QTest::addRow("main, %s", at.constData()) << AppWindow::Main << 0 << dpi;
        QTest::addRow("about, %s", at.constData()) << AppWindow::About << 0 << dpi;
        for (int k = 0; k < 4; ++k)
            QTest::addRow("exit screen, support text %d, %s", k, at.constData()) << AppWindow::ExitScreen << k << dpi;
        for (int tile = 1; tile <= TileCatalogue::Count; ++tile)
            QTest::addRow("reading %02d %s, %s", tile, qPrintable(TileCatalogue::row(tile).TileEnglishName),
                          at.constData())
                << AppWindow::Display << tile << dpi;
    }
}

void TestTextFit::textsFitTheirPlaces()
{
#ifdef Q_OS_WIN
    QSKIP("under Wine the offscreen platform measures text in other fonts than the windows platform draws it "
          "with (texts come out far wider); e2e_wine's screenshots show the real windows' texts");
#endif
    QFETCH(AppWindow, which);
    QFETCH(int, variant);
    QFETCH(int, dpi);

    TestApp app;
    std::unique_ptr<AboutBox> about;
    QWidget *window = nullptr;
    if (which == AppWindow::Display) {
        app.random.values = {(float(variant) - 0.5f) / float(TileCatalogue::Count)};
        MainWindow &main = app.forms->frmMain();
        main.show();
        main.cmdFindMajong_Click();
        window = &app.forms->frmDisplay();
    } else {
        if (which == AppWindow::ExitScreen)
            app.random.values = {(float(variant) + 0.5f) / 4.0f};
        window = app.window(which, about);
        window->show();
        // The pause's message, as it shows during a reading.
        if (which == AppWindow::Main)
            static_cast<MainWindow *>(window)->picMessage()->show();
    }
    QVERIFY(window->isVisible());

    const QImage surface = surfaceAt(dpi ? dpi : 96, QSize(8, 8));
    QStringList cut;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        // What is hidden takes its size when it shows.
        if (!hasText(control) || !control->isVisibleTo(window))
            continue;
        const Placed p = measure(control, dpi ? static_cast<const QPaintDevice *>(&surface) : control);
        if (!p.place.isValid() || !p.place.contains(p.text)) {
            cut << QStringLiteral("%1: text %2x%3 in a place of %4x%5")
                       .arg(describe(control))
                       .arg(p.text.width())
                       .arg(p.text.height())
                       .arg(p.place.width())
                       .arg(p.place.height());
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestTextFit::fontsFollowTheLayoutNotTheFontResolution()
{
    // Drawn on surfaces of 96 and 120 dots per inch, each window looks the
    // same: its fonts are as many layout pixels tall either way. The
    // pictures are kept for a look.
    TestApp app;
    app.random.values = {(float(13) - 0.5f) / float(TileCatalogue::Count)};
    std::unique_ptr<AboutBox> about;
    MainWindow &main = app.forms->frmMain();
    main.show();
    for (AppWindow which : {AppWindow::Main, AppWindow::Display, AppWindow::ExitScreen}) {
        if (which == AppWindow::Display)
            main.cmdFindMajong_Click();
        QWidget *window = app.window(which, about);
        window->show();
        QImage pictures[2];
        int i = 0;
        for (const int dpi : {96, 120}) {
            QImage image = surfaceAt(dpi, window->size());
            image.fill(Qt::black);
            window->render(&image);
            image.save(QStringLiteral("%1/%2-%3dpi.png").arg(m_shots).arg(int(which)).arg(dpi));
            pictures[i++] = image;
        }
        QVERIFY2(pictures[0] == pictures[1],
                 qPrintable(QStringLiteral("window %1 differs at 120 dpi; see %2").arg(int(which)).arg(m_shots)));
    }
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
