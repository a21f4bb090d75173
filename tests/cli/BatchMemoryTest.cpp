// The batch mode's memory: after its first lines a column costs no allocation
// per line, and a line of megabytes is never held whole. This binary replaces
// the global operator new to count what ConvertLines asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>

#include "cli/Batch.h"
#include "cli/Value.h"
#include "text/NumberText.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<size_t> gAllocations{0}, gBytes{0}, gLargest{0};
// While counting, the allocations after this many fail, as when memory runs out.
constexpr size_t kNeverFail = ~size_t{0};
std::atomic<size_t> gFailAfter{kNeverFail};

void* Allocate(size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) {
        if (gAllocations.load() >= gFailAfter.load()) throw std::bad_alloc();
        ++gAllocations;
        gBytes += n;
        size_t largest = gLargest.load();
        while (n > largest && !gLargest.compare_exchange_weak(largest, n)) {
        }
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

using namespace quorvan;

struct Counted {
    size_t allocations, bytes, largest;
};

// Output that is looked at, not kept: a count of lines and a checksum, so
// that the sink itself allocates nothing.
class Sink : public std::streambuf {
public:
    size_t lines = 0;
    std::uint64_t sum = 0;

protected:
    int overflow(int c) override {
        Take(static_cast<char>(c));
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) Take(s[i]);
        return n;
    }

private:
    void Take(char c) {
        sum = sum * 31 + static_cast<unsigned char>(c);
        lines += c == '\n';
    }
};

const Separators kSeps = Separators::From(".", ",");

cli::BatchConversion MetreToFoot(FormatMode mode, const char* entry) {
    cli::BatchConversion c;
    c.from = ConvertCoefficients("1", "0", "1", kSeps);
    c.to = ConvertCoefficients("3280839895013123359580E-21", "0", "1", kSeps);
    c.setting = ChooseModeSetting(mode, entry);
    c.seps = kSeps;
    return c;
}

// ConvertLines over `input`, counting the allocations of the call itself.
Counted Count(const std::string& input, const cli::BatchConversion& c, Sink& out, Sink& err) {
    std::istringstream in(input);
    std::ostream o(&out), e(&err);
    gAllocations = gBytes = gLargest = 0;
    gCounting = true;
    cli::ConvertLines(in, o, e, c);
    gCounting = false;
    return {gAllocations.load(), gBytes.load(), gLargest.load()};
}

// The lines of a column: values of 1 to 18 significant digits with exponents
// from lo to hi, values that are no number, blank lines, CR LF endings.
enum class Mix { Values, NotNumbers, BlanksAndCrLf };
std::string Column(Mix mix, size_t lines) {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 33;
    };
    std::string text;
    for (size_t i = 0; i < lines; ++i) {
        switch (mix) {
            case Mix::Values: {
                const int digits = 1 + static_cast<int>(next() % 18);
                if (next() % 2) text += '-';
                text += static_cast<char>('1' + next() % 9);
                if (digits > 1) text += '.';
                for (int d = 1; d < digits; ++d) text += static_cast<char>('0' + next() % 10);
                text += 'E' + std::to_string(-30 + static_cast<int>(next() % 61));
                break;
            }
            case Mix::NotNumbers: text += next() % 2 ? "1,5" : "12 m"; break;
            case Mix::BlanksAndCrLf: text += next() % 3 == 0 ? " \t" : next() % 2 ? "  +  \r" : "2.5\r"; break;
        }
        text += '\n';
    }
    return text;
}

struct AllocationCase {
    const char* name;
    FormatMode mode;
    const char* entry;
    Mix mix;
};
class BatchAllocations : public testing::TestWithParam<AllocationCase> {};

// A column of many lines asks for exactly what a column of a few lines asks
// for: the buffers of the call, and nothing per line.
TEST_P(BatchAllocations, NoneForEachLine) {
    const auto& p = GetParam();
    const cli::BatchConversion c = MetreToFoot(p.mode, p.entry);
    const std::string few = Column(p.mix, 100), many = Column(p.mix, 100000);
    Sink out, err;
    Count(many, c, out, err);  // first use of anything the core builds once
    const Counted a = Count(few, c, out, err);
    const Counted b = Count(many, c, out, err);
    EXPECT_EQ(b.allocations, a.allocations) << "allocations for 100000 lines against 100 lines";
    EXPECT_EQ(out.lines, 200100u);
}
INSTANTIATE_TEST_SUITE_P(
    Modes, BatchAllocations,
    testing::Values(AllocationCase{"auto", FormatMode::Auto, "", Mix::Values},
                    AllocationCase{"scientific", FormatMode::Scientific, "4", Mix::Values},
                    AllocationCase{"fixed", FormatMode::Fixed, "2", Mix::Values},
                    AllocationCase{"grouped", FormatMode::Grouped, "2", Mix::Values},
                    AllocationCase{"notNumbers", FormatMode::Auto, "", Mix::NotNumbers},
                    AllocationCase{"blanksAndCrLf", FormatMode::Fixed, "3", Mix::BlanksAndCrLf}),
    [](const auto& info) { return info.param.name; });

