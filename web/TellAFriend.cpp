/*
 * Checks and sends a refer-a-friend form. submit() stores the space-trimmed box texts in m_fields
 * and checks the two addresses. SubmitReferral() then checks each field for blankness or a
 * leftover prompt, stores the percent-encoded query address in m_referralUrl and hands it to the
 * UrlOpener. The first failed check's message is returned and nothing is opened. Because the
 * address checks come first, two empty email boxes are equal and get "Please Enter Distinct Email
 * Addresses", not "Please Enter Your Email".
 */
#include "web/TellAFriend.h"

#include "web/ReferralText.h"
#include "web/SiteAddress.h"
#include "web/UrlOpener.h"

#include <QUrl>

#include <algorithm>

namespace {

// The prompt comparison is exact and case-sensitive, so a prompt typed in another case counts as
// an entry.
bool missing(const QString &trimmedText, const QString &prompt)
{
    return ReferralText::looksBlank(trimmedText) || trimmedText == prompt;
}

// For example "x.y@z" passes and "name@host" fails.
bool looksProper(const QString &email)
{
    // Only the presence of both marks counts, not their order.
    return email.contains(u'@') && email.contains(u'.');
}

// Everything but RFC 3986's unreserved characters is escaped; '+' too, which
// a PHP query decoder would otherwise turn into a space.
QString encoded(const QString &value)
{
    // Values are encoded as UTF-8 bytes: "é" becomes "%C3%A9" and a space "%20".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

const ReferralFields &TellAFriend::prompts()
{
    // A function-local static, built once on the first call.
    static const ReferralFields texts{QStringLiteral("Your Name"), QStringLiteral("Your Email Address"),
                                      QStringLiteral("Your Message"), QStringLiteral("Friend's Name"),
                                      QStringLiteral("Friend's Email Address")};
    return texts;
}

TellAFriend::TellAFriend(UrlOpener &opener)
    : m_opener(opener)
{
}

QString TellAFriend::trimSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only code 32 goes: "  a\t " gives "a\t", and a text of nothing but spaces gives empty text.
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

ReferralFields TellAFriend::trimSpaces(const ReferralFields &fields)
{
    return {trimSpaces(fields.ReferrerName), trimSpaces(fields.ReferrerEmail), trimSpaces(fields.ReferralMessage),
            trimSpaces(fields.FriendName), trimSpaces(fields.FriendEmail)};
}

QString TellAFriend::emailProblem(const QString &referrerEmail, const QString &friendEmail)
{
    // Both boxes showing their prompts are not equal; they fail the next check instead, since
    // neither prompt holds '@'.
    if (referrerEmail == friendEmail)
        return QStringLiteral("Please Enter Distinct Email Addresses");
    if (!looksProper(referrerEmail) || !looksProper(friendEmail))
        return QStringLiteral("Please Enter Proper Email Address");
    return {};
}

QString TellAFriend::referralProblem(const ReferralFields &fields)
{
    const ReferralFields &prompt = prompts();
    // Each field is trimmed again here, so texts put in through setFields are judged the same way
    // as those stored by submit().
    if (missing(trimSpaces(fields.ReferrerName), prompt.ReferrerName))
        return QStringLiteral("Please Enter Your Name");
    if (missing(trimSpaces(fields.ReferrerEmail), prompt.ReferrerEmail))
        return QStringLiteral("Please Enter Your Email");
    if (missing(trimSpaces(fields.ReferralMessage), prompt.ReferralMessage))
        return QStringLiteral("Please Enter Your Message");
    if (missing(trimSpaces(fields.FriendName), prompt.FriendName))
        return QStringLiteral("Please Enter Your Friend's Name");
    if (missing(trimSpaces(fields.FriendEmail), prompt.FriendEmail))
        return QStringLiteral("Please Enter Your Friend's Email");
    return {};
}

// taf6 carries the product folder itself, encoded so that its colon and slashes stay inside the
// value.
QString TellAFriend::referralAddress(const ReferralFields &fields)
{
    // One field to a line.
    // clang-format off
    return SiteAddress::productFolder() + u"ssd.php?page=zelor-refer-a-friend"
        + u"&taf1=" + encoded(fields.ReferrerName)
        + u"&taf2=" + encoded(fields.ReferrerEmail)
        + u"&taf3=" + encoded(fields.ReferralMessage)
        + u"&taf4=" + encoded(fields.FriendName)
        + u"&taf5=" + encoded(fields.FriendEmail)
        + u"&taf6=" + encoded(SiteAddress::productFolder());
    // clang-format on
}

QString TellAFriend::submit(const ReferralFields &boxTexts)
{
    m_fields = trimSpaces(boxTexts);
    const QString problem = emailProblem(m_fields.ReferrerEmail, m_fields.FriendEmail);
    if (!problem.isEmpty())
        return problem;
    return SubmitReferral();
}

QString TellAFriend::SubmitReferral()
{
    // On failure m_referralUrl keeps the address built by the last successful call.
    const QString problem = referralProblem(m_fields);
    if (!problem.isEmpty())
        return problem;
    m_referralUrl = referralAddress(m_fields);
    OpenReferralUrl();
    return {};
}

void TellAFriend::OpenReferralUrl()
{
    // Opens the last address built, so a call without a new SubmitReferral() sends the previous
    // referral again.
    m_opener.open(m_referralUrl);
}
