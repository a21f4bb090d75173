// quorvan-cli's batch mode: ConvertLines over in-memory streams, in lines per
// second (items_per_second), for the mixes a column of measurements gives.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>

#include "cli/Batch.h"

using namespace quorvan;

namespace {

const Separators kSeps = Separators::From(".", ",");

// Values of 1 to 18 significant digits, exponents in [lo, hi], one a line.
std::string Column(size_t lines, int lo, int hi) {
    // The fixed seed gives the same column on every run, so times can be compared. The shift by 33
    // keeps the upper 31 bits, because the low bits of such a generator repeat quickly: the lowest
    // one merely alternates, which would spoil next() % 2.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 33;
    };
    std::string text;
    for (size_t i = 0; i < lines; ++i) {
        const int digits = 1 + static_cast<int>(next() % 18);
        if (next() % 2) text += '-';
        text += static_cast<char>('1' + next() % 9);
        if (digits > 1) text += '.';
        for (int d = 1; d < digits; ++d) text += static_cast<char>('0' + next() % 10);
        text += 'E';
        // From -30 to 30 there are 61 exponents: remainders 0 to 60 are added to lo. hi must not
        // be below lo, as hi = lo - 1 would divide by zero.
        text += std::to_string(lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)));
        text += '\n';
    }
    return text;
}

// Output that is counted, not kept.
class NullBuffer : public std::streambuf {
protected:
    // With no buffer area set, single characters arrive here. Returning the character reports
    // success; an end-of-file value would put the stream into a failed state and later writes
    // would be skipped.
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void Run(benchmark::State& state, const std::string& column, size_t lines, const char* toFactor, const char* toPower) {
    cli::BatchConversion c;
    c.from = ConvertCoefficients("1", "0", "1", kSeps);
    c.to = ConvertCoefficients(toFactor, "0", toPower, kSeps);
    c.setting = ChooseModeSetting(FormatMode::Auto, "");
    c.seps = kSeps;
    NullBuffer sink;
    std::ostream out(&sink), err(&sink);
    for (auto _ : state) {
        // A stream read to its end yields nothing more, so each pass needs a new one. Copying the
        // column into it is part of the measured time.
        std::istringstream in(column);
        benchmark::DoNotOptimize(cli::ConvertLines(in, out, err, c));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines));
}

constexpr size_t kLines = 100000;
const char* const kFoot = "3280839895013123359580E-21";  // per metre
const char* const kMpg = "235214583333333333333E-18";    // US mpg from L/100 km, power -1

void BM_BatchMetreToFoot(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles on an
    // iteration count; the column is built only once.
    static const std::string column = Column(kLines, -30, 30);
    Run(state, column, kLines, kFoot, "1");
}
void BM_BatchPowerMinusOne(benchmark::State& state) {
    static const std::string column = Column(kLines, -30, 30);
    Run(state, column, kLines, kMpg, "-1");
}
void BM_BatchFarOut(benchmark::State& state) {
    // Exponents near 4000 lie far beyond a double (about 1E308) but within the 80-bit extended
    // range (about 1E4932).
    static const std::string column = Column(kLines, 3990, 4010);
    Run(state, column, kLines, kFoot, "1");
}
BENCHMARK(BM_BatchMetreToFoot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchPowerMinusOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchFarOut)->Unit(benchmark::kMillisecond);

}  // namespace
