// The core's hot paths: the number conversion, the formula, and loading a unit
// file, whose cost must grow linearly with the file's length.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "convert/Formula.h"
#include "data/UnitData.h"
#include "text/DataFile.h"
#include "text/NumberText.h"

using namespace quorvan;

namespace {

const Separators kSeps = Separators::From(".", ",");

void BM_TextToNumber(benchmark::State& state) {
    // The inputs take turns, so the reported time is an average over the four. The third has 22
    // digits, more than a 64-bit integer can hold.
    const std::string inputs[] = {"1", "  -0.25e-3 ", "3280839895013123359580E-21", "123456789.123456789"};
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(TextToNumber(inputs[i++ % 4], kSeps));
}
BENCHMARK(BM_TextToNumber);

void BM_ConvertLinear(benchmark::State& state) {
    const Coefficients from{1, 0, 1}, to{1.8L, 32, 1};
    Extended x = 100;
    for (auto _ : state) benchmark::DoNotOptimize(ConvertValue(x, from, to));
}
BENCHMARK(BM_ConvertLinear);

void BM_ConvertPower(benchmark::State& state) {
    // The powers 3 and 2 differ, so this conversion is not linear, unlike the one above.
    const Coefficients from{1, 0, 3}, to{2.5L, 1, 2};
    Extended x = 8;
    for (auto _ : state) benchmark::DoNotOptimize(ConvertValue(x, from, to));
}
BENCHMARK(BM_ConvertPower);

// A unit file of n lines, half of them comments or blank.
std::string MakeUnitFile(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        // The four kinds of line alternate: n = 1000 gives 500 unit lines, 250 comments and 250
        // blank lines. The index in each unit's name keeps the names distinct.
        switch (i % 4) {
            case 0: s += "Unit number " + std::to_string(i) + ", 3280839895013123359580E-21, 0, 1 ; exact\r\n"; break;
            case 1: s += "; a comment line about the units around it\r\n"; break;
            case 2: s += "\r\n"; break;
            default: s += "  Another unit " + std::to_string(i) + ", 12.5, 3\r\n"; break;
        }
    }
    return s;
}

void BM_LoadUnitFile(benchmark::State& state) {
    // The process id keeps benchmark processes running at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("quorvan-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "UnitData");
    const DataPaths paths = DataPathsForFolder(dir.string());
    {
        // Binary mode keeps the CR LF endings as they are written. The enclosing block closes the
        // stream, so the whole file is flushed before the timed loop reads it.
        std::ofstream out(dir / "UnitData" / "Big.txt", std::ios::binary);
        out << MakeUnitFile(static_cast<int>(state.range(0)));
    }
    for (auto _ : state) benchmark::DoNotOptimize(LoadUnitFile(paths, "Big", "Big.txt", kSeps));
    // The line count is the N against which the linear fit compares the times of the three sizes.
    state.SetComplexityN(state.range(0));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadUnitFile)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_CleanLinesMostlyComments(benchmark::State& state) {
    Lines lines;
    for (int i = 0; i < state.range(0); ++i) lines.push_back(i % 10 == 0 ? "Unit, 1" : "; comment");
    for (auto _ : state) {
        // CleanLines works in place, so each pass needs the uncleaned lines again. The copy is
        // timed too, but it is linear itself and leaves the order of growth unchanged.
        Lines copy = lines;
        CleanLines(copy);
        benchmark::DoNotOptimize(copy);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CleanLinesMostlyComments)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

}  // namespace
