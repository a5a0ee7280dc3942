// This file is UTF-8: row 32's romanised name holds a u-umlaut.
#include "reading/TileCatalogue.h"

#include <array>

namespace {

// One catalogue row as compiled in: plain pointers to UTF-16 literals, turned into QStrings only
// when row() asks for one.
struct Row
{
    // The TileNumber this row answers to. kRows holds rows 1 to 42 in order, so entry i carries
    // number i + 1, and row() relies on that when it indexes.
    qint16 number;
    // Picture key naming suit and rank, for example "4 Bamboo". For the dragons, flowers, seasons
    // and winds it equals englishName, and row 24's key ends in a blank that is part of it.
    const char16_t *name;
    // TileAttributes::forEnglishName compares against its own copies of the flower, season and
    // wind names, whole text and case, so these must stay letter for letter the same as that
    // table's.
    const char16_t *englishName;
    // Romanised name in Latin letters. Several repeat across rows (Li in rows 1 and 34, Chung in
    // 20 and 29, Yu in 21 and 36), and row 23's "Chu " differs from row 31's "Chu" only by its
    // trailing blank.
    const char16_t *chineseCharacter;
    // The meaning text for the tile. Some descriptions end in a blank that belongs to the text and
    // is kept when the row is read.
    const char16_t *description;
};

// The texts stand exactly as the readings show them, trailing blanks included
// (rows 23 and 24, and several descriptions): they are not typing errors.
// Rows are in the alphabetical order of the picture keys, so ranks look shuffled.
// A tile to two lines: its names, then its meaning.
// clang-format off
constexpr std::array<Row, TileCatalogue::Count> kRows = {{
    {1, u"4 Bamboo", u"Carp", u"Li",
     u"This tile signifies a long life and happiness. Recovery from sickness is also signified. Peace is on the cards and you will be able to overcome all problems."},
    {2, u"2 Bamboo", u"Duck", u"Ya",
     u"This tile signifies a long relationship / partnership. This can be a business or a romantic relationship."},
    {3, u"8 Bamboo", u"Mushroom", u"Chun",
     u"An unexpected event may occur which may leave a lasting impression on you."},
    {4, u"5 Bamboo", u"Lotus", u"Lien",
     u"This tile signifies a new life. It also signifies coming back to life after facing a lot of difficulties."},
    {5, u"1 Bamboo", u"Peacock", u"K'ung",
     u"This tile represents a peacock, a symbol of beauty. This tile indicates success and a probable change in the direction you are going in."},
    {6, u"3 Bamboo", u"Toad", u"Min",
     u"This tile deals with healing and recovery from an illness. This may also mean being too ambitious."},
    {7, u"7 Bamboo", u"Tortoise", u"Kuei",
     u"The result will be achieved through patience. This tile also means 'knowledge'. "},
    {8, u"6 Bamboo", u"Water", u"Shui",
     u"This tile indicates communication of some form and short travels."},
    {9, u"9 Bamboo", u"Willow", u"Liu",
     u"You need to be open to ideas and diplomatic in your ways. That is the only way you shall be able to flourish in life."},
    {10, u"3 Wan (Character)", u"Earth", u"Ti",
     u"This indicates stability. You may have dealings related to land or property."},
    {11, u"6 Wan (Character)", u"Fire", u"Huo",
     u"This tile symbolizes burning up of mental, physical, financial resources. This is a warning for danger."},
    {12, u"9 Wan (Character)", u"Heaven", u"Tien",
     u"This tile represents the completion of a cycle. It also stands for success and achievement."},
    {13, u"5 Wan (Character)", u"House", u"Fang",
     u"This tile indicates property of some kind like house, office school, hospital, etc."},
    {14, u"8 Wan (Character)", u"Knot", u"Chieh",
     u"This indicates a complex situation which may work out the way you want it to or go the wrong way depending on how you deal with it."},
    {15, u"4 Wan (Character)", u"Lute", u"Ch'in",
     u"This tile represents leisure and relaxation with some kind of performing arts."},
    {16, u"1 Wan (Character)", u"Open Door", u"Ju",
     u"This indicates entering of new doors or the beginning of new opportunities."},
    {17, u"2 Wan (Character)", u"Sword", u"Chien",
     u"You have reached a state of balance and decision needs to be made before you can proceed."},
    {18, u"7 Wan (Character)", u"The Seven Star", u"Tuo",
     u"This tile represents literary skills and excellence in the fields of literature and mathematics."},
    {19, u"5 Circle", u"Dragon", u"Lung",
     u"This tile signifies good luck and prosperity. But this will come unexpectedly and not through hard work."},
    {20, u"7 Circle", u"Insect", u"Chung",
     u"This indicates an industrious nature. This represents a period of busy activity with good rewards. "},
    {21, u"4 Circle", u"Jade", u"Yu",
     u"This signifies a treasure for a lifetime. This means hard work which achieves good results will also give prosperity and peace."},
    {22, u"6 Circle", u"Peach", u"Tao",
     u"This is a symbol of feminine beauty. This may mean things of feminine interest or interest in the creative arts."},
    {23, u"1 Circle", u"Pearl", u"Chu ",
     u"This tile stands for luxury and a love for the better things in life."},
    {24, u"3 Circle ", u"Phoenix", u"Feng",
     u"This tile signifies happiness and prosperity. Something good may happen soon."},
    {25, u"2 Circle", u"Pine", u"Sung",
     u"This tile stands for the determined and strong nature of a person which can overcome even the worst problems."},
    {26, u"8 Circle", u"Tiger", u"Hu",
     u"This tile represents aggression. This may also mea something to do with officers and bureaucrats."},
    {27, u"9 Circle", u"Unicorn", u"Chi",
     u"You have the ability to see ahead. You can keep ahead of your rivals by seeing through them."},
    {28, u"Green Dragon", u"Green Dragon", u"Fa",
     u"This means 'Commence'. It represents the start or beginning of a new venture."},
    {29, u"Red Dragon", u"Red Dragon", u"Chung",
     u"This tile represents the 'Centre' or the 'Middle' of a target. It symbolizes success, achievement of goals and ambitions."},
    {30, u"White Dragon", u"White Dragon", u"Pai",
     u"This represents the mystery of the unknown."},
    {31, u"Flowers Bamboo", u"Flowers Bamboo", u"Chu",
     u"This is indicative of activities related to writing and scholarly interests."},
    {32, u"Flowers Chrysanthemum", u"Flowers Chrysanthemum", u"Chü",
     u"This indicates a time of leisure and social activities. This is the time to take it cool and have fun."},
    {33, u"Flowers Orchid", u"Flowers Orchid", u"Lan",
     u"This signifies class and exquisiteness. This tile indicates quality till perfection is reached. "},
    {34, u"Flowers Plum Blossom", u"Flowers Plum Blossom", u"Li",
     u"This tile is symbol of innocence and happiness. It also signifies new beginnings and fortune."},
    {35, u"Seasons Autumn", u"Seasons Autumn", u"Keng",
     u"This tile indicates that unless you actually get down to doing something you will not succeed in life. Physical activity is needed to achieve your goals. "},
    {36, u"Seasons Spring", u"Seasons Spring", u"Yu",
     u"This tile signifies that good management skills are essential for success. You also need to have patience to succeed in your endeavors. "},
    {37, u"Seasons Summer", u"Seasons Summer", u"Ch'iao",
     u"This tile signifies that only hard work can bring success. You need to have the drive and passion to be successful in life."},
    {38, u"Seasons Winter", u"Seasons Winter", u"Tu",
     u"This tile indicates literary or artistic work. Your business is complete when you have completed your paperwork too."},
    {39, u"Wind East", u"Wind East", u"Tung",
     u"An important incident may occur which may leave a lasting impression on your life."},
    {40, u"Wind North", u"Wind North", u"Pei",
     u"This represents difficult times and a period of worry and unhappiness."},
    {41, u"Wind South", u"Wind South", u"Nan",
     u"This indicates success and achievement and favorable results in the direction you are heading."},
    {42, u"Wind West", u"Wind West", u"Hsi",
     u"This may represent obstacles in life, business or relationships."},
}};
// clang-format on

} // namespace

// Builds each record afresh on every call: the literals are wrapped with QString::fromUtf16, so
// callers get their own strings.
TileRecord TileCatalogue::row(int tileNumber)
{
    // 0, negatives and 43 or more return the default TileRecord, which carries number 0. Without
    // this check, kRows would be read out of its bounds.
    if (tileNumber < 1 || tileNumber > Count)
        return {};
    // Numbers are 1-based and the array is 0-based, so tile 1 is kRows[0] and tile 42 is
    // kRows[41]. The subtraction happens only after the check, so the index is always 0 to 41.
    const Row &r = kRows[static_cast<std::size_t>(tileNumber - 1)];
    // Fields go into the record positionally: number, name, English name, Chinese character,
    // description. Any trailing blanks come through unchanged.
    return {r.number, QString::fromUtf16(r.name), QString::fromUtf16(r.englishName),
            QString::fromUtf16(r.chineseCharacter), QString::fromUtf16(r.description)};
}
