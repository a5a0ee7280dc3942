#pragma once

#include <QString>

// The five refer-a-friend texts, in the order they travel (taf1 to taf5).
struct ReferralFields
{
    QString ReferrerName;
    QString ReferrerEmail;
    QString ReferralMessage;
    QString FriendName;
    QString FriendEmail;

    friend bool operator==(const ReferralFields &a, const ReferralFields &b)
    {
        return a.ReferrerName == b.ReferrerName && a.ReferrerEmail == b.ReferrerEmail
            && a.ReferralMessage == b.ReferralMessage && a.FriendName == b.FriendName && a.FriendEmail == b.FriendEmail;
    }
    friend bool operator!=(const ReferralFields &a, const ReferralFields &b) { return !(a == b); }
};
