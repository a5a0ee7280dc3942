#pragma once

#include "web/UrlOpener.h"

// Opens addresses in the desktop's default browser.
class DesktopUrlOpener final : public UrlOpener
{
public:
    void open(const QString &address) override;
};
