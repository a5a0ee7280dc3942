/*
 * Turns one random value into a tile number and keeps that number's catalogue row as the record,
 * replacing any earlier draw.
 */
#include "reading/TileDraw.h"

#include "reading/RandomSource.h"
#include "reading/TileCatalogue.h"

#include <cmath>

TileDraw::TileDraw(RandomSource &random)
    : m_random(random)
{
}

qint16 TileDraw::tileNumberFor(float r)
{
    const float x = r * 42.0f + 1.0f;
    return static_cast<qint16>(std::floor(x));
}

void TileDraw::DrawTile()
{
    m_record = TileCatalogue::row(tileNumberFor(m_random.next()));
}
