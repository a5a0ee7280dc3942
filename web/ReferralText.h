#pragma once

#include <QString>

// What the characters of a refer-a-friend entry are, judged by Unicode's own
// properties and, where a character only modifies another, by the
// characters around it: which ones are never drawn, which ones draw as a
// blank, and what of an entry a box keeps.
namespace ReferralText {

// Unicode's Default_Ignorable_Code_Point: characters a renderer shows as
// nothing unless it supports them (format characters, joiners, variation
// selectors, the Hangul fillers, ...).
bool isDefaultIgnorable(char32_t ch);

// A character that draws as an empty space of some width: the spaces of
// Unicode, the default-ignorable letters (the Hangul fillers, which fonts
// draw as blank letters) and the Braille pattern with no dot raised.
bool drawsBlank(char32_t ch);

// Never drawn and taking no room: default-ignorable and not a blank letter.
bool isInvisible(char32_t ch);

// What a name box keeps of text: bidi embeddings, overrides, isolates and
// marks never; an invisible character only where it belongs to the visible
// character before it, as Unicode's grapheme clusters tell (a joiner inside
// an emoji sequence or a Devanagari conjunct, a non-joiner after a Persian
// letter, a variation selector or an emoji tag after its base); half a
// character never. pos, a caret place in text, follows the text it was in.
QString nameText(const QString &text, int &pos);

// What an address box keeps of text: no invisible character at all, and
// never half a character. Blank-drawing characters stay, for the box to
// refuse as it refuses a space.
QString addressText(const QString &text, int &pos);

// True when text shows nothing to the eye: it is empty, or holds only
// blank-drawing, white-space or invisible characters.
bool looksBlank(const QString &text);

} // namespace ReferralText
