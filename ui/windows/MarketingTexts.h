#pragma once

#include <QString>

// The clickable marketing texts shared by the windows.
namespace MarketingTexts {

QString forumInvitation();
QString fullBrandOffer();
QString coBrandOffer();

} // namespace MarketingTexts
