#include "app/UpdateReminder.h"

#include "app/AppTitle.h"
#include "app/Clock.h"
#include "app/MessageBoxes.h"
#include "app/SettingsCodec.h"
#include "app/SettingsStore.h"
#include "web/PageLauncher.h"

namespace {
constexpr qint64 quietDays = 14;
}

UpdateReminder::UpdateReminder(SettingsStore &store, const Clock &clock, MessageBoxes &messages, PageLauncher &pages)
    : m_store(store)
    , m_clock(clock)
    , m_messages(messages)
    , m_pages(pages)
{
}

QString UpdateReminder::section()
{
    return QStringLiteral("Settings");
}

QString UpdateReminder::storedKey()
{
    return SettingsCodec::EncodeSetting(QStringLiteral("Duration"));
}

QString UpdateReminder::question()
{
    // Two lines: a lone carriage return does not break a line in a Qt
    // message box, so the sentences are separated by a line feed.
    return QStringLiteral("There maybe an update to this software available\n"
                          "Do you want to check for an update?");
}

bool UpdateReminder::isDue(QDate stored, QDate today)
{
    const qint64 days = today.daysTo(stored); // positive when stored lies ahead
    return days < -quietDays || days > quietDays;
}

QString UpdateReminder::dateText(QDate date)
{
    return date.toString(Qt::ISODate);
}

QDate UpdateReminder::dateFromText(const QString &text)
{
    const QDate date = QDate::fromString(text, Qt::ISODate);
    // Only the exact form we write counts; anything with extra or missing
    // characters is a damaged value.
    if (!date.isValid() || dateText(date) != text)
        return {};
    return date;
}

bool UpdateReminder::saveDay(QDate day)
{
    return m_store.write(section(), storedKey(), SettingsCodec::EncodeSetting(dateText(day)));
}

bool UpdateReminder::saveToday()
{
    return saveDay(m_clock.today());
}

void UpdateReminder::deferFirstRunSave()
{
    m_deferFirstRunSave = true;
}

void UpdateReminder::savePending()
{
    if (!m_pendingDay.isValid())
        return;
    const QDate day = m_pendingDay;
    m_pendingDay = QDate();
    // Like the immediate first-run write, a failure is passed over.
    saveDay(day);
}

void UpdateReminder::CheckUpdateReminder()
{
    const std::optional<QString> stored = m_store.read(section(), storedKey());
    if (!stored)
        return;
    const QString text = SettingsCodec::DecodeSetting(*stored);

    if (text.isEmpty()) {
        // The day of the start, also when it is stored a moment later.
        if (m_deferFirstRunSave)
            m_pendingDay = m_clock.today();
        else
            saveToday();
        return;
    }

    const QDate storedDate = dateFromText(text);
    if (!storedDate.isValid())
        return;
    if (!isDue(storedDate, m_clock.today()))
        return;

    const bool wantsUpdate = m_messages.askYesNo(AppTitle::title(), question());
    // The day of the answer, not of the start: the question may stay open
    // over midnight.
    if (!saveToday())
        return;
    if (wantsUpdate)
        m_pages.OpenDownloadPage();
}
