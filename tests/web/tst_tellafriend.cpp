/*
 * Qt Test cases for TellAFriend, covering how it trims texts, which check fails first and with
 * what message, and the address it builds for a referral. Most tests build a TellAFriend over a
 * RecordingUrlOpener, hand it a ReferralFields, then compare the returned message, the fields the
 * form kept, and the addresses recorded in opener.opened. Each sent address is read back with
 * readLikeServer, which splits and decodes the query as the server would, so every field must come
 * back exactly as it went in. Each data-driven slot is paired with a _data function that adds its
 * rows, which the slot then reads with QFETCH.
 */
#include "RecordingUrlOpener.h"

#include "web/SiteAddress.h"
#include "web/TellAFriend.h"
#include "ProgramIdentity.h"

#include <QTest>
#include <QUrl>

// Registers ReferralFields with the meta-type system, so it can be a QTest::addColumn type and be
// read back with QFETCH.
Q_DECLARE_METATYPE(ReferralFields)

namespace {

// Ends in CRLF, which trimSpaces keeps, so this text never equals the bare prompt: submit lets it
// through, while " Your Message " trims to the prompt and is refused.
const QString hiddenMessage = QStringLiteral("Your Message\r\n"); // the unseen box's load-time text

// Argument order follows the aggregate order of ReferralFields: ReferrerName, ReferrerEmail,
// ReferralMessage, FriendName, FriendEmail.
ReferralFields fields(const QString &name, const QString &email, const QString &message, const QString &friendName,
                      const QString &friendEmail)
{
    return {name, email, message, friendName, friendEmail};
}

// A form filled in properly, apart from the hidden message box.
ReferralFields goodBoxes()
{
    return fields(QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"), hiddenMessage, QStringLiteral("Bob"),
                  QStringLiteral("bob@example.org"));
}

// Takes f by value, sets one member through the pointer-to-member and returns the copy, so nested
// calls such as with(with(good, email, x), friendEmail, y) change several fields and leave good
// untouched.
ReferralFields with(ReferralFields f, QString ReferralFields::*field, const QString &value)
{
    f.*field = value;
    return f;
}

// The address as a PHP page would read its query: split on '&', then on the
// first '=', then percent-decode as UTF-8. A raw '+' would turn into a space
// there and a raw '#' would never reach the server, so neither may appear.
struct ServerView
{
    QString script;                       // the address up to the '?'
    QList<QPair<QString, QString>> query; // in order
    QString problem;                      // why the address is not clean

    // Keeps order and duplicates, so comparing against expectedKeys catches a missing, extra or
    // reordered key.
    QStringList keys() const
    {
        QStringList result;
        for (const auto &pair : query)
            result << pair.first;
        return result;
    }
    // Returns the first value for key, or an empty string when the key is absent.
    QString value(const QString &key) const
    {
        for (const auto &pair : query) {
            if (pair.first == key)
                return pair.second;
        }
        return {};
    }
};

// Stops at the first space, control or non-ASCII character, '+' or '#' and records it as the
// problem, leaving script and query empty; so every non-ASCII letter must reach it
// percent-encoded.
ServerView readLikeServer(const QString &address)
{
    ServerView view;
    for (const QChar ch : address) {
        const char16_t c = ch.unicode();
        if (c <= 0x20 || c >= 0x7f || c == u'+' || c == u'#') {
            view.problem = QStringLiteral("raw character U+%1 in the address").arg(int(c), 4, 16, QLatin1Char('0'));
            return view;
        }
    }
    const qsizetype mark = address.indexOf(u'?');
    view.script = address.left(mark);
    for (const QString &part : address.mid(mark + 1).split(u'&')) {
        const qsizetype equals = part.indexOf(u'=');
        // toLatin1 loses nothing here because the loop has already confirmed the address is
        // printable ASCII; fromPercentEncoding then decodes the bytes as UTF-8.
        view.query.append({QUrl::fromPercentEncoding(part.left(equals).toLatin1()),
                           QUrl::fromPercentEncoding(part.mid(equals + 1).toLatin1())});
    }
    return view;
}

// The only keys a sent address may carry, in this order; a field holding "&taf2=x" that went out
// unescaped would add a key and fail the comparison.
const QStringList expectedKeys = {QStringLiteral("page"), QStringLiteral("taf1"), QStringLiteral("taf2"),
                                  QStringLiteral("taf3"), QStringLiteral("taf4"), QStringLiteral("taf5"),
                                  QStringLiteral("taf6")};

} // namespace