// One line of 8 MiB between two short ones: converted (or refused) as
// `convert VALUE` would, with no allocation anywhere near its size.
// The case holds how to build its line, not the line: the parameters exist
// from static initialisation on, and listing the tests must cost nothing.
const size_t kHuge = 8u << 20;
struct HugeLineCase {
    const char* name;
    std::string (*make)();
};
class BatchHugeLine : public testing::TestWithParam<HugeLineCase> {};
TEST_P(BatchHugeLine, ConvertsWithoutHoldingIt) {
    const std::string huge = GetParam().make();
    ASSERT_GE(huge.size(), kHuge);
    const cli::BatchConversion c = MetreToFoot(FormatMode::Auto, "");

    // What `convert VALUE` answers: the whole text, held, through the parser.
    std::string expected = "3.28083989501312336\n";
    Extended x = 0;
    const std::string_view trimmed = TrimmedView(huge);
    const bool blank = trimmed.empty() || trimmed == "-" || trimmed == "+";
    const bool number = !blank && cli::TryValueText(trimmed, kSeps, x);
    if (number) {
        std::string text;
        WriteResultText(text, x, c.from, c.to, c.setting, kSeps, c.resultMaxLength);
        expected += text;
    }
    expected += "\n6.56167979002624672\n";

    std::istringstream in("1\n" + huge + "\n2\n");
    std::ostringstream out, err;
    gAllocations = gBytes = gLargest = 0;
    gCounting = true;
    const size_t bad = cli::ConvertLines(in, out, err, c);
    gCounting = false;
    EXPECT_EQ(out.str(), expected);
    EXPECT_EQ(bad, blank || number ? 0u : 1u) << err.str();
    if (!blank && !number) {
        const std::string start = std::string(trimmed.substr(0, NumberReader::kStartSize));
        EXPECT_EQ(err.str(), "2: '" + start + "...' (" + std::to_string(trimmed.size()) +
                                 " bytes) is not a number (decimal separator '.')\n");
    }
    EXPECT_LT(gLargest.load(), 256u * 1024) << "largest allocation";
    EXPECT_LT(gBytes.load(), 1024u * 1024) << "bytes allocated in all";
}
INSTANTIATE_TEST_SUITE_P(
    Lines, BatchHugeLine,
    testing::Values(HugeLineCase{"leadingZeros", [] { return std::string(kHuge, '0') + "1.5"; }},
                    HugeLineCase{"blanksAround",
                                 [] { return std::string(kHuge / 2, ' ') + "-2.5" + std::string(kHuge / 2, '\t') + "\r"; }},
                    HugeLineCase{"fractionZerosThenDigit", [] { return "0." + std::string(kHuge, '0') + "7"; }},
                    HugeLineCase{"manyDigitsOverflow", [] { return std::string(kHuge, '7'); }},
                    HugeLineCase{"trailingFractionZeros", [] { return "4." + std::string(kHuge, '0'); }},
                    HugeLineCase{"exponentLeadingZeros", [] { return "1E" + std::string(kHuge, '0') + "3"; }},
                    HugeLineCase{"textAfterBlanks", [] { return "12" + std::string(kHuge, ' ') + "m"; }},
                    HugeLineCase{"noNumberAtAll", [] { return std::string(kHuge, 'x'); }},
                    HugeLineCase{"blanksOnly", [] { return std::string(kHuge, ' '); }},
                    HugeLineCase{"pointAlone", [] { return std::string(kHuge, ' ') + "." + std::string(kHuge, ' '); }},
                    HugeLineCase{"exponentWithoutDigit", [] { return std::string(kHuge, '0') + "5e-"; }},
                    HugeLineCase{"signAlone",
                                 [] { return std::string(kHuge, ' ') + "+" + std::string(kHuge, ' '); }}),
    [](const auto& info) { return info.param.name; });

// Output kept in a string whose room is made beforehand: writing it
// allocates nothing.
class Kept : public std::streambuf {
public:
    Kept() { text.reserve(4096); }
    std::string text;

protected:
    int overflow(int c) override {
        text += static_cast<char>(c);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text.append(s, static_cast<size_t>(n));
        return n;
    }
};

// Memory that runs out converting a line stops the run there: the lines
// before it keep their results, and no later line is converted as if the
// failed one had merely been no number.
TEST(BatchMemory, RunningOutStopsTheRun) {
    const cli::BatchConversion c = MetreToFoot(FormatMode::Fixed, "2");
    Sink sink;
    Count("1\n2\n", c, sink, sink);
    // The call's own buffers, with a first line that needs no more.
    const size_t setup = Count("1\n", c, sink, sink).allocations;
    // A result this large is rounded with big integers: the line allocates.
    std::istringstream in("1\n1E300\n2\n");
    Kept out, err;
    std::ostream o(&out), e(&err);
    std::string stopped = "the run went on";
    stopped.reserve(256);
    gAllocations = 0;
    gFailAfter = setup;
    gCounting = true;
    try {
        cli::ConvertLines(in, o, e, c);
    } catch (const std::bad_alloc& x) {
        gCounting = false;
        stopped = x.what();
    }
    gCounting = false;
    gFailAfter = kNeverFail;
    EXPECT_EQ(stopped, "out of memory at line 2; the run stops there");
    EXPECT_EQ(out.text, "3.28\n");
    EXPECT_EQ(err.text, "");
}

