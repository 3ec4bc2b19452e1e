// A random source for tests: it plays back a fixed list of values, then repeats the last one.
#pragma once

#include "randomsource.h"

#include <string>
#include <string_view>
#include <vector>

class ScriptedRandomSource final : public RandomSource
{
public:
    explicit ScriptedRandomSource(std::vector<double> values = { 0.0 });

    // The values that make square generation lay out exactly these 25 letters, row by row.
    static std::vector<double> ValuesForSquare(std::u16string_view letters);

    void SetValues(std::vector<double> values);
    double NextRandom() override;
    void SeedRandomFromClock() override;

    int SeedCount() const;
    int DrawCount() const { return m_drawCount; }
    // Every call in the order it came, as "seed" and "draw", so a test can tell a square drawn
    // before the generator was seeded.
    const std::vector<std::string> &Calls() const { return m_calls; }

    static inline const std::string Seed = "seed";
    static inline const std::string Draw = "draw";

private:
    std::vector<double> m_values;
    int m_drawCount = 0;
    std::vector<std::string> m_calls;
};

// The square used by the worked example in the explanatory text.
inline constexpr char16_t ExampleSquare[] = u"EHZPFQLICOGNDWRVSUTXYMABK";
