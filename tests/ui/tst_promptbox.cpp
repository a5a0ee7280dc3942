#include "ui/controls/PromptBox.h"

#include <QAccessible>
#include <QTest>

class TestPromptBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void promptIsDrawnNeverHeld();
    void promptLooksLikeText();
};

void TestPromptBox::promptIsDrawnNeverHeld()
{
    // The box alone, as a form would use it: shown by the program, its
    // prompt is never part of the box's text, however text comes.
    PromptBox box(QStringLiteral("Your Name"));
    box.showPrompt();
    QVERIFY(box.showsPrompt());
    QCOMPARE(box.text(), QString());
    QCOMPARE(box.shownText(), QStringLiteral("Your Name"));

    box.setCursorPosition(4); // no place inside the prompt: there is no text
    QCOMPARE(box.cursorPosition(), 0);
    box.insert(QStringLiteral("Ann")); // what a paste or a drop does
    QCOMPARE(box.text(), QStringLiteral("Ann"));
    QVERIFY(!box.showsPrompt());
    QCOMPARE(box.shownText(), QStringLiteral("Ann"));
    box.undo();
    QCOMPARE(box.text(), QString());
    QVERIFY(!box.showsPrompt()); // emptied by the user, not by the program

    // Whatever edits an untouched box without adding text leaves it so.
    box.showPrompt();
    box.backspace();
    box.del();
    box.setText(QString());
    QVERIFY(box.showsPrompt());
    QCOMPARE(box.text(), QString());

    // The program showing the prompt again empties the box.
    box.setText(QStringLiteral("Yours"));
    box.showPrompt();
    QCOMPARE(box.text(), QString());
    QVERIFY(!box.isUndoAvailable());
    box.hidePrompt();
    QCOMPARE(box.shownText(), QString());
}

void TestPromptBox::promptLooksLikeText()
{
    // Drawn exactly where, and as, the box draws the same text held.
    QWidget window;
    QPalette colours;
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Base, Qt::white);
    PromptBox box(QStringLiteral("Friend's Email Address"), nullptr, &window);
    QLineEdit plain(&window);
    for (QLineEdit *line : {static_cast<QLineEdit *>(&box), &plain}) {
        line->setPalette(colours);
        line->resize(225, 19);
        line->setFocusPolicy(Qt::NoFocus); // neither draws a caret
    }
    plain.move(0, 40);
    box.showPrompt();
    plain.setText(box.prompt());
    plain.setCursorPosition(0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(box.grab().toImage(), plain.grab().toImage());
    // A screen reader reads it as the name of an empty box.
    QCOMPARE(QAccessible::queryAccessibleInterface(&box)->text(QAccessible::Value), QString());
}

QTEST_MAIN(TestPromptBox)
#include "tst_promptbox.moc"
