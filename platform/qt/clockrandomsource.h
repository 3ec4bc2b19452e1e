// The program's real random source: one generator for the whole run, seeded from the clock.
#pragma once

#include "randomsource.h"

#include <QRandomGenerator>

class ClockRandomSource final : public RandomSource
{
public:
    double NextRandom() override;
    void SeedRandomFromClock() override;

private:
    QRandomGenerator m_generator;
};
