#pragma once

#include <QString>

// Scrambles the stored setting's key and value so they do not read as plain
// words in the settings file. Works on single-byte codes 0 to 255 (Latin-1:
// the code is the character's code point); a character that has no such
// code, or whose shifted code leaves 0..255, is dropped from the result.
class SettingsCodec
{
public:
    static constexpr int shift = 85;

    // Each code + 85; codes above 170 (and characters above 255) are dropped.
    static QString EncodeSetting(const QString &text);

    // Each code - 85; codes below 85 (and characters above 255) are dropped.
    // Undoes EncodeSetting for every text made of codes 0 to 170.
    static QString DecodeSetting(const QString &text);
};
