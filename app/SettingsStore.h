#pragma once

#include <QString>

#include <optional>

// The per-user store of named text values, addressed by section and key
// (the application name is the store's own business). Abstract so the
// update reminder can be tested against failures that are hard to provoke
// on a real disk.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // The value under section/key; empty text when there is none.
    // std::nullopt when the store could not be read or the value is not text.
    virtual std::optional<QString> read(const QString &section, const QString &key) = 0;

    // Creates or replaces the value. False when it did not reach the store.
    virtual bool write(const QString &section, const QString &key, const QString &value) = 0;
};
