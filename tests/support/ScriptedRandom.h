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

    QList<float> values;
    int seedings = 0;
};
