#pragma once

#include <QString>

// The maker's web site: scheme and host, fixed when the program is built.
namespace SiteAddress {

QString SiteBase();

// SiteBase + "/<product folder>/": the product's own folder on the site,
// which its pages and the referral script live in.
QString productFolder();

// The site's address as people read it in a text ("www.example.com").
QString displayAddress();

} // namespace SiteAddress
