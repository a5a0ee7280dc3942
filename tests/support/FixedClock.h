#pragma once

#include "app/Clock.h"

// A clock that says whatever day the test sets.
class FixedClock final : public Clock
{
public:
    QDate today() const override { return day; }
    QDate day;
};
