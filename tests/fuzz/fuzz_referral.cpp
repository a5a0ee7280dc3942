// Fuzz target: the refer-a-friend checks and the address that carries the
// five texts to the site.
//
// Whatever people type into the boxes, the site's query decoder must get the
// texts back exactly: the query is split on '&', each pair on its first '=',
// and the value percent-decoded as UTF-8. The checks must take any text and
// answer with one of their fixed messages.

#include "web/ReferralFields.h"
#include "web/ReferralText.h"
#include "web/SiteAddress.h"
#include "web/TellAFriend.h"
#include "ProgramIdentity.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.toUtf8().toPercentEncoding(" /@=&+").constData());
    std::abort();
}

// The fuzz input as five box texts. The first byte picks how the rest reads:
// UTF-8 split at byte 0xff (which UTF-8 never uses), or UTF-16 split at the
// unit 0xffff.
ReferralFields fieldsFrom(const uint8_t *data, size_t size)
{
    QStringList parts;
    if (size > 0 && (data[0] & 1)) {
        const size_t count = (size - 1) / 2;
        QString current;
        for (size_t i = 0; i < count; ++i) {
            char16_t unit; // copied: the units need not be aligned
            std::memcpy(&unit, data + 1 + 2 * i, sizeof unit);
            if (unit == 0xffff && parts.size() < 4) {
                parts << current;
                current.clear();
            } else {
                current.append(QChar(unit));
            }
        }
        parts << current;
    } else {
        const QByteArray bytes = size > 0 ? QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1))
                                          : QByteArray();
        for (const QByteArray &part : bytes.split('\xff')) {
            if (parts.size() < 5)
                parts << QString::fromUtf8(part);
            else
                parts.last() += QString::fromUtf8(part);
        }
    }
    while (parts.size() < 5)
        parts << QString();
    return {parts[0], parts[1], parts[2], parts[3], parts[4]};
}

// What can travel as UTF-8: a text with a lone surrogate half (which no
// typed text has, but a UTF-16 buffer can) goes as U+FFFD in its place.
QString sendable(const QString &text)
{
    return QString::fromUtf8(text.toUtf8());
}

bool unreservedOrEscape(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.'
        || c == u'_' || c == u'~' || c == u'%';
}

bool isUpperHex(QChar ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F');
}

void checkAddress(const ReferralFields &fields)
{
    const QString address = TellAFriend::referralAddress(fields);
    const QString start = SiteAddress::SiteBase() + u"/" KELVARO_SITE_FOLDER "/ssd.php?";
    if (!address.startsWith(start))
        fail("address does not go to the referral page", address);

    const QStringList pairs = address.mid(start.size()).split(u'&');
    const QStringList names = {QStringLiteral("page"), QStringLiteral("taf1"), QStringLiteral("taf2"),
                               QStringLiteral("taf3"), QStringLiteral("taf4"), QStringLiteral("taf5"),
                               QStringLiteral("taf6")};
    const QStringList expected = {QStringLiteral("zelor-refer-a-friend"),
                                  sendable(fields.ReferrerName),
                                  sendable(fields.ReferrerEmail),
                                  sendable(fields.ReferralMessage),
                                  sendable(fields.FriendName),
                                  sendable(fields.FriendEmail),
                                  SiteAddress::productFolder()};
    if (pairs.size() != names.size())
        fail("the query does not split into seven pairs", address);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const qsizetype eq = pairs[i].indexOf(u'=');
        if (eq < 0 || pairs[i].left(eq) != names[i])
            fail("pair out of place", pairs[i]);
        const QString raw = pairs[i].mid(eq + 1);
        for (qsizetype k = 0; k < raw.size(); ++k) {
            if (!unreservedOrEscape(raw[k]))
                fail("unescaped character in a value", raw);
            if (raw[k] == u'%' && (k + 2 >= raw.size() || !isUpperHex(raw[k + 1]) || !isUpperHex(raw[k + 2])))
                fail("broken escape in a value", raw);
        }
        const QString value = QUrl::fromPercentEncoding(raw.toLatin1());
        if (value != expected[i])
            fail("value does not decode to its text", pairs[i] + u" -> " + value);
    }
}

