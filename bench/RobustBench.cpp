// Big inputs: loading cost must grow linearly with the size of the file, the
// number of dimensions, the length of one line or of one unit name. Compare
// the reported complexity (oN) and the times across the arguments.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/Cli.h"
#include "data/UnitData.h"

using namespace quorvan;

namespace {

const Separators kSeps = Separators::From(".", ",");

// A data folder for one benchmark, removed at the end.
class BenchFolder {
public:
    BenchFolder() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("quorvan-robust-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(root_ / "UnitData");
        Write("Quorvan.txt", "Format = A\r\n");
        Write("DecDigit.txt", "!2\r\n");
        Write("TotDigit.txt", "!4\r\n");
    }
    ~BenchFolder() { std::filesystem::remove_all(root_); }
    void Write(const std::string& rel, const std::string& bytes) const {
        std::ofstream(root_ / rel, std::ios::binary) << bytes;
    }
    DataPaths paths() const { return DataPathsForFolder(root_.string()); }
    std::string str() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

int RunCli(const BenchFolder& folder, std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", folder.str()});
    std::ostringstream out, err;
    return cli::Run(args, cli::Environment{.systemSeparators = kSeps}, out, err);
}

// range(0) megabytes of unit lines, about 1 KB each (a comment pads them).
void BM_LoadMegabytesOfUnits(benchmark::State& state) {
    BenchFolder folder;
    std::string file;
    const std::string padding(900, '.');
    for (int i = 0; file.size() < static_cast<size_t>(state.range(0)) * 1'000'000; ++i)
        file += "Unit " + std::to_string(i) + ", " + std::to_string(i + 1) + "E-3 ; " + padding + "\r\n";
    folder.Write("UnitData/Big.txt", file);
    for (auto _ : state) benchmark::DoNotOptimize(LoadUnitFile(folder.paths(), "Big", "Big.txt", kSeps));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_LoadMegabytesOfUnits)->Arg(10)->Arg(100)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// One unit line of range(0) megabytes: a name, a run of factor digits, a comment.
void BM_LoadOneLongLine(benchmark::State& state) {
    BenchFolder folder;
    const size_t n = static_cast<size_t>(state.range(0)) * 1'000'000;
    folder.Write("UnitData/Long.txt", "<metre, 1\r\n" + std::string(n, 'x') + ", 1\r\ninch, " + std::string(n, '3') +
                                          "\r\nfoot, 3048E-4 ; " + std::string(n, 'c') + "\r\n");
    for (auto _ : state) benchmark::DoNotOptimize(LoadUnitFile(folder.paths(), "Long", "Long.txt", kSeps));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadOneLongLine)->Arg(1)->Arg(10)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

std::string Dimensions(int64_t n, bool shared) {
    std::string s;
    for (int64_t i = 0; i < n; ++i) s += "Dimension " + std::to_string(i) + (shared ? ", Shared.txt\r\n" : "\r\n");
    return s;
}

void BM_LoadDimensionList(benchmark::State& state) {
    BenchFolder folder;
    folder.Write("Dimens.txt", Dimensions(state.range(0), false));
    for (auto _ : state) benchmark::DoNotOptimize(LoadDimensionList(folder.paths()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadDimensionList)->Arg(10'000)->Arg(100'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// quorvan-cli check and list over many dimensions sharing one unit file.
void BM_CliCheckDimensions(benchmark::State& state) {
    BenchFolder folder;
    folder.Write("Dimens.txt", Dimensions(state.range(0), true));
    folder.Write("UnitData/Shared.txt", "<metre, 1\r\n>foot, 3048E-4\r\n");
    for (auto _ : state) benchmark::DoNotOptimize(RunCli(folder, {"check"}));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CliCheckDimensions)->Arg(10'000)->Arg(100'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// An unknown unit name of range(0) characters among names just as long: the
// closest-name hint must not cost the product of the lengths.
void BM_CliUnknownLongName(benchmark::State& state) {
    BenchFolder folder;
    const size_t n = static_cast<size_t>(state.range(0));
    folder.Write("Dimens.txt", "Length\r\n");
    std::string units = "<metre, 1\r\n";
    for (char c = 'a'; c <= 't'; ++c) units += std::string(n, c) + ", 2\r\n";
    folder.Write("UnitData/Length.txt", units);
    const std::string unknown(n, 'z');
    for (auto _ : state) benchmark::DoNotOptimize(RunCli(folder, {"convert", "1", unknown, "metre"}));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CliUnknownLongName)->Arg(100)->Arg(1000)->Arg(10'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
