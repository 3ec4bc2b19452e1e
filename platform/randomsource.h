// Where square generation draws its numbers from; tests hand in a fixed sequence instead.
#pragma once

class RandomSource
{
public:
    virtual ~RandomSource() = default;

    // The next value u of the sequence, 0 <= u < 1.
    virtual double NextRandom() = 0;
    virtual void SeedRandomFromClock() = 0;
};
