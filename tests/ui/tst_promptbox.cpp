#include "ui/controls/PromptBox.h"

#include <QTest>

class TestPromptBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enteredTextOfAPrompt_data();
    void enteredTextOfAPrompt();
    void editsOfThePromptReplaceIt();
};

void TestPromptBox::enteredTextOfAPrompt_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<bool>("atCaret");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<int>("enteredPos");

    const QString name = QStringLiteral("Your Name");
    QTest::newRow("pasted after the prompt")
        << name << 9 << 9 << true << QStringLiteral("Your NameAnn Smith") << 18 << QStringLiteral("Ann Smith") << 9;
    QTest::newRow("pasted inside it") << name << 4 << 4 << true << QStringLiteral("YourAnn Name") << 7
                                      << QStringLiteral("Ann") << 3;
    // The new text repeats letters of the prompt next to where it lands.
    QTest::newRow("repeating the prompt's end")
        << name << 9 << 9 << true << QStringLiteral("Your Nameame") << 12 << QStringLiteral("ame") << 3;
    QTest::newRow("repeating across the caret")
        << QStringLiteral("ab") << 1 << 1 << true << QStringLiteral("abab") << 3 << QStringLiteral("ba") << 2;
    QTest::newRow("over the whole prompt selected")
        << name << 0 << 9 << true << QStringLiteral("Yolanda") << 7 << QStringLiteral("Yolanda") << 7;
    QTest::newRow("over a part selected")
        << name << 5 << 9 << true << QStringLiteral("Your Ned") << 8 << QStringLiteral("Ned") << 3;
    QTest::newRow("backspace") << name << 9 << 9 << true << QStringLiteral("Your Nam") << 8 << QString() << 0;
    QTest::newRow("delete") << name << 0 << 0 << true << QStringLiteral("our Name") << 0 << QString() << 0;
    // A whole text set: an insertion at an offset keeps only what came in,
    // anything else replaces the prompt whole, even sharing its letters.
    QTest::newRow("inserted at the start") << QStringLiteral("Friend's Name") << 13 << 13 << false
                                           << QStringLiteral("BobFriend's Name") << 16 << QStringLiteral("Bob") << 3;
    QTest::newRow("inserted at the end") << name << 9 << 9 << false << QStringLiteral("Your NameBob") << 12
                                         << QStringLiteral("Bob") << 3;
    QTest::newRow("set, sharing the prompt's ends")
        << QStringLiteral("Your Email Address") << 18 << 18 << false << QStringLiteral("jo@your-address") << 15
        << QStringLiteral("jo@your-address") << 15;
    QTest::newRow("set to a part of it") << name << 9 << 9 << false << QStringLiteral("Your") << 4
                                         << QStringLiteral("Your") << 4;
    QTest::newRow("set empty") << name << 9 << 9 << false << QString() << 0 << QString() << 0;
}

void TestPromptBox::enteredTextOfAPrompt()
{
    QFETCH(QString, prompt);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(bool, atCaret);
    QFETCH(QString, after);
    QFETCH(int, pos);
    QFETCH(QString, entered);
    QFETCH(int, enteredPos);
    QCOMPARE(PromptBox::entered(prompt, selectionStart, selectionEnd, atCaret, after, pos), entered);
    QCOMPARE(pos, enteredPos);
}

void TestPromptBox::editsOfThePromptReplaceIt()
{
    // The box alone, as a form would use it: shown by the program, its
    // prompt is never part of what the user puts in, however the user does.
    PromptBox box(QStringLiteral("Your Name"));
    box.showPrompt();
    QVERIFY(box.showsPrompt());
    QCOMPARE(box.text(), QStringLiteral("Your Name"));

    box.setCursorPosition(4);
    box.insert(QStringLiteral("\u202EAnn")); // what a paste or a drop does
    QCOMPARE(box.text(), QStringLiteral("Ann"));
    QCOMPARE(box.cursorPosition(), 3);
    QVERIFY(!box.showsPrompt());
    box.insert(QStringLiteral(" Name")); // once the prompt is gone, text stays as it comes
    QCOMPARE(box.text(), QStringLiteral("Ann Name"));

    box.showPrompt();
    box.selectAll();
    box.insert(QStringLiteral("Yolanda"));
    QCOMPARE(box.text(), QStringLiteral("Yolanda"));

    box.showPrompt();
    box.end(false);
    box.backspace();
    QCOMPARE(box.text(), QString());

    // A text set whole is taken whole, even one sharing the prompt's letters.
    box.showPrompt();
    box.setText(QStringLiteral("Yours"));
    QCOMPARE(box.text(), QStringLiteral("Yours"));
    // The program showing the prompt again is not an edit.
    box.showPrompt();
    QCOMPARE(box.text(), QStringLiteral("Your Name"));
    QVERIFY(box.showsPrompt());
}

QTEST_MAIN(TestPromptBox)
#include "tst_promptbox.moc"
