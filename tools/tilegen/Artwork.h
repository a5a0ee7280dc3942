#pragma once

#include "TileTable.h"

#include <QImage>

// Whole pictures built from the tile painters. `scale` is 1 or 2: the 2x
// pictures are drawn at twice the size, never enlarged from the 1x ones.

// One tile on the window's black, exactly width*scale by height*scale.
QImage renderTile(const TileEntry &tile, int scale);

// Six face-up tiles in two rows of three on black, 117 by 121 times scale.
QImage renderTileButton(int scale);

// The Windows setup program's pictures, drawn again at each scale its pages
// may be shown at (1 and 1.5): the welcome and finish pages' tall picture,
// 164 by 314 times scale, a fan of tiles on the program's black; and the
// header's, 150 by 57 times scale, three tiles on the header's white.
QImage renderSetupWelcome(qreal scale);
QImage renderSetupHeader(qreal scale);

// The program icon, size by size on a transparent square.
QImage renderIcon(int size);

// All tiles at 1x with their positions under them, then the same enlarged
// two times pixel for pixel, for a reviewer to check at a glance.
QImage renderContactSheet(const QList<QImage> &singleSizeTiles);
