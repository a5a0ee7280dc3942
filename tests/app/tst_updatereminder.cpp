/*
 * Tests the update reminder, which reads a scrambled date from the Settings section and asks about
 * an update once that date lies 15 or more days from today, in either direction. Most tests drive
 * one UpdateReminder over a memory store, a fixed clock, scripted message boxes and a recording
 * browser. The last three use a QSettingsStore on a temporary file. The reminder is expected to
 * write today's date on a first run or an empty value, and to store the answer's day before
 * opening the download page. It must ask nothing when the value cannot be read or parsed, and open
 * nothing when the save fails.
 */
#include "FixedClock.h"
#include "MemorySettingsStore.h"
#include "RecordingUrlOpener.h"
#include "ScriptedMessageBoxes.h"

#include "app/QSettingsStore.h"
#include "app/SettingsCodec.h"
#include "app/UpdateReminder.h"
#include "web/PageLauncher.h"
#include "ProgramIdentity.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Notes what the store holds at the moment the browser is asked to open.
class StoreWatchingOpener final : public UrlOpener
{
public:
    // Holds a reference, so the store must outlive the opener. open() reads the store at the
    // moment the page launcher calls in.
    explicit StoreWatchingOpener(SettingsStore &store)
        : m_store(store)
    {
    }
    void open(const QString &address) override
    {
        opened << address;
        // A failed read is noted as <unreadable> rather than skipped, so each entry in opened has
        // a matching entry here.
        storedWhenOpened << m_store.read(UpdateReminder::section(), UpdateReminder::storedKey())
                                .value_or(QStringLiteral("<unreadable>"));
    }
    QStringList opened;
    QStringList storedWhenOpened;

private:
    SettingsStore &m_store;
};

// The day the fixed clock shows unless a test moves it. Stored dates are given as day offsets from
// it.
const QDate startDay(2026, 12, 12);

// Builds ISO date text passed through the scrambler, the form the tests expect the reminder to
// write and compare against.
QString scrambledDate(QDate date)
{
    return SettingsCodec::EncodeSetting(date.toString(Qt::ISODate));
}

QString downloadPage()
{
    // The address each test expects to be opened on a Yes answer.
    return PageLauncher::pageAddress(u"download-web-page");
}

// One reminder over a memory store with the test's clock, boxes and browser.
struct Harness
{
    Harness() { clock.day = startDay; }

    // Inserts straight into the memory store's map under the section and the scrambled key name.
    // storedDateDecides expects zero writes after this, so it does not count as a write.
    void store(const QString &value)
    {
        settings.values.insert({QStringLiteral("Settings"), SettingsCodec::EncodeSetting(QStringLiteral("Duration"))},
                               value);
    }
    QString stored() const
    {
        // value() gives an empty text for a missing key, so an absent entry and an empty one look
        // alike here.
        return settings.values.value(
            {QStringLiteral("Settings"), SettingsCodec::EncodeSetting(QStringLiteral("Duration"))});
    }
    // Builds a fresh reminder on each call, so anything kept between runs must live in the store.
    void run() { UpdateReminder(settings, clock, messages, pages).CheckUpdateReminder(); }

    MemorySettingsStore settings;
    FixedClock clock;
    ScriptedMessageBoxes messages;
    RecordingUrlOpener opener;
    // Declared after opener because members are built in declaration order, so the launcher gets a
    // reference to an opener that already exists.
    PageLauncher pages{opener};
};

} // namespace

class TestUpdateReminder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void isDue_data();
    void isDue();
    void storedDateDecides_data();
    void storedDateDecides();
    void questionTextAndCaption();
    void answer_data();
    void answer();
    void savesBeforeOpeningPage();
    void savesDayOfAnswer();
    void failingStoreEndsQuietly_data();
    void failingStoreEndsQuietly();
    void dateTextRoundTripsUnderLocale_data();
    void dateTextRoundTripsUnderLocale();
    void dateFromTextRejectsOtherForms_data();
    void dateFromTextRejectsOtherForms();
    void realStoreAcrossRuns();
    void realStoreWithDamagedFileAsksNothing_data();
    void realStoreWithDamagedFileAsksNothing();
    void realStoreThatCannotBeWrittenEndsQuietly();
};