class TestTellAFriend : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trimSpaces_data();
    void trimSpaces();
    void submit_data();
    void submit();
    void referralChecks_data();
    void referralChecks();
    void addressForPlainForm();
    void submittingAgainSendsSameRequestAgain();
    void veryLongFieldsMakeOneRequest();
    void fullBoxesStayFarBelowOneArgument_data();
    void fullBoxesStayFarBelowOneArgument();

private:
    // Not a slot, so QTest never runs it alone; a failing check returns from checkSent only, which
    // is why every caller calls it last.
    void checkSent(const QString &address, const ReferralFields &expected);
};

// Only U+0020 is removed, and only at the ends; tabs, CR/LF, no-break and ideographic spaces
// survive.
void TestTellAFriend::trimSpaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("only spaces") << QStringLiteral("    ") << QString();
    QTest::newRow("spaces both sides, inner spaces kept")
        << QStringLiteral("  Ann  Lee ") << QStringLiteral("Ann  Lee");
    QTest::newRow("tabs stay") << QStringLiteral("\tAnn\t") << QStringLiteral("\tAnn\t");
    QTest::newRow("line breaks stay, spaces around them go")
        << QStringLiteral(" \r\nAnn\r\n ") << QStringLiteral("\r\nAnn\r\n");
    QTest::newRow("no-break space stays") << QStringLiteral(u"\u00a0Ann\u00a0") << QStringLiteral(u"\u00a0Ann\u00a0");
    QTest::newRow("ideographic space stays")
        << QStringLiteral(u"\u3000\u674e\u96f7 ") << QStringLiteral(u"\u3000\u674e\u96f7");
}

void TestTellAFriend::trimSpaces()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(TellAFriend::trimSpaces(text), trimmed);
}

