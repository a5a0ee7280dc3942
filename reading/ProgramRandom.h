#pragma once

#include "reading/RandomSource.h"

#include <QtGlobal>
#include <random>

// The production generator: a 32-bit Mersenne Twister, seeded from the clock.
class ProgramRandom final : public RandomSource
{
public:
    ProgramRandom();

    void seedFromClock() override;
    void seed(quint32 value);
    float next() override;

    // Turns one raw 32-bit output into a float in [0, 1). Only the top 24 bits
    // are used: every such value is exact in a float, so the result can never
    // round up to 1.0f (which would make the draw give tile 43).
    static float toUnitFloat(quint32 raw);

private:
    std::mt19937 m_engine;
};
