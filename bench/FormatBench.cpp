// The result text of one keystroke: FormatValue in each mode, and the whole
// computing half of a calculation (mode, guard, input, coefficients, formula,
// formatting, trimming).
#include <benchmark/benchmark.h>

#include "convert/Calculate.h"
#include "convert/FormatValue.h"

using namespace quorvan;

namespace {

const Separators kSeps = Separators::From(".", ",");

// Everyday values, plus one far out that needs big integers.
const Extended kValues[] = {1234.5L, 0.000012345L, 2.0L / 3, 3.280839895L * 2, -123456789012345678.0L, 1E25L};

void FormatIn(benchmark::State& state, FormatMode mode, int precision, int digits) {
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(FormatValue(kValues[i++ % 6], mode, precision, digits, kSeps));
}
void BM_FormatAuto(benchmark::State& state) { FormatIn(state, FormatMode::Auto, 18, 18); }
void BM_FormatScientific(benchmark::State& state) { FormatIn(state, FormatMode::Scientific, 6, 1); }
void BM_FormatFixed(benchmark::State& state) { FormatIn(state, FormatMode::Fixed, 18, 3); }
void BM_FormatGrouped(benchmark::State& state) { FormatIn(state, FormatMode::Grouped, 18, 18); }
BENCHMARK(BM_FormatAuto);
BENCHMARK(BM_FormatScientific);
BENCHMARK(BM_FormatFixed);
BENCHMARK(BM_FormatGrouped);

void BM_FormatFarOut(benchmark::State& state) {
    const Extended values[] = {1.5E-4000L, -7.25E4500L, 1E-300L, 6.02214076E300L};
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(FormatValue(values[i++ % 4], FormatMode::Auto, 18, 18, kSeps));
}
BENCHMARK(BM_FormatFarOut);

// One keystroke's work, in each mode.
void Keystroke(benchmark::State& state, FormatMode mode, const char* entry) {
    CalculationRequest r;
    r.mode = mode;
    r.precisionEntry = entry;
    r.input = "  1234.5678";
    r.from = Unit{"Fahrenheit", "1.8", "32", "1"};
    r.to = Unit{"Kelvin", "1", "273.15", "1"};
    for (auto _ : state) benchmark::DoNotOptimize(ComputeCalculation(r, kSeps));
}
void BM_KeystrokeAuto(benchmark::State& state) { Keystroke(state, FormatMode::Auto, ""); }
void BM_KeystrokeFixed18(benchmark::State& state) { Keystroke(state, FormatMode::Fixed, "18"); }
void BM_KeystrokeGrouped2(benchmark::State& state) { Keystroke(state, FormatMode::Grouped, "2"); }
void BM_KeystrokeScientific18(benchmark::State& state) { Keystroke(state, FormatMode::Scientific, "18"); }
BENCHMARK(BM_KeystrokeAuto);
BENCHMARK(BM_KeystrokeFixed18);
BENCHMARK(BM_KeystrokeGrouped2);
BENCHMARK(BM_KeystrokeScientific18);

// The power branch (exp and ln) with a far-out result.
void BM_KeystrokePowerFarOut(benchmark::State& state) {
    CalculationRequest r;
    r.mode = FormatMode::Auto;
    r.input = "1E-3000";
    r.from = Unit{"Litres per 100 km", "1", "0", "1"};
    r.to = Unit{"Odd power", "235.214583", "0", "-1.5"};
    for (auto _ : state) benchmark::DoNotOptimize(ComputeCalculation(r, kSeps));
}
BENCHMARK(BM_KeystrokePowerFarOut);

}  // namespace
