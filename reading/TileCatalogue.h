#pragma once

#include "reading/TileRecord.h"

// The fixed body of knowledge: 42 tiles, addressed by TileNumber 1 to 42.
class TileCatalogue
{
public:
    static constexpr int Count = 42;

    // The row with this number, or an empty record (number 0) outside 1..42.
    static TileRecord row(int tileNumber);
};