void TestTellAFriend::submit_data()
{
    QTest::addColumn<ReferralFields>("boxes");
    QTest::addColumn<QString>("message");     // empty: the request goes out
    QTest::addColumn<ReferralFields>("kept"); // the trimmed texts, sent when valid

    const ReferralFields good = goodBoxes();
    const auto name = &ReferralFields::ReferrerName;
    const auto email = &ReferralFields::ReferrerEmail;
    const auto text = &ReferralFields::ReferralMessage;
    const auto friendName = &ReferralFields::FriendName;
    const auto friendEmail = &ReferralFields::FriendEmail;
    // The message expected when the two addresses are equal.
    const QString distinct = QStringLiteral("Please Enter Distinct Email Addresses");
    // The message expected when an address lacks an '@' or a '.'.
    const QString proper = QStringLiteral("Please Enter Proper Email Address");

    // Two empty addresses are equal, so the distinct check speaks first, before any shape check.
    const ReferralFields bothEmpty = with(with(good, email, QString()), friendEmail, QString());
    QTest::newRow("both addresses empty are equal") << bothEmpty << distinct << bothEmpty;

    const ReferralFields prompts = with(with(good, email, QStringLiteral("Your Email Address")), friendEmail,
                                        QStringLiteral("Friend's Email Address"));
    // The two prompts differ, so they pass the distinct check and then fail for having no '@'.
    QTest::newRow("both addresses still prompts") << prompts << proper << prompts;

    QTest::newRow("same address, once padded with spaces")
        << with(good, friendEmail, QStringLiteral("  ann@example.com ")) << distinct
        << with(good, friendEmail, QStringLiteral("ann@example.com"));

    const ReferralFields caseOnly = with(good, friendEmail, QStringLiteral("Ann@Example.com"));
    // The comparison is case-sensitive, so these two count as different addresses.
    QTest::newRow("addresses differing only in case are distinct") << caseOnly << QString() << caseOnly;

    const ReferralFields dotFirst = with(good, email, QStringLiteral("ann.lee@localhost"));
    // The dot may come anywhere, even before the '@'; the address only needs to contain both.
    QTest::newRow("only dot before the at sign passes") << dotFirst << QString() << dotFirst;

    const ReferralFields noAt = with(good, email, QStringLiteral("ann.example.com"));
    QTest::newRow("own address without an at sign") << noAt << proper << noAt;

    const ReferralFields noDot = with(good, friendEmail, QStringLiteral("bob@localhost"));
    QTest::newRow("friend's address without a dot") << noDot << proper << noDot;

    const ReferralFields namePrompt = with(good, name, QStringLiteral("Your Name"));
    QTest::newRow("name still the prompt") << namePrompt << QStringLiteral("Please Enter Your Name") << namePrompt;

    // Three spaces trim to empty; the form keeps the empty name even though it refuses it.
    QTest::newRow("name only spaces") << with(good, name, QStringLiteral("   "))
                                      << QStringLiteral("Please Enter Your Name") << with(good, name, QString());

    // The name is still its prompt, yet the equal addresses are reported, showing that the address
    // checks run first.
    const ReferralFields promptsEverywhere = with(with(namePrompt, email, QStringLiteral("same@example.com")),
                                                  friendEmail, QStringLiteral("same@example.com"));
    QTest::newRow("address checks come before the name check") << promptsEverywhere << distinct << promptsEverywhere;

    const ReferralFields noMessage = with(good, text, QString());
    QTest::newRow("message box emptied") << noMessage << QStringLiteral("Please Enter Your Message") << noMessage;

    QTest::newRow("message box holding the bare prompt, padded")
        << with(good, text, QStringLiteral(" Your Message ")) << QStringLiteral("Please Enter Your Message")
        << with(good, text, QStringLiteral("Your Message"));

    const ReferralFields friendPrompt = with(good, friendName, QStringLiteral("Friend's Name"));
    QTest::newRow("friend's name still the prompt")
        << friendPrompt << QStringLiteral("Please Enter Your Friend's Name") << friendPrompt;

    // With both names missing, the own name is reported.
    const ReferralFields twoMissing = with(friendPrompt, name, QString());
    QTest::newRow("name checked before friend's name")
        << twoMissing << QStringLiteral("Please Enter Your Name") << twoMissing;

    QTest::newRow("hidden message box never touched") << good << QString() << good;

    QTest::newRow("padded names lose outer spaces, keep inner ones")
        << with(with(good, name, QStringLiteral("   Ann  Lee  ")), friendName, QStringLiteral(" Bob ")) << QString()
        << with(with(good, name, QStringLiteral("Ann  Lee")), friendName, QStringLiteral("Bob"));

    // The '&' and '=' must be escaped, so the server sees the whole text as taf1 and no second
    // taf2.
    const ReferralFields ampersand = with(good, name, QStringLiteral("Tom & Jerry&taf2=x"));
    QTest::newRow("ampersand and a fake key") << ampersand << QString() << ampersand;

    const ReferralFields equals = with(good, friendName, QStringLiteral("a=b==c"));
    QTest::newRow("equals signs") << equals << QString() << equals;

    const ReferralFields hash = with(good, name, QStringLiteral("Room #4"));
    QTest::newRow("hash that would cut the address short") << hash << QString() << hash;

    // '+' must go out as %2B; sent raw, the server would decode it to a space.
    const ReferralFields plus = with(with(good, email, QStringLiteral("ann+kelvaro@example.com")), text,
                                     QStringLiteral("1+1 = 2"));
    QTest::newRow("plus signs a server would read as spaces") << plus << QString() << plus;

    const ReferralFields lineBreaks = with(good, text, QStringLiteral("Hello Bob,\r\nhave a look.\r\nAnn"));
    QTest::newRow("line breaks inside the message") << lineBreaks << QString() << lineBreaks;

    const ReferralFields tab = with(good, friendName, QStringLiteral("\tBob\t"));
    QTest::newRow("tabs stay in a name") << tab << QString() << tab;

    const ReferralFields letters = with(with(good, name, QStringLiteral(u"Zo\u00eb")), friendName,
                                        QStringLiteral(u"\u674e\u96f7"));
    QTest::newRow("letters outside ASCII") << letters << QString() << letters;

    // A surrogate pair in UTF-16 that must be encoded as one four-byte UTF-8 sequence.
    const ReferralFields outsideBmp = with(good, text, QStringLiteral(u"\U0001F004 luck"));
    QTest::newRow("character outside the BMP") << outsideBmp << QString() << outsideBmp;

    // The literal "%25" must itself be escaped, so the server decodes it back to "%25" and not to
    // "%".
    const ReferralFields escapes = with(good, name, QStringLiteral("100%25 sure? a/b;c"));
    QTest::newRow("percent, question mark, slash, semicolon") << escapes << QString() << escapes;
}

