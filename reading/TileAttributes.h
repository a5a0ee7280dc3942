#pragma once

#include <QString>
#include <QStringList>

// The attribute panel that a wind, flower or season tile shows below its
// description, found by the tile's English name.
struct TileAttributes
{
    enum class Panel { None, Wind, Flower, Season };

    Panel panel = Panel::None;
    QStringList values; // left to right, as the panel's value labels stand

    // Exact comparison: whole text, case and blanks count.
    static TileAttributes forEnglishName(const QString &englishName);
};
