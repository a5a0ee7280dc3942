#pragma once

#include <array>

// Which painter draws a tile. The variant number inside a family is the rank
// for suits (1 to 9) and the order given below for honours and bonus tiles.
enum class Family {
    Bamboo,     // rank 1 to 9
    Circles,    // rank 1 to 9
    Characters, // rank 1 to 9
    Dragon,     // 1 red, 2 green, 3 white
    Wind,       // 1 east, 2 south, 3 west, 4 north
    Flower,     // 1 plum, 2 orchid, 3 chrysanthemum, 4 bamboo
    Season,     // 1 spring, 2 summer, 3 autumn, 4 winter
};

struct TileEntry
{
    int position;    // 1 to 42, as the program addresses its pictures
    const char *key; // file name inside tiles/1x and tiles/2x
    int width;       // size of the 1x picture in pixels
    int height;
    Family family;
    int variant;
};

constexpr int TileCount = 42;

// Every picture the program loads, in position order. The sizes differ a
// little from tile to tile because the window lays out the pictures by their
// own sizes; they must be kept exactly.
const std::array<TileEntry, TileCount> &tileTable();
