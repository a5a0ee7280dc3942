#pragma once

#include <QString>
#include <QtGlobal>

// One tile's texts. TileNumber is also the 1-based position of its picture
// in the tile picture list; 0 means "no tile" (before the first draw).
struct TileRecord
{
    qint16 TileNumber = 0;
    QString TileName;
    QString TileEnglishName;
    QString TileChineseCharacter;
    QString TileDescription;
};
