#pragma once

#include <QDate>
#include <QString>

class Clock;
class MessageBoxes;
class PageLauncher;
class SettingsStore;

// At start-up, asks at most once a fortnight whether to look for a newer
// version, and on Yes opens the download page. The date of the last question
// (or of the first run) is the program's one stored value.
class UpdateReminder
{
public:
    UpdateReminder(SettingsStore &store, const Clock &clock, MessageBoxes &messages, PageLauncher &pages);

    // Never reports a failure: any problem with the store or the stored value
    // ends the reminder quietly and start-up goes on.
    void CheckUpdateReminder();

    // From now on a first run only notes its day; savePending() stores it.
    // Start-up uses this to keep the write out of the way of the first frame.
    void deferFirstRunSave();
    // Stores the first run's day if one is noted and not stored yet.
    void savePending();
    bool hasPendingSave() const { return m_pendingDay.isValid(); }

    // True when the stored date lies more than 14 days before or after today.
    static bool isDue(QDate stored, QDate today);

    // The stored date's text form, ISO 8601 (yyyy-MM-dd): a four-digit year
    // and ASCII digits whatever the user's locale, so it reads back as the
    // same day. The locale's short format would not: many locales use a
    // two-digit year that reads back a century early.
    static QString dateText(QDate date);
    // The date in a text dateText wrote; an invalid date for anything else.
    static QDate dateFromText(const QString &text);

    static QString section();   // "Settings", stored plain
    static QString storedKey(); // "Duration", scrambled
    static QString question();

private:
    bool saveDay(QDate day);
    bool saveToday();

    SettingsStore &m_store;
    const Clock &m_clock;
    MessageBoxes &m_messages;
    PageLauncher &m_pages;
    bool m_deferFirstRunSave = false;
    QDate m_pendingDay;
};
