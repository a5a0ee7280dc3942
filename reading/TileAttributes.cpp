#include "reading/TileAttributes.h"

#include <array>

namespace {

struct Row
{
    const char16_t *englishName;
    std::array<const char16_t *, 5> values; // unused trailing slots are null
};

struct Table
{
    TileAttributes::Panel panel;
    std::array<Row, 4> rows;
};

// Rows line up by season: east, spring, green, wood; south, summer, red, fire;
// west, autumn, white, metal; north, winter, black, water. Laid out by hand,
// a row of the table to a line.
// clang-format off
constexpr std::array<Table, 3> kTables = {{
    {TileAttributes::Panel::Wind,
         {{{u"Wind East", {u"Spring", u"Green", u"Wood", u"Dragon (5 Circles)"}},
          {u"Wind South", {u"Summer", u"Red", u"Fire", u"Phoenix (3 Circles)"}},
          {u"Wind West", {u"Autumn", u"White", u"Metal", u"Tiger (8 Circles)"}},
          {u"Wind North", {u"Winter", u"Black", u"Water", u"Tortoise (7 Bamboo)"}}}}},
        {TileAttributes::Panel::Flower,
         {{{u"Flowers Plum Blossom", {u"East Wind", u"Spring"}},
          {u"Flowers Orchid", {u"South Wind", u"Summer"}},
          {u"Flowers Chrysanthemum", {u"West Wind", u"Autumn"}},
          {u"Flowers Bamboo", {u"North Wind", u"Winter"}}}}},
        {TileAttributes::Panel::Season,
         {{{u"Seasons Spring", {u"East Wind", u"Fisherman", u"Plum Blossom", u"Green", u"Wood"}},
          {u"Seasons Summer", {u"South Wind", u"Woodcutter", u"Orchid", u"Red", u"Fire"}},
          {u"Seasons Autumn", {u"West Wind", u"Farmer", u"Chrysanthemum", u"White", u"Metal"}},
          {u"Seasons Winter", {u"North Wind", u"Scholar", u"Bamboo", u"Black", u"Water"}}}}},
}};
// clang-format on

} // namespace

TileAttributes TileAttributes::forEnglishName(const QString &englishName)
{
    for (const Table &table : kTables) {
        for (const Row &row : table.rows) {
            if (englishName == QStringView(row.englishName)) {
                TileAttributes found;
                found.panel = table.panel;
                for (const char16_t *value : row.values) {
                    if (value)
                        found.values << QString::fromUtf16(value);
                }
                return found;
            }
        }
    }
    return {};
}