void TestUpdateReminder::cleanup()
{
    // Undoes the default locale set by dateTextRoundTripsUnderLocale, so later tests format dates
    // under C.
    QLocale::setDefault(QLocale::c());
}

void TestUpdateReminder::isDue_data()
{
    QTest::addColumn<QDate>("stored");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("due");

    QTest::newRow("same day") << startDay << startDay << false;
    // Fifteen days is the first gap that counts as due and fourteen is not, in either direction.
    QTest::newRow("14 days back") << startDay.addDays(-14) << startDay << false;
    QTest::newRow("15 days back") << startDay.addDays(-15) << startDay << true;
    QTest::newRow("14 days ahead") << startDay.addDays(14) << startDay << false;
    QTest::newRow("15 days ahead") << startDay.addDays(15) << startDay << true;
    // The year end and the leap day check that the gap is counted in calendar days, not by
    // comparing day or month numbers.
    QTest::newRow("14 days back over the new year") << QDate(2026, 12, 31) << QDate(2027, 1, 14) << false;
    QTest::newRow("15 days back over the new year") << QDate(2026, 12, 31) << QDate(2027, 1, 15) << true;
    QTest::newRow("14 days back over a leap day") << QDate(2028, 2, 20) << QDate(2028, 3, 5) << false;
    QTest::newRow("15 days back over a leap day") << QDate(2028, 2, 20) << QDate(2028, 3, 6) << true;
    QTest::newRow("a century back") << QDate(1926, 12, 12) << startDay << true;
}

void TestUpdateReminder::isDue()
{
    QFETCH(QDate, stored);
    QFETCH(QDate, today);
    QFETCH(bool, due);
    QCOMPARE(UpdateReminder::isDue(stored, today), due);
}

void TestUpdateReminder::storedDateDecides_data()
{
    // answerYes is false in every row, so asks only counts the box, and nothing may be opened.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value"); // as found in the store
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("writes");

    QTest::newRow("first run") << false << QString() << false << true;
    QTest::newRow("empty value") << true << QString() << false << true;
    QTest::newRow("same day") << true << scrambledDate(startDay) << false << false;
    QTest::newRow("14 days back") << true << scrambledDate(startDay.addDays(-14)) << false << false;
    QTest::newRow("15 days back") << true << scrambledDate(startDay.addDays(-15)) << true << true;
    QTest::newRow("14 days ahead") << true << scrambledDate(startDay.addDays(14)) << false << false;
    // A stored date 15 days ahead means the clock went back. It asks as a past date would, then
    // writes today.
    QTest::newRow("15 days ahead (clock set back)") << true << scrambledDate(startDay.addDays(15)) << true << true;
    // Text that decodes but is not an ISO date neither asks nor gets overwritten, so the damaged
    // value stays as found.
    QTest::newRow("garbage") << true << SettingsCodec::EncodeSetting(QStringLiteral("not a date")) << false << false;
    QTest::newRow("short date of another locale")
        << true << SettingsCodec::EncodeSetting(QStringLiteral("12/12/26")) << false << false;
    QTest::newRow("impossible day") << true << SettingsCodec::EncodeSetting(QStringLiteral("2026-02-30")) << false
                                    << false;
    // Plain digits and dashes all lie below 85, so nothing is left after
    // unscrambling: the value counts as missing and is written afresh.
    QTest::newRow("date stored unscrambled") << true << QStringLiteral("2026-11-01") << false << true;
}

void TestUpdateReminder::storedDateDecides()
{
    QFETCH(bool, present);
    QFETCH(QString, value);
    QFETCH(bool, asks);
    QFETCH(bool, writes);

    Harness h;
    if (present)
        h.store(value);
    h.messages.answerYes = false;
    h.run();

    QCOMPARE(h.messages.shown.size(), asks ? 1 : 0);
    QCOMPARE(h.settings.writes, writes ? 1 : 0);
    // Unless a write happened, the store must still hold exactly the value the row planted.
    QCOMPARE(h.stored(), writes ? scrambledDate(startDay) : value);
    QVERIFY(h.opener.opened.isEmpty());
}