void TestTellAFriend::submit()
{
    QFETCH(ReferralFields, boxes);
    QFETCH(QString, message);
    QFETCH(ReferralFields, kept);

    RecordingUrlOpener opener;
    TellAFriend form(opener);
    // submit returns the first failing check's message, or an empty string when the request went
    // out.
    const QString problem = form.submit(boxes);

    // The form keeps the trimmed texts whether or not the checks pass.
    QVERIFY(form.fields() == kept);
    QCOMPARE(problem, message);
    if (!message.isEmpty()) {
        QVERIFY(opener.opened.isEmpty());
        return;
    }
    QCOMPARE(opener.opened.size(), 1);
    // The form keeps the last address it built, and that is the one handed to the opener.
    QCOMPARE(opener.opened.first(), form.ReferralUrl());
    checkSent(opener.opened.first(), kept);
}

void TestTellAFriend::checkSent(const QString &address, const ReferralFields &expected)
{
    const ServerView view = readLikeServer(address);
    QVERIFY2(view.problem.isEmpty(), qPrintable(view.problem));
    // The site folder is joined by string-literal concatenation, so KELVARO_SITE_FOLDER must
    // expand to a string literal.
    QCOMPARE(view.script, SiteAddress::SiteBase() + QStringLiteral("/" KELVARO_SITE_FOLDER "/ssd.php"));
    QCOMPARE(view.keys(), expectedKeys);
    QCOMPARE(view.value(QStringLiteral("page")), QStringLiteral("zelor-refer-a-friend"));
    QCOMPARE(view.value(QStringLiteral("taf1")), expected.ReferrerName);
    QCOMPARE(view.value(QStringLiteral("taf2")), expected.ReferrerEmail);
    QCOMPARE(view.value(QStringLiteral("taf3")), expected.ReferralMessage);
    QCOMPARE(view.value(QStringLiteral("taf4")), expected.FriendName);
    QCOMPARE(view.value(QStringLiteral("taf5")), expected.FriendEmail);
    QCOMPARE(view.value(QStringLiteral("taf6")), SiteAddress::productFolder());
}

