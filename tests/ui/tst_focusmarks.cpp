#include "TestApp.h"
#include "ui/windows/AboutBox.h"
#include "ui/windows/DisplayWindow.h"
#include "ui/windows/ExitScreen.h"
#include "ui/windows/MainWindow.h"

#include <QLineEdit>
#include <QTest>

#include <cmath>

// Every control that takes the keyboard focus shows it with a mark that
// stands out from what surrounds it: at least 3:1 in contrast, over a good
// part of the control's outline. The mark is what changes on screen when the
// focus arrives by the keyboard.

namespace {

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb p)
{
    return 0.2126 * channel(qRed(p)) + 0.7152 * channel(qGreen(p)) + 0.0722 * channel(qBlue(p));
}

double contrast(QRgb a, QRgb b)
{
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    return x > y ? x / y : y / x;
}

struct Mark
{
    int changed = 0; // pixels that the focus changed
    int edge = 0;    // of those, the ones next to an unchanged pixel: the mark's outline
    int strong = 0;  // of those, the ones at 3:1 or more against every unchanged neighbour
    double weakest = 0;
};

// Compares the window without and with the focus on the control, around it.
Mark measure(const QImage &before, const QImage &after, const QRect &around)
{
    Mark mark;
    const QRect area = around.intersected(after.rect());
    const auto changedAt = [&](int x, int y) { return before.pixel(x, y) != after.pixel(x, y); };
    mark.weakest = 21;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!changedAt(x, y))
                continue;
            ++mark.changed;
            double least = 0;
            const QPoint near[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const QPoint &n : near) {
                if (!after.rect().contains(n) || changedAt(n.x(), n.y()))
                    continue;
                const double c = contrast(after.pixel(x, y), after.pixel(n));
                least = least == 0 ? c : std::min(least, c);
            }
            if (least == 0)
                continue; // inside the mark: seen against the mark itself
            ++mark.edge;
            if (least >= 3.0)
                ++mark.strong;
            mark.weakest = std::min(mark.weakest, least);
        }
    }
    return mark;
}

QImage grab(QWidget *window)
{
    QCoreApplication::processEvents();
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestFocusMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void focusIsSeen_data();
    void focusIsSeen();
};

void TestFocusMarks::focusIsSeen_data()
{
    QTest::addColumn<AppWindow>("which");
    QTest::addColumn<QString>("control");
    QTest::newRow("main tile button") << AppWindow::Main << "cmdFindMajong";
    QTest::newRow("reading Back") << AppWindow::Display << "cmdOK";
    QTest::newRow("reading Exit") << AppWindow::Display << "cmdExit";
    QTest::newRow("about OK") << AppWindow::About << "cmdOK";
    for (const char *name : {"cmdClose", "Check1", "picExitScreenIcon", "txtName", "cmdSubmit", "txtEmail",
                             "txtFriendEmail", "txtFriendName"})
        QTest::addRow("exit screen %s", name) << AppWindow::ExitScreen << QString::fromLatin1(name);
}

void TestFocusMarks::focusIsSeen()
{
    QFETCH(AppWindow, which);
    QFETCH(QString, control);
    TestApp app;
    std::unique_ptr<AboutBox> about;
    QWidget *window = app.window(which, about);
    window->show();
    QVERIFY(TestApp::activate(window));
    QWidget *target = window->findChild<QWidget *>(control);
    QVERIFY(target);
    QVERIFY(target->focusPolicy() & Qt::TabFocus);
    // A box's prompt goes when it takes the focus; typed text stays put, so
    // only the mark changes.
    auto *box = qobject_cast<QLineEdit *>(target);
    if (box)
        box->setText(QStringLiteral("typed"));

    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    const QImage before = grab(window);
    // As if reached with Tab: the keyboard is in use.
    target->setFocus(Qt::TabFocusReason);
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    QVERIFY(target->hasFocus());
    if (box)
        box->deselect(); // Tab selects the text: a selection, not the mark
    const QImage after = grab(window);

    const QRect outline = QRect(target->mapTo(window, QPoint(0, 0)), target->size());
    const Mark mark = measure(before, after, outline.adjusted(-3, -3, 3, 3));
    const int needed = (outline.width() + outline.height()) / 2; // a quarter of the outline
    QVERIFY2(mark.strong >= needed,
             qPrintable(QStringLiteral("%1: %2 of %3 changed pixels stand out at 3:1, %4 needed; weakest %5:1")
                            .arg(control)
                            .arg(mark.strong)
                            .arg(mark.changed)
                            .arg(needed)
                            .arg(mark.weakest, 0, 'f', 2)));
}

QTEST_MAIN(TestFocusMarks)
#include "tst_focusmarks.moc"