void checkTrim(const QString &text)
{
    const QString trimmed = TellAFriend::trimSpaces(text);
    if (trimmed.startsWith(u' ') || trimmed.endsWith(u' '))
        fail("spaces left at an end", text);
    const qsizetype at = text.indexOf(trimmed);
    if (!text.contains(trimmed) || text.left(at).count(u' ') != at
        || text.mid(at + trimmed.size()).count(u' ') != text.size() - at - trimmed.size())
        fail("trimming removed more than spaces at the ends", text);
    if (TellAFriend::trimSpaces(trimmed) != trimmed)
        fail("trimming twice changes the text", text);
}

void checkChecks(const ReferralFields &fields)
{
    static const QStringList emailMessages = {QStringLiteral("Please Enter Distinct Email Addresses"),
                                              QStringLiteral("Please Enter Proper Email Address")};
    const QString email = TellAFriend::emailProblem(fields.ReferrerEmail, fields.FriendEmail);
    if (!email.isEmpty() && !emailMessages.contains(email))
        fail("unknown message", email);
    if (email.isEmpty()
        && (fields.ReferrerEmail == fields.FriendEmail || !fields.ReferrerEmail.contains(u'@')
            || !fields.ReferrerEmail.contains(u'.') || !fields.FriendEmail.contains(u'@')
            || !fields.FriendEmail.contains(u'.')))
        fail("addresses passed that lack a mark or are the same", fields.ReferrerEmail + u" / " + fields.FriendEmail);

    // The checks run in taf1..taf5 order; a text passes when, trimmed, it is
    // neither blank to the eye (nothing but spaces, characters Unicode
    // counts as default-ignorable, and the Braille cell with no dot) nor its
    // box's prompt.
    const auto blankToTheEye = [](const QString &text) {
        for (const char32_t ch : text.toUcs4()) {
            const bool blank = QChar::category(ch) == QChar::Separator_Space || QChar::isSpace(ch)
                || ReferralText::isDefaultIgnorable(ch) || ch == 0x2800;
            if (!blank)
                return false;
        }
        return true;
    };
    static const QStringList prompts = {QStringLiteral("Your Name"), QStringLiteral("Your Email Address"),
                                        QStringLiteral("Your Message"), QStringLiteral("Friend's Name"),
                                        QStringLiteral("Friend's Email Address")};
    static const QStringList messages = {QStringLiteral("Please Enter Your Name"),
                                         QStringLiteral("Please Enter Your Email"),
                                         QStringLiteral("Please Enter Your Message"),
                                         QStringLiteral("Please Enter Your Friend's Name"),
                                         QStringLiteral("Please Enter Your Friend's Email")};
    const QStringList texts = {fields.ReferrerName, fields.ReferrerEmail, fields.ReferralMessage, fields.FriendName,
                               fields.FriendEmail};
    QString firstProblem;
    for (qsizetype i = 0; i < texts.size() && firstProblem.isEmpty(); ++i) {
        const QString t = TellAFriend::trimSpaces(texts[i]);
        if (blankToTheEye(t) || t == prompts[i])
            firstProblem = messages[i];
    }
    const QString problem = TellAFriend::referralProblem(fields);
    if (problem != firstProblem)
        fail("referral check answered", problem + u" instead of " + firstProblem);
    if (TellAFriend::referralProblem(TellAFriend::trimSpaces(fields)) != problem)
        fail("trimmed texts are judged differently", problem);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ReferralFields fields = fieldsFrom(data, size);
    checkAddress(fields);
    checkAddress(TellAFriend::trimSpaces(fields));
    for (const QString &text :
         {fields.ReferrerName, fields.ReferrerEmail, fields.ReferralMessage, fields.FriendName, fields.FriendEmail})
        checkTrim(text);
    checkChecks(fields);
    return 0;
}
