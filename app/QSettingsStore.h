#pragma once

#include "app/SettingsStore.h"

#include <QString>

#include <memory>

class QSettings;

// The settings store over QSettings. Every call opens the store afresh, so
// one failed call does not make every later one report failure (QSettings
// keeps the first error it meets for the rest of its life).
class QSettingsStore final : public SettingsStore
{
public:
    // The user's own store in the platform's native format, under the
    // running executable's name (ZelFreeKelvaro.conf in the user's config
    // folder on Linux).
    QSettingsStore();

    // An INI file at an explicit path; for tests and tools.
    explicit QSettingsStore(const QString &iniFilePath);

    ~QSettingsStore() override;

    std::optional<QString> read(const QString &section, const QString &key) override;
    bool write(const QString &section, const QString &key, const QString &value) override;

    // Where the values live: the file QSettings reads and writes.
    QString location() const;

    // The running executable's file name without its extension; the fixed
    // program name when there is no application object to ask.
    static QString applicationName();

private:
    std::unique_ptr<QSettings> open() const;

    QString m_iniFilePath; // empty for the native per-user store
};
