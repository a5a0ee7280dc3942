// Fuzz target: the settings scrambling and the stored-date reader.
//
// The program's one stored value goes through SettingsCodec on its way to and
// from the settings file, and comes back through UpdateReminder::dateFromText.
// A damaged or hand-edited file can hold anything, so both must take any text
// without crashing, and what they accept must come back unchanged.

#include "app/SettingsCodec.h"
#include "app/UpdateReminder.h"

#include <QDate>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void fail(const char *what, const QString &text)
{
    // Percent-escaped, so control and high codes show.
    std::fprintf(stderr, "%s: %s\n", what, text.toUtf8().toPercentEncoding().constData());
    std::abort();
}

QString keptCodes(const QString &text, int lowest, int highest)
{
    QString kept;
    for (const QChar ch : text) {
        if (ch.unicode() >= lowest && ch.unicode() <= highest)
            kept.append(ch);
    }
    return kept;
}

void checkCodec(const QString &text)
{
    const QString encoded = SettingsCodec::EncodeSetting(text);
    for (const QChar ch : encoded) {
        if (ch.unicode() < SettingsCodec::shift || ch.unicode() > 255)
            fail("encoded character outside 85..255", text);
    }
    // Characters the codec cannot store are dropped; every other one must
    // come back as it was.
    if (SettingsCodec::DecodeSetting(encoded) != keptCodes(text, 0, 170))
        fail("codes 0..170 do not round-trip", text);

    const QString decoded = SettingsCodec::DecodeSetting(text);
    if (decoded.size() > text.size())
        fail("decoding made the text longer", text);
    if (SettingsCodec::EncodeSetting(decoded) != keptCodes(text, 85, 255))
        fail("codes 85..255 do not survive decode then encode", text);
}

void checkDateText(const QString &text)
{
    const QDate date = UpdateReminder::dateFromText(text);
    if (!date.isValid())
        return;
    // Only the exact form the program writes is accepted.
    if (UpdateReminder::dateText(date) != text)
        fail("accepted a text the program would not write", text);
    // The way it is stored: scrambled, then read back.
    const QString stored = SettingsCodec::EncodeSetting(UpdateReminder::dateText(date));
    if (UpdateReminder::dateFromText(SettingsCodec::DecodeSetting(stored)) != date)
        fail("stored date does not read back", text);
}

void checkDate(QDate date)
{
    if (!date.isValid())
        return;
    const QString text = UpdateReminder::dateText(date);
    // Years the ISO form cannot hold have no text; the reader must refuse
    // that empty text rather than make up a day.
    if (text.isEmpty()) {
        if (UpdateReminder::dateFromText(text).isValid())
            fail("empty text read as a date", text);
        return;
    }
    if (UpdateReminder::dateFromText(text) != date)
        fail("written date does not read back", text);
    checkDateText(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto *chars = reinterpret_cast<const char *>(data);

    // The same bytes as three texts: single-byte codes, UTF-8 and UTF-16.
    const QString latin1 = QString::fromLatin1(chars, qsizetype(size));
    const QString utf8 = QString::fromUtf8(chars, qsizetype(size));
    QString utf16(qsizetype(size / 2), Qt::Uninitialized);
    if (!utf16.isEmpty())
        std::memcpy(utf16.data(), data, size_t(utf16.size()) * 2);
    for (const QString &text : {latin1, utf8, utf16}) {
        checkCodec(text);
        checkDateText(text);
        checkDateText(SettingsCodec::DecodeSetting(text));
    }

    // Every byte folded into 0..170: the texts the codec promises to keep whole.
    QString storable;
    for (size_t i = 0; i < size; ++i)
        storable.append(QChar(ushort(data[i] % 171)));
    if (SettingsCodec::DecodeSetting(SettingsCodec::EncodeSetting(storable)) != storable)
        fail("text of codes 0..170 does not round-trip", storable);

    // A day built from the bytes, years of both signs and far out included.
    if (size >= 6) {
        const int year = int(int16_t(uint16_t(data[0]) | uint16_t(data[1]) << 8));
        checkDate(QDate(year, 1 + data[2] % 12, 1 + data[3] % 31));
        const qint64 julianDay = qint64(uint32_t(data[2]) | uint32_t(data[3]) << 8 | uint32_t(data[4]) << 16
                                        | uint32_t(data[5]) << 24)
            - 0x7fffffff;
        checkDate(QDate::fromJulianDay(julianDay));
    }
    return 0;
}
