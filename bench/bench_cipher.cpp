// How long the rules take for one encryption of a full input box and for one new square.
// Run by hand: build/default/bench/bench_cipher; for instruction counts, under
// valgrind --tool=callgrind with --benchmark_min_time=0.
#include "ciphermodel.h"
#include "randomsource.h"
#include "textplatform.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

class MersenneSource final : public RandomSource
{
public:
    double NextRandom() override { return m_uniform(m_engine); }
    void SeedRandomFromClock() override { m_engine.seed(std::random_device {}()); }

private:
    std::mt19937_64 m_engine;
    std::uniform_real_distribution<double> m_uniform { 0.0, 1.0 };
};

// ASCII's capitals, nothing composed: what the rules themselves cost, not a platform's tables.
class AsciiText final : public TextPlatform
{
public:
    char32_t UpperCase(char32_t c) const override { return c >= U'a' && c <= U'z' ? c - 32 : c; }
    std::u16string Composed(std::u16string_view text) const override
    {
        return std::u16string(text);
    }
};

void EncryptFortyLetters(benchmark::State &state)
{
    MersenneSource random;
    AsciiText text;
    CipherModel model(random, text);
    model.SeedRandomFromClock();
    model.GenerateSquare();
    const std::u16string input = u"The quick brown fox jumps over the lazy dog twice";
    for (auto _ : state) {
        model.SetInputText(input);
        model.EncryptText();
        benchmark::DoNotOptimize(model.Text2(CipherModel::OutputText).data());
    }
    if (model.Text2(CipherModel::OutputText).size() != std::size_t(CipherModel::MaxInputLength))
        state.SkipWithError("the ciphertext is not 40 letters");
}
BENCHMARK(EncryptFortyLetters);

void GenerateSquare(benchmark::State &state)
{
    MersenneSource random;
    AsciiText text;
    CipherModel model(random, text);
    model.SeedRandomFromClock();
    for (auto _ : state) {
        model.GenerateSquare();
        benchmark::DoNotOptimize(model.Square().Cell(0).data());
    }
}
BENCHMARK(GenerateSquare);

} // namespace

BENCHMARK_MAIN();