// What ConvertLines writes, worked out from each line held whole.
void Reference(const std::string& input, const cli::BatchConversion& c, std::string& out, std::string& err) {
    size_t number = 0;
    for (size_t at = 0; at < input.size();) {
        const size_t lf = input.find('\n', at);
        std::string_view line = std::string_view(input).substr(at, lf == std::string::npos ? std::string::npos : lf - at);
        at = lf == std::string::npos ? input.size() : lf + 1;
        ++number;
        const bool longLine = line.size() >= cli::kLongLine;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view value = TrimmedView(line);
        Extended x = 0;
        if (value.empty() || value == "-" || value == "+") {
        } else if (!cli::TryValueText(value, c.seps, x)) {
            err += std::to_string(number) + ": '" +
                   (longLine ? std::string(value.substr(0, NumberReader::kStartSize)) + "...' (" +
                                   std::to_string(value.size()) + " bytes)"
                             : std::string(value) + "'") +
                   " is not a number (decimal separator '.')\n";
        } else {
            std::string text;
            WriteResultText(text, x, c.from, c.to, c.setting, c.seps, c.resultMaxLength);
            out += text;
        }
        out += '\n';
    }
}

// Input that comes in pieces of uneven sizes, as from a pipe.
class Trickle : public std::streambuf {
public:
    explicit Trickle(const std::string& text) : text_(text) {}

protected:
    int_type underflow() override {
        if (at_ >= text_.size()) return traits_type::eof();
        static const size_t sizes[] = {1, 7, 4096, 70000, 3, 65535, 65536, 2};
        const size_t n = std::min(text_.size() - at_, sizes[step_++ % 8]);
        char* p = const_cast<char*>(text_.data()) + at_;
        setg(p, p, p + n);
        at_ += n;
        return traits_type::to_int_type(*p);
    }

private:
    const std::string& text_;
    size_t at_ = 0, step_ = 0;
};

// Lines a few bytes either side of the reading block's size, after lines
// that shift them against the block, from a whole text and from one that
// comes in pieces: read as the whole lines are.
TEST(BatchBlocks, LinesAroundTheBlockSizeConvertAsHeldWhole) {
    const cli::BatchConversion c = MetreToFoot(FormatMode::Auto, "");
    for (const size_t length : {cli::kLongLine - 2, cli::kLongLine - 1, cli::kLongLine, cli::kLongLine + 1}) {
        for (const std::string& tail : {std::string("1.5"), std::string("1.5\r"), std::string("1.5x"), std::string(" ")}) {
            const std::string line = std::string(length - tail.size(), '0') + tail;
            for (const size_t before : {0u, 1u, 2u, 7u, 1000u}) {
                const std::string input = std::string(before, '3') + "\n" + line + "\n4\n" + line;
                std::string expectedOut, expectedErr;
                Reference(input, c, expectedOut, expectedErr);
                std::istringstream whole(input);
                Trickle pieces(input);
                std::istream trickled(&pieces);
                for (std::istream* in : {static_cast<std::istream*>(&whole), &trickled}) {
                    std::ostringstream out, err;
                    cli::ConvertLines(*in, out, err, c);
                    ASSERT_EQ(out.str(), expectedOut) << length << " bytes after " << before;
                    ASSERT_EQ(err.str(), expectedErr) << length << " bytes after " << before;
                }
            }
        }
    }
}

// A byte-order mark at the very start is skipped, also when a pipe hands it
// over a byte at a time or a line as long as the block follows it.
TEST(BatchBlocks, ByteOrderMarkAtTheStartIsSkipped) {
    const cli::BatchConversion c = MetreToFoot(FormatMode::Auto, "");
    const std::string mark = "\xEF\xBB\xBF";
    for (const std::string& text : {std::string("1\r\n2"), std::string(cli::kLongLine, '0') + "\n2", std::string("")}) {
        std::string expectedOut, expectedErr;
        Reference(text, c, expectedOut, expectedErr);
        const std::string input = mark + text;
        std::istringstream whole(input);
        Trickle pieces(input);  // the first piece is one byte
        std::istream trickled(&pieces);
        for (std::istream* in : {static_cast<std::istream*>(&whole), &trickled}) {
            std::ostringstream out, err;
            EXPECT_EQ(cli::ConvertLines(*in, out, err, c), 0u) << err.str();
            EXPECT_EQ(out.str(), expectedOut) << text.size() << " bytes after the mark";
        }
    }
}

}  // namespace
