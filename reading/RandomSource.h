#pragma once

// The program-wide random generator as its users see it: the draw, the exit
// screen's support text and the offer choice all take values from one source.
class RandomSource
{
public:
    virtual ~RandomSource() = default;

    // Starts a new sequence from the system clock.
    virtual void seedFromClock() = 0;

    // The next value, single precision, 0 <= r < 1.
    virtual float next() = 0;
};
