#pragma once

#include "web/ReferralFields.h"

#include <QString>

class UrlOpener;

// The refer-a-friend form's logic: the checks, in their fixed order and with
// their fixed messages, and the address that hands the five texts to the
// maker's site. The exit screen owns the boxes, calls submit() and shows
// the message it gets back; this class shows nothing itself.
class TellAFriend
{
public:
    // The longest text each box takes, in UTF-16 units as text boxes count
    // (a letter beyond the Basic Multilingual Plane counts twice). No real
    // entry comes near them, and with every box full of the costliest
    // characters the address stays far below the longest single argument
    // a browser can be started with (128 KiB on Linux).
    static constexpr int nameMaxLength = 100;
    static constexpr int emailMaxLength = 254; // the longest address mail servers must take
    static constexpr int messageMaxLength = 1000;

    explicit TellAFriend(UrlOpener &opener);

    // What the boxes show while the user has put nothing in them; a box
    // still showing its prompt counts as empty.
    static const ReferralFields &prompts();

    // The submit button: keeps the trimmed box texts, checks the two
    // addresses, then SubmitReferral(). Box texts in taf1..taf5 order.
    // Returns the failed check's message, or empty text when it was sent.
    QString submit(const ReferralFields &boxTexts);

    // Checks the kept texts and, when they pass, builds and opens the
    // address. Returns the failed check's message, or empty text.
    QString SubmitReferral();
    void OpenReferralUrl();

    // The texts kept by the last submit(), and the last address built.
    const ReferralFields &fields() const { return m_fields; }
    void setFields(const ReferralFields &fields) { m_fields = fields; }
    const QString &ReferralUrl() const { return m_referralUrl; }

    // Removes leading and trailing spaces (code 32) only; tabs and line
    // breaks stay.
    static QString trimSpaces(const QString &text);
    static ReferralFields trimSpaces(const ReferralFields &fields);

    // The submit button's address checks on trimmed texts: the message to
    // show, or empty text when both addresses pass.
    static QString emailProblem(const QString &referrerEmail, const QString &friendEmail);
    // SubmitReferral's checks: the message to show, or empty text.
    static QString referralProblem(const ReferralFields &fields);
    // The address for these texts; each value is percent-encoded as UTF-8,
    // so the site's query decoder gets back exactly these texts.
    static QString referralAddress(const ReferralFields &fields);

private:
    UrlOpener &m_opener;
    ReferralFields m_fields;
    QString m_referralUrl;
};
