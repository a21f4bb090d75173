// The result text in its four forms, and the exact 18-digit rounding behind it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>

#include "convert/FormatValue.h"
#include "support/Localize.h"

using namespace quorvan;
using quorvan::test::Localize;

namespace {

using Limits = std::numeric_limits<Extended>;

// The meaning of digits depends on the mode: exponent figures in Scientific, decimal places in
// Fixed and Grouped. Precision counts significant digits.
struct Mode {
    FormatMode mode;
    int precision, digits;
};
// What Calculate passes for each list entry.
Mode AutoMode() { return {FormatMode::Auto, 18, 18}; }
Mode Sci(int n) { return {FormatMode::Scientific, n, 1}; }
Mode Fix(int n) { return {FormatMode::Fixed, 18, n}; }
Mode Grp(int n) { return {FormatMode::Grouped, 18, n}; }

struct FormatCase {
    const char* name;
    Extended value;
    Mode mode;
    std::string expected;  // written with "." and ","
};

struct SeparatorSet {
    const char* name;
    Separators seps;
};
// The third set has a group separator of three bytes, so code that counts one byte per separator
// would fail on it.
const SeparatorSet kSeparatorSets[] = {
    {"point", Separators::From(".", ",")},
    {"comma", Separators::From(",", ".")},
    {"narrowNoBreakSpace", Separators::From(",", "\xe2\x80\xaf")},
};

// The expected texts follow two rounding rules. A tie at the 18th significant digit goes to the
// even digit: 123456789012345678.5 and 123456789012345677.5 both end in 678. A tie at a shorter
// length goes away from zero: 2.5 without decimals gives 3, and -2.5 gives -3. From 1E18 on, Fixed
// and Grouped fall back to the Auto form. A result that rounds to zero loses its minus sign, as do
// infinity and NaN. The L suffix matters, since a double cannot hold 123456789012345678.5.
const FormatCase kCases[] = {
    // The worked table, row by row.
    {"table1234_5Auto", 1234.5L, AutoMode(), "1234.5"},
    {"table1234_5Sci", 1234.5L, Sci(4), "1.235E+3"},
    {"table1234_5Fixed", 1234.5L, Fix(2), "1234.50"},
    {"table1234_5Grouped", 1234.5L, Grp(2), "1,234.50"},
    {"tableSmallAuto", 0.000012345L, AutoMode(), "1.2345E-5"},
    {"tableSmallSci", 0.000012345L, Sci(4), "1.235E-5"},
    {"tableSmallFixed", 0.000012345L, Fix(2), "0.00"},
    {"tableSmallGrouped", 0.000012345L, Grp(2), "0.00"},
    {"table1E25Auto", 1E25L, AutoMode(), "1E25"},
    {"table1E25Sci", 1E25L, Sci(4), "1.000E+25"},
    {"table1E25Fixed", 1E25L, Fix(2), "1E25"},
    {"table1E25Grouped", 1E25L, Grp(2), "1E25"},
    {"tableMinus3Auto", -3.0L, AutoMode(), "-3"},
    {"tableMinus3Sci", -3.0L, Sci(4), "-3.000E+0"},
    {"tableMinus3Fixed", -3.0L, Fix(2), "-3.00"},
    {"tableMinus3Grouped", -3.0L, Grp(2), "-3.00"},
    {"tableZeroAuto", 0.0L, AutoMode(), "0"},
    {"tableZeroSci", 0.0L, Sci(4), "0.000E+0"},
    {"tableZeroFixed", 0.0L, Fix(2), "0.00"},
    {"tableZeroGrouped", 0.0L, Grp(2), "0.00"},
    // Auto: the switches to exponent notation at 1E-4/1E-5 and 1E17/1E18.
    {"auto0_0001", 0.0001L, AutoMode(), "0.0001"},
    {"auto0_00001", 0.00001L, AutoMode(), "1E-5"},
    {"autoJustBelow1E4", 0.00009999L, AutoMode(), "9.999E-5"},
    {"auto0_000123", 0.000123L, AutoMode(), "0.000123"},
    {"auto1E17", 1E17L, AutoMode(), "100000000000000000"},
    {"auto1E18", 1E18L, AutoMode(), "1E18"},
    {"autoEighteenNines", 999999999999999999.0L, AutoMode(), "999999999999999999"},
    {"autoNinesRoundIntoE18", 999999999999999999.75L, AutoMode(), "1E18"},
    {"autoThird", 1.0L / 3, AutoMode(), "0.333333333333333333"},
    {"autoTwoThirds", 2.0L / 3, AutoMode(), "0.666666666666666667"},
    {"autoLarge", 123456789012345678901.0L, AutoMode(), "1.23456789012345679E20"},
    {"autoMinusLarge", -123456789012345678901.0L, AutoMode(), "-1.23456789012345679E20"},
    {"autoFraction", -12.375L, AutoMode(), "-12.375"},
    {"autoMaxFinite", Limits::max(), AutoMode(), "1.18973149535723177E4932"},
    {"autoMinNormal", Limits::min(), AutoMode(), "3.36210314311209351E-4932"},
    // Ties at the 18th digit go to the even digit.
    {"tie18DownToEven", 123456789012345678.5L, AutoMode(), "123456789012345678"},
    {"tie18UpToEven", 123456789012345677.5L, AutoMode(), "123456789012345678"},
    {"tie18AtE18Down", 1000000000000000005.0L, AutoMode(), "1E18"},
    {"tie18AtE18Up", 1000000000000000015.0L, AutoMode(), "1.00000000000000002E18"},
    {"tie18Quarter", 12345678901234567.25L, AutoMode(), "12345678901234567.2"},
    {"tie18ThreeQuarters", 12345678901234567.75L, AutoMode(), "12345678901234567.8"},
    // Scientific: precision clamped to 2..18, exponent figures.
    {"sciEighteen", -1.5E1234L, Sci(18), "-1.50000000000000000E+1234"},
    {"sciPrecisionBelow2", 1234.5L, Sci(1), "1.2E+3"},
    {"sciPrecisionAbove18", 1.0L / 3, Sci(40), "3.33333333333333333E-1"},
    {"sciThreeExponentFigures", 1234.5L, {FormatMode::Scientific, 4, 3}, "1.235E+003"},
    {"sciThreeFiguresNegative", 0.000012345L, {FormatMode::Scientific, 4, 3}, "1.235E-005"},
    {"sciFourFiguresCountAsNone", 1234.5L, {FormatMode::Scientific, 4, 4}, "1.235E+3"},
    {"sciZeroThreeFigures", 0.0L, {FormatMode::Scientific, 3, 3}, "0.00E+000"},
    {"sciCarryIntoExponent", 9.9996L, Sci(4), "1.000E+1"},
    {"sciHalfUpAtK", 1.2345L, Sci(4), "1.235E+0"},
    // Fixed.
    {"fixedTinyNegativeLosesSign", -0.004L, Fix(2), "0.00"},
    {"fixedHalfUpNegative", -0.005L, Fix(2), "-0.01"},
    {"fixed0_125", 0.125L, Fix(2), "0.13"},
    {"fixed2_5", 2.5L, Fix(0), "3"},
    {"fixedMinus2_5", -2.5L, Fix(0), "-3"},
    {"fixed0_006", 0.006L, Fix(2), "0.01"},
    {"fixed1_005", 1.005L, Fix(2), "1.01"},
    {"fixedCarryAddsFigure", 9.9999L, Fix(2), "10.00"},
    {"fixedEighteenDecimals", 123456789.5L, Fix(18), "123456789.500000000000000000"},
    {"fixedSmallNeedsLeadingZeros", 0.000012345L, Fix(7), "0.0000123"},
    {"fixedRoundsIntoFirstPlace", 0.00005L, Fix(4), "0.0001"},
    {"fixedBelowHalfOfLastPlace", 0.000049999L, Fix(4), "0.0000"},
    {"fixedTooSmallForOnePlace", 0.00005L, Fix(3), "0.000"},
    {"fixed1E17", 1E17L, Fix(2), "100000000000000000.00"},
    {"fixed1E18", 1E18L, Fix(2), "1E18"},
    {"fixedLargeKeeps18Digits", 123456789012345678.0L, Fix(3), "123456789012345678.000"},
    {"fixedMinusZero", -0.0L, Fix(2), "0.00"},
    {"fixedDenormal", Limits::denorm_min(), Fix(2), "0.00"},
    // Grouped.
    {"grouped1234567", 1234567.0L, Grp(2), "1,234,567.00"},
    {"grouped123456", 123456.0L, Grp(2), "123,456.00"},
    {"grouped1E17", 1E17L, Grp(0), "100,000,000,000,000,000"},
    {"grouped1E18", 1E18L, Grp(0), "1E18"},
    {"groupedCarryAddsGroup", 999.995L, Grp(2), "1,000.00"},
    {"groupedNegative", -12345.678L, Grp(1), "-12,345.7"},
    {"groupedBelowOne", 0.5L, Grp(1), "0.5"},
    {"grouped18Digits", -123456789012345678.0L, Grp(18), "-123,456,789,012,345,678.000000000000000000"},
    // No value, no sign.
    {"autoMinusZero", -0.0L, AutoMode(), "0"},
    {"sciMinusZero", -0.0L, Sci(3), "0.00E+0"},
    {"autoDenormal", -Limits::denorm_min(), AutoMode(), "0"},
    {"autoInf", Limits::infinity(), AutoMode(), "INF"},
    {"fixedMinusInf", -Limits::infinity(), Fix(2), "INF"},
    {"sciNan", Limits::quiet_NaN(), Sci(5), "NAN"},
    {"groupedNan", -Limits::quiet_NaN(), Grp(2), "NAN"},
};

class FormatValueTest : public testing::TestWithParam<std::tuple<FormatCase, SeparatorSet>> {};
TEST_P(FormatValueTest, Writes) {
    const auto& [c, set] = GetParam();
    EXPECT_EQ(FormatValue(c.value, c.mode.mode, c.mode.precision, c.mode.digits, set.seps), Localize(c.expected, set.seps));
}
INSTANTIATE_TEST_SUITE_P(Values, FormatValueTest, testing::Combine(testing::ValuesIn(kCases), testing::ValuesIn(kSeparatorSets)),
                         [](const auto& info) {
                             // Gives names such as "table1234_5Auto_comma". They must be unique
                             // and made of letters, digits and underscores, which is why 1234.5 is
                             // spelt 1234_5.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// glibc's "%.17Le" is correctly rounded (ties to even); only the test may use it,
// and only under the C locale.
std::string ReferenceScientific18(Extended value) {
    // Copied into a string because a later setlocale call may overwrite the storage behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    // The longest text takes 26 characters: sign, digit, point, 17 decimals, "e", sign and four
    // exponent figures.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", static_cast<long double>(value));
    std::setlocale(LC_NUMERIC, previous.c_str());
    std::string s(buf);
    const size_t e = s.find('e');
    // Needs a finite value, since "inf" and "nan" have no 'e' to find. stoi drops the zeros that
    // printf pads the exponent with, so 1234.5 goes from "e+03" to "E+3".
    const int exponent = std::stoi(s.substr(e + 1));
    return s.substr(0, e) + "E" + (exponent >= 0 ? "+" : "-") + std::to_string(std::abs(exponent));
}

void ExpectAgreesWithReference(Extended value) {
    const Separators point = Separators::From(".", ",");
    // A fatal assertion leaves this helper but not the caller's loop, so the values after a
    // mismatch are still compared.
    ASSERT_EQ(FormatValue(value, FormatMode::Scientific, 18, 1, point), ReferenceScientific18(value))
        << "significand and exponent of " << static_cast<double>(value);
}

TEST(Exact18Digits, AgreesWithCorrectlyRoundedReferenceAcrossTheRange) {
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 20000; ++i) {
        // With the top bit set, m lies between 2^63 and 2^64, so the size of the value depends
        // almost wholly on e.
        const std::uint64_t m = random() | (std::uint64_t{1} << 63);
        // Half over the whole exponent range, half in the everyday range.
        const int e = i % 2 ? static_cast<int>(random() % 32700) - 16445 : static_cast<int>(random() % 400) - 263;
        ExpectAgreesWithReference(static_cast<Extended>(std::ldexp(static_cast<long double>(m), e)));
    }
    for (Extended v : std::initializer_list<Extended>{Limits::max(), Limits::min(), 1E-21L, 1E38L, 1.7E38L, 3.4E38L, 0.01L,
                                                      1E18L, 9.2E18L, 1E-39L, 3.3E-31L, 1E-58L, 1E-59L, 1E-60L})
        ExpectAgreesWithReference(v);
}

TEST(Exact18Digits, TiesAtTheEighteenthDigitGoToEven) {
    std::mt19937_64 random(7);
    // K / 2^u with K * 5^u a 19-digit number ending in 5: an exact decimal tie.
    for (int u = 1; u <= 26; ++u) {
        std::uint64_t five = 1;
        for (int j = 0; j < u; ++j) five *= 5;
        // Bounds K so that K * 5^u has 19 digits. For u = 1 low is 200000000000000001; half of it
        // is 100000000000000000.5, a tie that goes to the even digit 0.
        const std::uint64_t low = 1000000000000000000ULL / five + 1, high = 9999999999999999999ULL / five;
        for (int i = 0; i < 200; ++i) {
            std::uint64_t k = low + random() % (high - low);
            // K has to be odd: an even K times a power of five ends in 0, which leaves no tie at
            // the 18th digit.
            k |= 1;
            if (k > high) continue;
            ExpectAgreesWithReference(static_cast<Extended>(std::ldexp(static_cast<long double>(k), -u)));
        }
    }
    // 19-digit whole numbers ending in 5, and multiples of ten of them.
    for (int i = 0; i < 2000; ++i) {
        // Dividing and multiplying by 10 clears the last figure before 5 is added. The largest n
        // is 8999999999999999995, which is below 2^63 and converts exactly.
        const std::uint64_t n = (1000000000000000000ULL + random() % 8000000000000000000ULL) / 10 * 10 + 5;
        ExpectAgreesWithReference(static_cast<Extended>(n));
        // The bound keeps n * 10 below 1.8E19 and so under 2^64, where a 64-bit significand holds
        // the product exactly. A rounded product might no longer be a tie.
        if (n < 1800000000000000000ULL) ExpectAgreesWithReference(static_cast<Extended>(n) * 10);
    }
}

}  // namespace

namespace {

// Arguments no caller passes still give a sound text of bounded length.
TEST(FormatValueArguments, OddPrecisionAndDigitsNeverFail) {
    const Separators seps = Separators::From(",", "\xe2\x80\xaf");
    // INT_MIN and INT_MAX would expose arithmetic that overflows before a count is clamped; 19 and
    // 40 lie just above and far above 18.
    const int counts[] = {INT_MIN, -19, -1, 0, 1, 3, 4, 19, 40, INT_MAX};
    for (Extended v : std::initializer_list<Extended>{0.0L, -1234.5L, 9.99999999999999999999L, 1E-30L, -1E30L, Limits::max(),
                                                      Limits::min()})
        for (FormatMode mode : {FormatMode::Auto, FormatMode::Scientific, FormatMode::Fixed, FormatMode::Grouped})
            for (int precision : counts)
                for (int digits : counts) {
                    const Text s = FormatValue(v, mode, precision, digits, seps);
                    EXPECT_FALSE(s.empty());
                    // For scale, a sign, 18 digits, five separators of three bytes, a point and 18
                    // decimals make 53 bytes. The bound proves that a count of INT_MAX does not
                    // stretch the text to match.
                    EXPECT_LT(s.size(), 80u) << s;
                }
}

}  // namespace
