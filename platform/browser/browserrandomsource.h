// The page's random source: the numbers come from the page's script, which seeds its generator
// from the clock, and which a test gives a fixed sequence instead.
#pragma once

#include "randomsource.h"

class BrowserRandomSource final : public RandomSource
{
public:
    double NextRandom() override;
    void SeedRandomFromClock() override;
};
