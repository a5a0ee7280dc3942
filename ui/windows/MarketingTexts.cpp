#include "ui/windows/MarketingTexts.h"

#include "web/SiteAddress.h"

namespace MarketingTexts {

QString forumInvitation()
{
    return u"The most popular online discussion board on the occult and the best resource "
           u"on it. Visit it now: "
        + SiteAddress::displayAddress();
}

QString fullBrandOffer()
{
    return QStringLiteral("Home Business Opportunity. Start your own Internet business and make money online. "
                          "Get this software fully branded for your website. Click here for more details.");
}

QString coBrandOffer()
{
    // Shown as written, the two double blanks and the missing one before
    // "Click" included; the ampersand is a single one on screen.
    return QStringLiteral("Co-brand this software for your site.  Increase loyalty and traffic to your site. "
                          "Put your site's name &  link here. See \"Help\" for details.Click Here for more "
                          "info on co-branding.");
}

} // namespace MarketingTexts