void TestTellAFriend::referralChecks_data()
{
    // The checks of the request itself, reached directly: through the
    // submit button the two address checks would always stop a prompt
    // (it has no "@") before these.
    QTest::addColumn<ReferralFields>("kept");
    QTest::addColumn<QString>("message");

    // Unlike goodBoxes, the message here is plain text, not the hidden box's text.
    const ReferralFields good = fields(QStringLiteral("Ann"), QStringLiteral("ann@example.com"), QStringLiteral("Hi"),
                                       QStringLiteral("Bob"), QStringLiteral("bob@example.org"));
    const QString yourEmail = QStringLiteral("Please Enter Your Email");
    const QString friendsEmail = QStringLiteral("Please Enter Your Friend's Email");

    QTest::newRow("all present") << good << QString();
    QTest::newRow("name empty") << with(good, &ReferralFields::ReferrerName, QString())
                                << QStringLiteral("Please Enter Your Name");
    QTest::newRow("name prompt with spaces")
        << with(good, &ReferralFields::ReferrerName, QStringLiteral(" Your Name  "))
        << QStringLiteral("Please Enter Your Name");
    // The prompt comparison is case-sensitive, so "your name" counts as a real name.
    QTest::newRow("name prompt in other case counts as a name")
        << with(good, &ReferralFields::ReferrerName, QStringLiteral("your name")) << QString();
    QTest::newRow("own address empty") << with(good, &ReferralFields::ReferrerEmail, QString()) << yourEmail;
    QTest::newRow("own address prompt") << with(good, &ReferralFields::ReferrerEmail,
                                                QStringLiteral("Your Email Address"))
                                        << yourEmail;
    QTest::newRow("message only spaces") << with(good, &ReferralFields::ReferralMessage, QStringLiteral("  "))
                                         << QStringLiteral("Please Enter Your Message");
    // The trailing CRLF keeps this from matching the prompt, so it counts as a message.
    QTest::newRow("message prompt followed by a line break is a message")
        << with(good, &ReferralFields::ReferralMessage, hiddenMessage) << QString();
    QTest::newRow("friend's name prompt") << with(good, &ReferralFields::FriendName, QStringLiteral("Friend's Name"))
                                          << QStringLiteral("Please Enter Your Friend's Name");
    QTest::newRow("friend's address empty") << with(good, &ReferralFields::FriendEmail, QString()) << friendsEmail;
    QTest::newRow("friend's address prompt")
        << with(good, &ReferralFields::FriendEmail, QStringLiteral("Friend's Email Address")) << friendsEmail;
    // Checks run in the order name, own address, message, friend's name, friend's address; these
    // last rows pin that order.
    QTest::newRow("everything missing: the name is named first")
        << fields(QString(), QString(), QString(), QString(), QString()) << QStringLiteral("Please Enter Your Name");
    QTest::newRow("own address before message and friend")
        << fields(QStringLiteral("Ann"), QString(), QString(), QString(), QString()) << yourEmail;
    QTest::newRow("friend's name before friend's address")
        << with(with(good, &ReferralFields::FriendName, QString()), &ReferralFields::FriendEmail, QString())
        << QStringLiteral("Please Enter Your Friend's Name");
}

void TestTellAFriend::referralChecks()
{
    QFETCH(ReferralFields, kept);
    QFETCH(QString, message);

    RecordingUrlOpener opener;
    TellAFriend form(opener);
    // setFields followed by SubmitReferral skips the distinct and shape checks that submit runs
    // first.
    form.setFields(kept);
    QCOMPARE(form.SubmitReferral(), message);

    if (message.isEmpty()) {
        QCOMPARE(opener.opened.size(), 1);
        return;
    }
    QVERIFY(opener.opened.isEmpty());
    // A failing check on a fresh form leaves no address built.
    QVERIFY(form.ReferralUrl().isEmpty());
}

void TestTellAFriend::addressForPlainForm()
{
    // The whole address once, spelled out, for a form an ordinary person
    // fills in: unreserved characters stay readable, the rest is escaped.
    QString folder = SiteAddress::productFolder();
    // Only ':' and '/' are replaced here, so the expected text matches only while productFolder
    // holds no other character that needs escaping.
    folder.replace(u':', QStringLiteral("%3A")).replace(u'/', QStringLiteral("%2F"));
    // Spaces become %20, never '+'; '@' becomes %40, and the hidden box's CRLF becomes %0D%0A.
    QCOMPARE(TellAFriend::referralAddress(goodBoxes()),
             SiteAddress::SiteBase()
                 + QStringLiteral("/" KELVARO_SITE_FOLDER "/ssd.php?page=zelor-refer-a-friend"
                                  "&taf1=Ann%20Lee&taf2=ann%40example.com&taf3=Your%20Message%0D%0A"
                                  "&taf4=Bob&taf5=bob%40example.org&taf6=")
                 + folder);
}

