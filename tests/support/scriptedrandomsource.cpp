#include "scriptedrandomsource.h"

#include <algorithm>
#include <cassert>

ScriptedRandomSource::ScriptedRandomSource(std::vector<double> values) : m_values(std::move(values))
{ }

std::vector<double> ScriptedRandomSource::ValuesForSquare(std::u16string_view letters)
{
    // Replays the generator's pool: each letter's position r there is drawn as r / 100.
    std::u16string pool = u"ABCDEFGHIKLMNOPQRSTUVWXYZ";
    std::vector<double> values;
    for (const char16_t letter : letters) {
        const auto r = pool.find(letter);
        assert(r != std::u16string::npos);
        values.push_back(double(r) / 100.0);
        pool.erase(r, 1);
    }
    values.pop_back(); // the last cell takes the one letter left, without a draw
    return values;
}

void ScriptedRandomSource::SetValues(std::vector<double> values)
{
    m_values = std::move(values);
    m_drawCount = 0;
}

double ScriptedRandomSource::NextRandom()
{
    const auto index = std::min<std::size_t>(std::size_t(m_drawCount), m_values.size() - 1);
    ++m_drawCount;
    m_calls.push_back(Draw);
    return m_values.at(index);
}

void ScriptedRandomSource::SeedRandomFromClock()
{
    m_calls.push_back(Seed);
}

int ScriptedRandomSource::SeedCount() const
{
    return int(std::count(m_calls.begin(), m_calls.end(), Seed));
}