void TestUpdateReminder::questionTextAndCaption()
{
    Harness h;
    h.store(scrambledDate(startDay.addDays(-30)));
    h.run();

    QCOMPARE(h.messages.shown.size(), 1);
    // The reminder's one box must be a question captioned with the title macro, with its text
    // compared in full, wording included.
    const auto &box = h.messages.shown.first();
    QVERIFY(box.question);
    QCOMPARE(box.caption, QStringLiteral(KELVARO_TITLE));
    QCOMPARE(box.text,
             QStringLiteral("There maybe an update to this software available\n"
                            "Do you want to check for an update?"));
}

void TestUpdateReminder::answer_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("opened");

    QTest::newRow("Yes opens the download page") << true << QStringList{downloadPage()};
    QTest::newRow("No opens nothing") << false << QStringList{};
}

void TestUpdateReminder::answer()
{
    QFETCH(bool, yes);
    QFETCH(QStringList, opened);

    Harness h;
    h.store(scrambledDate(startDay.addDays(-15)));
    h.messages.answerYes = yes;
    h.run();

    QCOMPARE(h.opener.opened, opened);
    // Either answer stores today, so the next start does not ask again.
    QCOMPARE(h.stored(), scrambledDate(startDay));

    // The next question waits for the fifteenth day after the answer.
    h.messages.shown.clear();
    // Day 14 after the answer is not due and day 15 is. The stored day of the answer is what
    // counts, not the old date.
    h.clock.day = startDay.addDays(14);
    h.run();
    QCOMPARE(h.messages.shown.size(), 0);
    h.clock.day = startDay.addDays(15);
    h.run();
    QCOMPARE(h.messages.shown.size(), 1);
}

void TestUpdateReminder::savesBeforeOpeningPage()
{
    MemorySettingsStore settings;
    settings.values.insert({UpdateReminder::section(), UpdateReminder::storedKey()},
                           scrambledDate(startDay.addDays(-20)));
    FixedClock clock;
    clock.day = startDay;
    ScriptedMessageBoxes messages;
    // This opener reads the same memory store from inside open(), which shows whether the date was
    // saved before the page opened.
    StoreWatchingOpener opener(settings);
    PageLauncher pages(opener);

    UpdateReminder(settings, clock, messages, pages).CheckUpdateReminder();

    QCOMPARE(opener.opened, QStringList{downloadPage()});
    // Holds the start day, not the date from 20 days back, so the save came before the page.
    QCOMPARE(opener.storedWhenOpened, QStringList{scrambledDate(startDay)});
}

void TestUpdateReminder::savesDayOfAnswer()
{
    Harness h;
    h.clock.day = QDate(2026, 12, 31);
    h.store(scrambledDate(h.clock.day.addDays(-40)));
    // The user answers after midnight.
    h.messages.onShow = [&h] { h.clock.day = QDate(2027, 1, 1); };
    // onShow moves the clock while the box is open. The stored date must therefore be read from
    // the clock after the answer: the next day, not the day the check began.
    h.run();

    QCOMPARE(h.stored(), scrambledDate(QDate(2027, 1, 1)));
}

void TestUpdateReminder::failingStoreEndsQuietly_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("storedOffset");
    QTest::addColumn<bool>("failReads");
    QTest::addColumn<bool>("failWrites");
    QTest::addColumn<bool>("asks");

    // A failed read asks nothing. A failed write on a first run asks nothing. A failed write after
    // a due date still asks, but the Yes answer must not open the page.
    QTest::newRow("unreadable store") << true << -30 << true << false << false;
    QTest::newRow("unwritable store on the first run") << false << 0 << false << true << false;
    QTest::newRow("unwritable store after the question") << true << -30 << false << true << true;
}