// A repeated press is not suppressed: each valid submit sends the same address again.
void TestTellAFriend::submittingAgainSendsSameRequestAgain()
{
    RecordingUrlOpener opener;
    TellAFriend form(opener);
    QCOMPARE(form.submit(goodBoxes()), QString());
    QCOMPARE(form.submit(goodBoxes()), QString());

    QCOMPARE(opener.opened.size(), 2);
    QCOMPARE(opener.opened.at(0), opener.opened.at(1));

    // A later failing press keeps its own texts but sends nothing.
    QCOMPARE(form.submit(with(goodBoxes(), &ReferralFields::ReferrerName, QString())),
             QStringLiteral("Please Enter Your Name"));
    // A failing press sends nothing, yet the emptied name replaces the stored one.
    QCOMPARE(opener.opened.size(), 2);
    QCOMPARE(form.fields().ReferrerName, QString());
}

// Each chunk is 14 characters, with letters and marks that need escaping. The loop appends until
// the text reaches 50000, which takes 3572 chunks, or 50008 characters. The text starts with a
// letter and ends in CRLF, so trimming changes nothing, and boxes itself is the expected result.
void TestTellAFriend::veryLongFieldsMakeOneRequest()
{
    // Tens of thousands of characters pasted into the boxes.
    const QString chunk = QStringLiteral(u"Zo\u00eb & \u674e\u96f7 #+=\r\n");
    QString longText;
    while (longText.size() < 50000)
        longText += chunk;
    ReferralFields boxes = goodBoxes();
    boxes.ReferrerName = longText;
    boxes.ReferralMessage = longText;
    boxes.FriendName = longText;

    RecordingUrlOpener opener;
    TellAFriend form(opener);
    // Fifty thousand characters in three boxes still pass submit and go out as a single request.
    QCOMPARE(form.submit(boxes), QString());
    QCOMPARE(opener.opened.size(), 1);
    checkSent(opener.opened.first(), boxes);
}

void TestTellAFriend::fullBoxesStayFarBelowOneArgument_data()
{
    QTest::addColumn<QString>("letter");
    // False: as many letters as the box takes. True: one letter for every
    // unit of the limit, twice what a box takes of a two-unit letter.
    QTest::addColumn<bool>("letterPerUnit");

    // Nine characters per box unit once escaped: the costliest there is.
    QTest::newRow("three-byte letters filling every box") << QStringLiteral(u"\u674e") << false;
    // This letter is two UTF-16 units, so filling a box with it uses limit / 2 letters.
    QTest::newRow("four-byte letters filling every box") << QStringLiteral(u"\U00020BB7") << false;
    QTest::newRow("marks that need escaping filling every box") << QStringLiteral("&") << false;
    // Here fill uses limit letters, each two units, so each box holds twice its limit.
    QTest::newRow("a four-byte letter for every unit of every limit") << QStringLiteral(u"\U00020BB7") << true;
}

void TestTellAFriend::fullBoxesStayFarBelowOneArgument()
{
    QFETCH(QString, letter);
    QFETCH(bool, letterPerUnit);
    // For example, with a limit of 100 and a two-unit letter, this gives 50 letters when
    // letterPerUnit is false and 100 when it is true.
    const auto fill = [&](int limit) { return letter.repeated(letterPerUnit ? limit : limit / letter.size()); };
    const ReferralFields full{fill(TellAFriend::nameMaxLength), fill(TellAFriend::emailMaxLength),
                              fill(TellAFriend::messageMaxLength), fill(TellAFriend::nameMaxLength),
                              fill(TellAFriend::emailMaxLength)};

    // Built through the static function, with no form or opener, so the box limits are not applied
    // to the text.
    const QString address = TellAFriend::referralAddress(full);
    // Prints the length, so it can be compared with the 32 KiB bound in the test log.
    qInfo("address of %lld characters", qlonglong(address.size()));
    // Linux takes at most 128 KiB in one argument, and the browser gets
    // the address as one; a quarter of that leaves room for any opener.
    QVERIFY2(address.size() <= 32 * 1024, qPrintable(QString::number(address.size())));
    checkSent(address, full);
}

// Runs the tests without creating a QApplication; the moc include compiles the Q_OBJECT class,
// which is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestTellAFriend)
#include "tst_tellafriend.moc"
