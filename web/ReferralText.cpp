#include "web/ReferralText.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <iterator>

namespace {

struct Range
{
    char32_t first;
    char32_t last;
};

bool inRanges(char32_t ch, const Range *begin, const Range *end)
{
    return std::any_of(begin, end, [ch](const Range &r) { return ch >= r.first && ch <= r.last; });
}

// Unicode's property lists (PropList.txt) that the derivation of
// Default_Ignorable_Code_Point names besides the format characters.
// clang-format off
constexpr Range otherDefaultIgnorable[] = {
    {0x034F, 0x034F}, {0x115F, 0x1160}, {0x17B4, 0x17B5}, {0x2065, 0x2065}, {0x3164, 0x3164}, {0xFFA0, 0xFFA0},
    {0xFFF0, 0xFFF8}, {0xE0000, 0xE0000}, {0xE0002, 0xE001F}, {0xE0080, 0xE00FF}, {0xE01F0, 0xE0FFF},
};
constexpr Range variationSelector[] = {
    {0x180B, 0x180D}, {0x180F, 0x180F}, {0xFE00, 0xFE0F}, {0xE0100, 0xE01EF},
};
constexpr Range prependedConcatenationMark[] = {
    {0x0600, 0x0605}, {0x06DD, 0x06DD}, {0x070F, 0x070F}, {0x0890, 0x0891}, {0x08E2, 0x08E2},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
};
// The format characters the derivation leaves out because they are meant to
// be seen: interlinear annotation marks and Egyptian hieroglyph controls.
constexpr Range visibleFormat[] = {
    {0xFFF9, 0xFFFB}, {0x13430, 0x1343F},
};
// clang-format on

template<std::size_t N>
bool in(char32_t ch, const Range (&ranges)[N])
{
    return inRanges(ch, std::begin(ranges), std::end(ranges));
}

// Bidi embeddings, overrides, isolates and their ends.
bool isBidiFormatting(char32_t ch)
{
    switch (QChar::direction(ch)) {
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

// Builds the text of the units keep marks; pos follows the text it was in.
QString kept(const QString &text, const QList<bool> &keep, int &pos)
{
    QString result;
    result.reserve(text.size());
    int newPos = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == pos)
            newPos = int(result.size());
        if (keep.at(i))
            result.append(text.at(i));
    }
    pos = pos >= text.size() ? int(result.size()) : newPos;
    return result;
}

// Marks for each unit of text whether it is half of a character.
QList<bool> wholeUnits(const QString &text)
{
    QList<bool> keep(text.size(), true);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            keep[i] = false;
    }
    return keep;
}

char32_t codePointAt(const QString &text, qsizetype i)
{
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
    return text.at(i).unicode();
}

qsizetype widthAt(const QString &text, qsizetype i)
{
    return codePointAt(text, i) > 0xFFFF ? 2 : 1;
}

bool isVisible(char32_t ch)
{
    return !ReferralText::isDefaultIgnorable(ch) && !ReferralText::drawsBlank(ch) && !QChar::isSpace(ch);
}

} // namespace

bool ReferralText::isDefaultIgnorable(char32_t ch)
{
    if (QChar::isSpace(ch) || in(ch, prependedConcatenationMark) || in(ch, visibleFormat))
        return false;
    return QChar::category(ch) == QChar::Other_Format || in(ch, otherDefaultIgnorable) || in(ch, variationSelector);
}

bool ReferralText::drawsBlank(char32_t ch)
{
    // The Braille patterns encode their raised dots in the bits of their
    // low byte: the first pattern raises none.
    const bool brailleWithoutDots = ch == 0x2800;
    return QChar::category(ch) == QChar::Separator_Space || (isDefaultIgnorable(ch) && QChar::isLetter(ch))
        || brailleWithoutDots;
}

bool ReferralText::isInvisible(char32_t ch)
{
    return isDefaultIgnorable(ch) && !drawsBlank(ch);
}

QString ReferralText::nameText(const QString &text, int &pos)
{
    QList<bool> keep = wholeUnits(text);
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = clusters.toNextBoundary();
        if (end < 0)
            end = text.size();
        bool afterVisible = false; // a visible character came before, in this cluster
        for (qsizetype i = start; i < end; i += widthAt(text, i)) {
            const char32_t ch = codePointAt(text, i);
            if (isBidiFormatting(ch) || (isInvisible(ch) && !afterVisible)) {
                for (qsizetype j = i; j < i + widthAt(text, i); ++j)
                    keep[j] = false;
            }
            afterVisible = afterVisible || (keep.at(i) && isVisible(ch));
        }
        start = end;
    }
    return kept(text, keep, pos);
}

QString ReferralText::addressText(const QString &text, int &pos)
{
    QList<bool> keep = wholeUnits(text);
    for (qsizetype i = 0; i < text.size(); i += widthAt(text, i)) {
        if (keep.at(i) && isInvisible(codePointAt(text, i))) {
            for (qsizetype j = i; j < i + widthAt(text, i); ++j)
                keep[j] = false;
        }
    }
    return kept(text, keep, pos);
}

bool ReferralText::looksBlank(const QString &text)
{
    const auto ucs4 = text.toUcs4();
    return std::all_of(ucs4.cbegin(), ucs4.cend(),
                       [](char32_t ch) { return drawsBlank(ch) || isDefaultIgnorable(ch) || QChar::isSpace(ch); });
}
