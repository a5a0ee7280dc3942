#pragma once

#include "reading/RandomSource.h"

#include <QList>

// Hands out the values a test lines up, in order, then repeats the last one.
class ScriptedRandom final : public RandomSource
{
public:
    void seedFromClock() override { ++seedings; }
    float next() override
    {
        if (values.isEmpty())
            return 0.0f;
        return values.size() > 1 ? values.takeFirst() : values.first();
    }

    // The value that draws the given tile (1 to 42): the middle of its 1/42
    // share.
    static float valueFor(int tile) { return (float(tile) - 0.5f) / 42.0f; }

    QList<float> values;
    int seedings = 0;
};
