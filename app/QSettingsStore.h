#pragma once

#include "app/SettingsStore.h"

#include <QString>

#include <memory>

class QSettings;

// The settings store over QSettings. Every call opens the store afresh, so
// one failed call does not make every later one report failure (QSettings
// keeps the first error it meets for the rest of its life).
//
// Where the store is a file, what stands at its path and at QSettings' lock
// file beside it is checked before either is opened: anything but a regular
// file (or nothing) there is a failure of the call, and the lock is waited
// for a bounded time only, so no file of the wrong kind can hang the
// program. Writes to the file go through IniFileUpdate, so a failed write
// leaves the old values as they were, and the file is the user's alone. A
// file reached through a link that another user owns or could replace is
// neither read nor written (the standard error says so once), and the first
// read of a run removes what saves cut short left behind.
class QSettingsStore final : public SettingsStore
{
public:
    // The user's own store in the platform's native format, under the
    // running executable's name (ZelFreeKelvaro.conf in the user's config
    // folder on Linux; the key Software\<maker>\ZelFreeKelvaro of the
    // current user's registry on Windows).
    QSettingsStore();

    // An INI file at an explicit path; for tests and tools.
    explicit QSettingsStore(const QString &iniFilePath);

    ~QSettingsStore() override;

    std::optional<QString> read(const QString &section, const QString &key) override;
    bool write(const QString &section, const QString &key, const QString &value) override;

    // Where the values live: the file QSettings reads and writes.
    QString location() const;

    // How long a write waits for the lock file, in milliseconds: far longer
    // than another writer holds it, short enough for a start-up.
    static constexpr int lockWaitMs = 2000;

    // The running executable's file name without its extension; the fixed
    // program name when there is no application object to ask.
    static QString applicationName();

private:
    // False, and the standard error told, when the file lies behind a link
    // that is not the user's alone.
    bool mayUse(const QString &file) const;
    void removeLeftovers();
    // Null when a check fails.
    std::unique_ptr<QSettings> open() const;
    // The file behind the store; empty where the store is no file.
    QString filePath() const;
    // The platform's part (QSettingsStore_unix.cpp, QSettingsStore_win.cpp):
    // the file behind the user's own store, empty where it is no file, and
    // the store opened where it is none.
    static QString nativeFilePath();
    static std::unique_ptr<QSettings> openNative();

    QString m_iniFilePath; // empty for the native per-user store
    mutable bool m_toldUntrusted = false;
    bool m_tidied = false;
};
