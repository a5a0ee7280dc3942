#pragma once

#include "app/SettingsStore.h"

#include <QHash>
#include <QPair>

#include <functional>

// A settings store in memory that can be told to fail, and counts writes.
class MemorySettingsStore final : public SettingsStore
{
public:
    std::optional<QString> read(const QString &section, const QString &key) override
    {
        ++reads;
        if (failReads)
            return std::nullopt;
        return values.value({section, key});
    }

    bool write(const QString &section, const QString &key, const QString &value) override
    {
        ++writes;
        if (onWrite)
            onWrite();
        if (failWrites)
            return false;
        values.insert({section, key}, value);
        return true;
    }

    QHash<QPair<QString, QString>, QString> values;
    bool failReads = false;
    bool failWrites = false;
    int reads = 0;
    int writes = 0;
    std::function<void()> onWrite; // called at every write, before it is made
};
