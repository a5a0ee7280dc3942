#include "app/SettingsCodec.h"

namespace {

constexpr int highestCode = 255;

QString shifted(const QString &text, int by)
{
    QString result;
    result.reserve(text.size());
    // Walking UTF-16 units is enough: both halves of a surrogate pair lie
    // above 255, so a character outside the BMP is dropped as a whole.
    for (const QChar ch : text) {
        const int code = ch.unicode();
        if (code > highestCode)
            continue;
        const int moved = code + by;
        if (moved < 0 || moved > highestCode)
            continue;
        result.append(QChar(moved));
    }
    return result;
}

} // namespace

QString SettingsCodec::EncodeSetting(const QString &text)
{
    return shifted(text, shift);
}

QString SettingsCodec::DecodeSetting(const QString &text)
{
    return shifted(text, -shift);
}