void TestUpdateReminder::failingStoreEndsQuietly()
{
    QFETCH(bool, present);
    QFETCH(int, storedOffset);
    QFETCH(bool, failReads);
    QFETCH(bool, failWrites);
    QFETCH(bool, asks);

    Harness h;
    if (present)
        h.store(scrambledDate(startDay.addDays(storedOffset)));
    // The flags are set after planting the value, so the date is there but the reminder's own
    // reads or writes fail.
    h.settings.failReads = failReads;
    h.settings.failWrites = failWrites;
    h.messages.answerYes = true;
    h.run();

    QCOMPARE(h.messages.shown.size(), asks ? 1 : 0);
    // Yes was the answer, but a save that failed keeps the page shut.
    QVERIFY(h.opener.opened.isEmpty());
}

void TestUpdateReminder::dateTextRoundTripsUnderLocale_data()
{
    QTest::addColumn<QString>("locale");

    // Short date formats here use two-digit years (en_US, de_DE, hi_IN) or
    // digits above code 255 (ar_EG, fa_IR), or another calendar (th_TH).
    for (const char *name :
         {"C", "en_US", "de_DE", "hi_IN", "ar_EG", "ar_SA", "fa_IR", "zh_CN", "zh_TW", "ja_JP", "th_TH", "he_IL"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestUpdateReminder::dateTextRoundTripsUnderLocale()
{
    QFETCH(QString, locale);
    // The default locale is set before the reminder writes. Locale formatting leaking into the
    // stored text would then fail to parse back as an ISO date.
    QLocale::setDefault(QLocale(locale));

    Harness h;
    h.run(); // first run writes the day
    QCOMPARE(h.messages.shown.size(), 0);
    // Decoding the stored text must give text that dateFromText turns back into the start day.
    const QString text = SettingsCodec::DecodeSetting(h.stored());
    QCOMPARE(UpdateReminder::dateFromText(text), startDay);

    h.clock.day = startDay.addDays(14);
    h.run();
    QCOMPARE(h.messages.shown.size(), 0);
    // Day 14 neither asks nor writes, so the only write is the one from the first run.
    QCOMPARE(h.settings.writes, 1);

    h.clock.day = startDay.addDays(15);
    h.messages.answerYes = false;
    h.run();
    QCOMPARE(h.messages.shown.size(), 1);
    // A No answer on day 15 still stores that day.
    QCOMPARE(UpdateReminder::dateFromText(SettingsCodec::DecodeSetting(h.stored())), startDay.addDays(15));
}

void TestUpdateReminder::dateFromTextRejectsOtherForms_data()
{
    QTest::addColumn<QString>("text");

    // dateFromText accepts only the exact ISO form in ASCII digits. Each row breaks that form in
    // one way and must give an invalid QDate.
    QTest::newRow("empty") << QString();
    QTest::newRow("two-digit year") << QStringLiteral("26-12-12");
    QTest::newRow("trailing text") << QStringLiteral("2026-12-12x");
    QTest::newRow("with a time") << QStringLiteral("2026-12-12T10:00:00");
    QTest::newRow("leading space") << QStringLiteral(" 2026-12-12");
    QTest::newRow("slashes") << QStringLiteral("2026/12/12");
    QTest::newRow("month 13") << QStringLiteral("2026-13-01");
    QTest::newRow("Arabic-Indic digits") << QStringLiteral(u"\u0662\u0660\u0662\u0666-\u0661\u0662-\u0661\u0662");
}

void TestUpdateReminder::dateFromTextRejectsOtherForms()
{
    QFETCH(QString, text);
    QVERIFY(!UpdateReminder::dateFromText(text).isValid());
}

void TestUpdateReminder::realStoreAcrossRuns()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file lies in a temporary folder, so the three checks below share one file and touch no
    // real settings.
    QSettingsStore settings(dir.filePath(QStringLiteral(KELVARO_EXECUTABLE ".conf")));
    FixedClock clock;
    ScriptedMessageBoxes messages;
    RecordingUrlOpener opener;
    PageLauncher pages(opener);
    UpdateReminder reminder(settings, clock, messages, pages);

    clock.day = startDay;
    // The start day writes the date, day 14 is still short of the gap, and day 15 asks. The
    // scripted boxes answer Yes unless told otherwise, so the page opens.
    reminder.CheckUpdateReminder();
    clock.day = startDay.addDays(14);
    reminder.CheckUpdateReminder();
    QCOMPARE(messages.shown.size(), 0);

    clock.day = startDay.addDays(15);
    reminder.CheckUpdateReminder();
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(opener.opened, QStringList{downloadPage()});
    // Read back through the real file under the scrambled key, the value holds day 15, the day of
    // the answer.
    QCOMPARE(settings.read(QStringLiteral("Settings"), SettingsCodec::EncodeSetting(QStringLiteral("Duration"))),
             scrambledDate(startDay.addDays(15)));
}

void TestUpdateReminder::realStoreWithDamagedFileAsksNothing_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("fileKept");

    // fileKept means the reminder must leave the damaged file byte for byte as it was. No such
    // claim is made for binary garbage.
    QTest::newRow("value cut off inside its last character") << QStringLiteral("cut") << true;
    QTest::newRow("value that reads as a list") << QStringLiteral("list") << true;
    QTest::newRow("whole file binary garbage") << QStringLiteral("binary") << false;
}

void TestUpdateReminder::realStoreWithDamagedFileAsksNothing()
{
    QFETCH(QString, damage);
    QFETCH(bool, fileKept);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral(KELVARO_EXECUTABLE ".conf"));
    QSettingsStore settings(path);
    // Due for a question if the value were intact.
    QVERIFY(
        settings.write(UpdateReminder::section(), UpdateReminder::storedKey(), scrambledDate(startDay.addDays(-30))));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray content = file.readAll();
    file.close();
    // The last line must end in a line break for the cuts below to land inside the stored value.
    QVERIFY(content.endsWith('\n'));
    // QSettings ends its lines with CR LF on Windows.
    const QByteArray lineEnd = content.endsWith("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    // Scrambled date codes lie in 130 to 142 (dash 45 plus 85, digits 48 to 57 plus 85), each two
    // bytes in UTF-8. Cutting one byte leaves the value ending inside a character.
    if (damage == u"cut") {
        content.chop(lineEnd.size() + 1); // the line end and the last byte of a two-byte character
    } else if (damage == u"list") {
        content.chop(lineEnd.size());
        // Appending ", x" makes QSettings read the value as a list, which the store reports as a
        // failed read.
        content += ", x" + lineEnd;
    } else {
        // Replaces the whole file. The explicit length keeps the embedded zero byte.
        content = QByteArray("\x00\xff\x13\x88[Settings\n\x01=\x02\xc3", 14);
    }
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
    file.close();

    FixedClock clock;
    clock.day = startDay;
    ScriptedMessageBoxes messages;
    RecordingUrlOpener opener;
    PageLauncher pages(opener);
    UpdateReminder(settings, clock, messages, pages).CheckUpdateReminder();

    // A due date was stored, yet no box shows: a damaged value never leads to a question.
    QCOMPARE(messages.shown.size(), 0);
    QVERIFY(opener.opened.isEmpty());
    if (fileKept) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
}

void TestUpdateReminder::realStoreThatCannotBeWrittenEndsQuietly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An empty plain file named config stands where the settings folder would have to be made.
    QFile blocker(dir.filePath(QStringLiteral("config")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The settings folder cannot be made: a file has its name.
    QSettingsStore settings(dir.filePath(QStringLiteral("config/" KELVARO_EXECUTABLE ".conf")));
    FixedClock clock;
    clock.day = startDay;
    ScriptedMessageBoxes messages;
    RecordingUrlOpener opener;
    PageLauncher pages(opener);
    UpdateReminder reminder(settings, clock, messages, pages);

    for (int run = 0; run < 3; ++run) {
        // Runs on days 0, 20 and 40. The write on each run fails, so each run finds nothing stored
        // and asks nothing.
        clock.day = startDay.addDays(20 * run);
        reminder.CheckUpdateReminder();
    }
    QCOMPARE(messages.shown.size(), 0);
    QVERIFY(opener.opened.isEmpty());
    // An absent value reads as an empty text, not a failure, even though the file could never be
    // made.
    QCOMPARE(settings.read(UpdateReminder::section(), UpdateReminder::storedKey()), QString());
}

QTEST_GUILESS_MAIN(TestUpdateReminder)
#include "tst_updatereminder.moc"
