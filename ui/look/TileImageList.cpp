#include "ui/look/TileImageList.h"

#include "ui/look/PictureFile.h"

#include <QGuiApplication>

#include <array>

namespace {

// The keys name each picture's file in the resources, which is where the
// picture is read from. Callers look pictures up by position, which equals
// the tile's number in the catalogue; the keys are in alphabetical order, as
// the catalogue's rows are, so the two orders stay the same. One key to a line.
// clang-format off
constexpr std::array<const char16_t *, TileImageList::Count> kKeys = {
    u"bamboo-carp.jpg",
    u"bamboo-duck.jpg",
    u"bamboo-fungus.jpg",
    u"bamboo-lotus.jpg",
    u"bamboo-peacock.jpg",
    u"bamboo-toad.jpg",
    u"bamboo-tortoise.jpg",
    u"bamboo-water.jpg",
    u"bamboo-willow.jpg",
    u"character-earth.jpg",
    u"character-fire.jpg",
    u"character-heaven.jpg",
    u"character-house.jpg",
    u"character-knot.jpg",
    u"character-lute.jpg",
    u"character-opendoor.jpg",
    u"character-sword.jpg",
    u"character-thesevenstar.jpg",
    u"circle-dragon.jpg",
    u"circle-insect.jpg",
    u"circle-jade.jpg",
    u"circle-peach.jpg",
    u"circle-pearl.jpg",
    u"circle-phoenix.jpg",
    u"circle-pin.jpg",
    u"circle-tiger.jpg",
    u"circle-unicorn.jpg",
    u"dragon-greendragon.jpg",
    u"dragon-reddragon.jpg",
    u"dragon-whitedragon.jpg",
    u"flower-bamboo.jpg",
    u"flower-chrys.jpg",
    u"flower-orchid.jpg",
    u"flower-plum.jpg",
    u"season-autumn.jpg",
    u"season-spring.jpg",
    u"season-summer.jpg",
    u"season-winter.jpg",
    u"wind-east.jpg",
    u"wind-north.jpg",
    u"wind-south.jpg",
    u"wind-west.jpg",
};
// clang-format on

} // namespace

QString TileImageList::key(int position)
{
    if (position < 1 || position > Count)
        return {};
    return QString::fromUtf16(kKeys[std::size_t(position - 1)]);
}

QPixmap TileImageList::picture(int position, qreal devicePixelRatio) const
{
    if (position < 1 || position > Count)
        return {};
    const bool twice = devicePixelRatio > 1.0;
    QPixmap &cached = (twice ? m_twice : m_single)[std::size_t(position - 1)];
    if (cached.isNull()) {
        // Decoded on first use: a reading needs one picture, not forty-two.
        const QString path = (twice ? u":/tiles/2x/" : u":/tiles/1x/") + key(position);
        cached = PictureFile::read(path, "jpeg");
        if (twice)
            cached.setDevicePixelRatio(2.0);
    }
    return cached;
}

QPixmap TileImageList::picture(int position) const
{
    return picture(position, qApp ? qApp->devicePixelRatio() : 1.0);
}
