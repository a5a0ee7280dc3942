#pragma once

#include "web/UrlOpener.h"

#include <QStringList>

// Records the addresses the program would have opened in a browser.
class RecordingUrlOpener final : public UrlOpener
{
public:
    void open(const QString &address) override { opened << address; }
    QStringList opened;
};
