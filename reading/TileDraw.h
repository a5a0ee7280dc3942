#pragma once

#include "reading/TileRecord.h"

class RandomSource;

// Picks one tile of the catalogue at random and keeps it as the tile record.
class TileDraw
{
public:
    explicit TileDraw(RandomSource &random);

    void DrawTile();
    const TileRecord &record() const { return m_record; }

    // floor(r * 42 + 1) in single precision: 1 to 42 for 0 <= r < 1, each
    // number covering an equal 1/42 of the range.
    static qint16 tileNumberFor(float r);

private:
    RandomSource &m_random;
    TileRecord m_record;
};
