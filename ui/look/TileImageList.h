#pragma once

#include <QPixmap>
#include <QString>

#include <array>

// The 42 tile pictures, addressed by position 1 to 42 (equal to TileNumber).
// Any other position gives a null picture.
class TileImageList
{
public:
    static constexpr int Count = 42;

    static QString key(int position);

    // The picture for a screen of the given density: on 2x screens the
    // twice-size drawing, so tiles stay crisp. Its logical size is the same.
    QPixmap picture(int position, qreal devicePixelRatio) const;
    QPixmap picture(int position) const;

private:
    mutable std::array<QPixmap, Count> m_single;
    mutable std::array<QPixmap, Count> m_twice;
};
