#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Window layouts are designed in twips (1/1440 inch); 15 twips make one pixel
// at 96 dots per inch. This is the one place that converts them. Qt scales
// the pixels for high-density screens on its own.
namespace Twips {

constexpr int toPixels(int twips)
{
    return (twips * 2 + 15) / 30; // nearest pixel, halves up
}

constexpr QPoint point(int left, int top)
{
    return {toPixels(left), toPixels(top)};
}

constexpr QSize size(int width, int height)
{
    return {toPixels(width), toPixels(height)};
}

constexpr QRect rect(int left, int top, int width, int height)
{
    return {point(left, top), size(width, height)};
}

// A font size in points (20 twips each) as pixels of the same layout, so a
// text keeps the size its place was designed for.
constexpr int fontPixels(qreal points)
{
    return toPixels(int(points * 20 + 0.5));
}

} // namespace Twips
