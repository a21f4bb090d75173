// One `quorvan-cli convert` over the shipped library, as a user runs it:
// every unit file read, both words looked up across all dimensions, the
// value converted and formatted. Beside it, the reading alone, so what the
// lookup adds to one conversion shows as the difference of the two.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/UnitLookup.h"

using namespace quorvan;

namespace {

const Separators kSeps = Separators::From(".", ",");

// Plain symbols; a default reading that names itself; two dimensions that
// agree (Speed and Pace); a plural and an alias.
const std::vector<std::vector<std::string>> kQueries = {
    {"m", "ft"},
    {"cal", "J"},
    {"km/h", "mph"},
    {"pints", "L"},
};

void BM_CliConvertShipped(benchmark::State& state) {
    const std::vector<std::string>& q = kQueries[static_cast<size_t>(state.range(0))];
    const std::vector<std::string> args = {"--data", QUORVAN_SHIPPED_DATA, "convert", "1", q[0], q[1]};
    state.SetLabel(q[0] + " " + q[1]);
    for (auto _ : state) {
        std::ostringstream out, err;
        benchmark::DoNotOptimize(cli::Run(args, cli::Environment{.systemSeparators = kSeps}, out, err));
    }
}
BENCHMARK(BM_CliConvertShipped)->DenseRange(0, static_cast<int>(kQueries.size()) - 1)->Unit(benchmark::kMillisecond);

// What every conversion pays before it looks up a word.
void BM_CliReadShippedLibrary(benchmark::State& state) {
    const DataPaths paths = DataPathsForFolder(QUORVAN_SHIPPED_DATA);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cli::LoadDimensions(paths, kSeps, std::nullopt));
        benchmark::DoNotOptimize(cli::LoadAliases(paths));
    }
}
BENCHMARK(BM_CliReadShippedLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
