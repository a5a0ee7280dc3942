#pragma once

#include "reading/TileAttributes.h"
#include "reading/TileCatalogue.h"

// The number of the first tile in the catalogue whose reading shows the
// given attribute panel, or 0 when none does.
inline int firstTileWith(TileAttributes::Panel panel)
{
    for (int n = 1; n <= TileCatalogue::Count; ++n)
        if (TileAttributes::forEnglishName(TileCatalogue::row(n).TileEnglishName).panel == panel)
            return n;
    return 0;
}
