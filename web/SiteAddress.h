#pragma once

#include <QString>

// The maker's web site: scheme and host, fixed when the program is built.
namespace SiteAddress {

QString SiteBase();

// SiteBase + "/zel-free-kelvaro/" : the product's own folder on the site.
QString productFolder();

// The site's address as people read it in a text ("www.example.com").
QString displayAddress();

} // namespace SiteAddress
