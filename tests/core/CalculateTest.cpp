// The computing half of a calculation: mode and note, the guard, the input,
// the guarded convert-and-format step and its captions.
#include <gtest/gtest.h>

#include "convert/Calculate.h"
#include "number/Error.h"
#include "support/Localize.h"

using namespace quorvan;
using quorvan::test::Localize;

namespace {

// The first argument is the decimal separator and the second groups thousands; kComma swaps the
// two, so a mix-up between them shows as a wrong text or a refused input.
const Separators kPoint = Separators::From(".", ",");
const Separators kComma = Separators::From(",", ".");
// This grouping separator is one character of three UTF-8 bytes. It makes a length check that
// counts bytes give other results than one that counts characters.
const Separators kNarrowSpace = Separators::From(",", "\xe2\x80\xaf");

// Factor 1, offset 0 and power 1 leave a value as it is. With these on both sides of a conversion,
// the expected texts depend on formatting alone.
const Coefficients kNeutral{1, 0, 1};

// The index must mean the same set here as in the choice made inside ResultDisplayTest. The words
// become part of a test name, where GoogleTest wants plain letters, digits and underscores.
const char* SeparatorName(int which) { return which == 0 ? "point" : which == 1 ? "comma" : "narrowSpace"; }

// One entry of the precision box with the setting it must give. In the fixed and grouped cases the
// entry becomes digits and precision stays 18; in the scientific cases the entry becomes precision
// and digits stays 1.
struct SettingCase {
    const char* name;
    FormatMode mode;
    Text entry;
    int precision, digits;
    Text note, caption;
};
class ModeSettingTest : public testing::TestWithParam<SettingCase> {};
TEST_P(ModeSettingTest, GivesPrecisionAndNote) {
    const auto& c = GetParam();
    const ModeSetting s = ChooseModeSetting(c.mode, c.entry);
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.precision, c.precision);
    EXPECT_EQ(s.digits, c.digits);
    EXPECT_EQ(s.resultNote, c.note);
    EXPECT_EQ(s.resultCaption, c.caption);
}
// The noun is singular for exactly 1, so 0 gives "0 decimal places". The entry " 12 " is trimmed
// before it is read, and Auto gives 18 and 18 without reading its entry, which is why text that is
// no number raises nothing there.
INSTANTIATE_TEST_SUITE_P(
    Entries, ModeSettingTest,
    testing::Values(
        SettingCase{"fixedThree", FormatMode::Fixed, "3", 18, 3, "to 3 decimal places", " Result to 3 decimal places "},
        SettingCase{"fixedOne", FormatMode::Fixed, "1", 18, 1, "to 1 decimal place", " Result to 1 decimal place "},
        SettingCase{"groupedZero", FormatMode::Grouped, "0", 18, 0, "to 0 decimal places", " Result to 0 decimal places "},
        SettingCase{"groupedTrimmedEntry", FormatMode::Grouped, " 12 ", 18, 12, "to 12 decimal places",
                    " Result to 12 decimal places "},
        SettingCase{"scientificTwo", FormatMode::Scientific, "2", 2, 1, "to 2 digits", " Result to 2 digits "},
        SettingCase{"scientificOne", FormatMode::Scientific, "1", 1, 1, "to 1 digit", " Result to 1 digit "},
        SettingCase{"scientificEighteen", FormatMode::Scientific, "18", 18, 1, "to 18 digits", " Result to 18 digits "},
        SettingCase{"autoIgnoresEntry", FormatMode::Auto, "not a number", 18, 18, "", " Result "}),
    [](const auto& info) { return info.param.name; });

// Outer blanks are forgiven elsewhere, but a blank between digits, a hexadecimal prefix, an
// exponent, a lone sign and a number beyond 32 bits are refused.
TEST(ModeSetting, ATamperedEntryIsNoValidInteger) {
    for (const Text entry : {"3.5", "abc", "", "+", "1 2", "0x10", "99999999999", "1e1"}) {
        try {
            ChooseModeSetting(FormatMode::Fixed, entry);
            // Reached only when nothing was raised. It records the failure and lets the loop go on
            // to the remaining entries.
            ADD_FAILURE() << entry;
        } catch (const Error& e) {
            // The message quotes the entry, so the error is caught by hand instead of with
            // EXPECT_THROW, which would check its type alone.
            EXPECT_EQ(std::string(e.what()), "'" + entry + "' is not a valid integer value");
        }
        // Scientific mode uses the entry as precision instead of decimals, yet it must refuse the
        // same texts.
        EXPECT_THROW(ChooseModeSetting(FormatMode::Scientific, entry), Error) << entry;
    }
}

// A name fails when nothing but blanks is in it or when its very first character is a hyphen.
// Headings in the unit list, such as "---- Imperial", are kept out of calculations this way.
TEST(Guard, RealUnitNames) {
    EXPECT_TRUE(IsRealUnitName("Metre"));
    EXPECT_TRUE(IsRealUnitName("  Foot  "));
    EXPECT_FALSE(IsRealUnitName(""));
    EXPECT_FALSE(IsRealUnitName("   "));
    EXPECT_FALSE(IsRealUnitName("-"));
    EXPECT_FALSE(IsRealUnitName("---- Imperial"));
    // The list's name, untrimmed, decides: "< -5 degrees, 1" is a unit.
    EXPECT_TRUE(IsRealUnitName(" -5 degrees"));
    EXPECT_TRUE(IsRealUnitName("  ---- Imperial"));
}

// Only the decimal separator of the region is accepted. The grouping separator is refused rather
// than skipped, so "1,5" under kPoint is an error and does not become 15.
TEST(Input, TrimmedAndConvertedWithTheRegionalSeparator) {
    EXPECT_TRUE(CheckInput("  12.5 ", kPoint).ok);
    EXPECT_EQ(CheckInput("\t12.5\t", kPoint).value, 12.5L);
    // A lone decimal separator counts as a number although it has no digits, unlike a lone sign,
    // which is refused below.
    EXPECT_TRUE(CheckInput(".", kPoint).ok);
    for (const Text bad : {"", "   ", "-", "+", "abc", "1,5"}) EXPECT_FALSE(CheckInput(bad, kPoint).ok) << bad;
    EXPECT_EQ(CheckInput("1,5", kComma).value, 1.5L);
    EXPECT_FALSE(CheckInput("1.5", kComma).ok);
}

// The texts are given as factor, offset, power. The factor is compared with a long double literal,
// so a conversion that went through double would fail wherever long double is wider.
TEST(Coefficients, ConvertInOrderAndRaiseUnprotected) {
    const Coefficients c = ConvertCoefficients("1.8", "32", "1", kPoint);
    EXPECT_EQ(c.factor, 1.8L);
    EXPECT_EQ(c.offset, 32);
    EXPECT_EQ(c.power, 1);
    try {
        // Under kComma the point in the factor is invalid, while "0" and "1" would convert. The
        // error must therefore quote the factor, and it reaches the caller as an exception, not as
        // a failed result.
        ConvertCoefficients("0.3048", "0", "1", kComma);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "'0.3048' is not a valid floating point value");
    }
}

// A value, the mode and entry to format it with, and the expected display. The text is kept in one
// notation and localized in the test, so a single row serves the three separator sets.
struct DisplayCase {
    const char* name;
    Extended x;
    FormatMode mode;
    Text entry;
    Text text;  // written with "." and ","
    Text note, caption;
    bool red, trimmed;
};
// Combined with the indexes 0, 1 and 2, the ten rows give thirty tests.
class ResultDisplayTest : public testing::TestWithParam<std::tuple<DisplayCase, int>> {};
TEST_P(ResultDisplayTest, ShowsTextNoteAndCaption) {
    const auto& [c, which] = GetParam();
    const Separators& seps = which == 0 ? kPoint : which == 1 ? kComma : kNarrowSpace;
    // The setting comes from ChooseModeSetting rather than being filled in by hand, so a note that
    // changes on the way to the display is checked against the one the entry really produces.
    const ResultDisplay d =
        ConvertAndFormat(c.x, kNeutral, kNeutral, ChooseModeSetting(c.mode, c.entry), seps, kResultMaxLength);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.text, Localize(c.text, seps));
    EXPECT_EQ(d.resultNote, c.note);
    EXPECT_EQ(d.resultCaption, c.caption);
    EXPECT_EQ(d.captionRed, c.red);
    EXPECT_EQ(d.trimmed, c.trimmed);
}
// Fixed and grouped texts lose trailing zeros until they have 25 characters. 123456789.5 with 18
// decimals has 28, so three zeros go. The negative grouped value has 26 with ".0"; dropping the
// zero leaves a bare point, which goes too, giving 24. Scientific and Auto texts are not trimmed:
// at 26 characters the caption turns red, and the same scientific text without its minus sign has
// 25 and fits. The E1234 literals need a long double with a wider exponent range than double.
INSTANTIATE_TEST_SUITE_P(
    Values, ResultDisplayTest,
    testing::Combine(
        testing::Values(
            DisplayCase{"fixedTooLargeDropsNote", 1E25L, FormatMode::Fixed, "2", "1E25", "", " Result ", false, false},
            DisplayCase{"groupedTooLargeDropsNote", -1E25L, FormatMode::Grouped, "2", "-1E25", "", " Result ", false, false},
            DisplayCase{"fixedFits", 2.5L, FormatMode::Fixed, "3", "2.500", "to 3 decimal places",
                        " Result to 3 decimal places ", false, false},
            DisplayCase{"fixedTrimsThreeZeros", 123456789.5L, FormatMode::Fixed, "18", "123456789.500000000000000",
                        "to 18 decimal places (trailing 0's truncated)",
                        " Result to 18 decimal places (trailing 0's truncated) ", false, true},
            DisplayCase{"groupedStopsWhenItFits", 123456789012345678.0L, FormatMode::Grouped, "18",
                        "123,456,789,012,345,678.0", "to 18 decimal places (trailing 0's truncated)",
                        " Result to 18 decimal places (trailing 0's truncated) ", false, true},
            DisplayCase{"groupedNegativeLosesPoint", -123456789012345678.0L, FormatMode::Grouped, "18",
                        "-123,456,789,012,345,678", "to 18 decimal places (trailing 0's truncated)",
                        " Result to 18 decimal places (trailing 0's truncated) ", false, true},
            DisplayCase{"scientificNeedsScrolling", -1.5E1234L, FormatMode::Scientific, "18", "-1.50000000000000000E+1234",
                        "to 18 digits", " Result to 18 digits (may need scrolling) ", true, false},
            DisplayCase{"scientificJustFits", 1.5E1234L, FormatMode::Scientific, "18", "1.50000000000000000E+1234",
                        "to 18 digits", " Result to 18 digits ", false, false},
            DisplayCase{"autoNeedsScrolling", -1.23456789012345678E-1234L, FormatMode::Auto, "", "-1.23456789012345678E-1234",
                        "", " Result (may need scrolling) ", true, false},
            DisplayCase{"autoFits", 1.0L / 3, FormatMode::Auto, "", "0.333333333333333333", "", " Result ", false, false}),
        testing::Values(0, 1, 2)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + SeparatorName(std::get<1>(info.param)); });

// With a limit of 10, "123456789.250" has 13 characters and losing its one trailing zero leaves
// 12. The shortened text is kept, but since it still does not fit, trimmed stays false and the
// note says nothing of truncated zeros.
TEST(ResultDisplay, StillTooLongAfterTrimmingGetsOnlyTheScrollingMark) {
    const ModeSetting setting = ChooseModeSetting(FormatMode::Fixed, "3");
    const ResultDisplay d = ConvertAndFormat(123456789.25L, kNeutral, kNeutral, setting, kPoint, 10);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.text, "123456789.25");
    EXPECT_EQ(d.resultNote, "to 3 decimal places");
    EXPECT_EQ(d.resultCaption, " Result to 3 decimal places (may need scrolling) ");
    EXPECT_TRUE(d.captionRed);
    EXPECT_FALSE(d.trimmed);
}

// The whole part ends in zeros as well, so trimming must stop at the decimal separator; going on
// would change the value. The result has 24 characters.
TEST(ResultDisplay, TrimmingRemovesABareRegionalDecimalSeparator) {
    // Under "," the "." in the text separates thousands and must stay.
    const ModeSetting setting = ChooseModeSetting(FormatMode::Grouped, "18");
    const ResultDisplay d = ConvertAndFormat(-1E17L, kNeutral, kNeutral, setting, kComma, kResultMaxLength);
    EXPECT_EQ(d.text, "-100.000.000.000.000.000");
    EXPECT_TRUE(d.trimmed);
}

// The 25-character limit counts characters as the system encoding decodes
// the text: a no-break space of one byte in a single-byte code page, of one
// byte in a double-byte page where it is no lead byte, of two bytes in UTF-8.
TextEncoding CodePage932() {
    // A set bit marks a byte that begins a two-byte character. 0xA0 lies between the two ranges,
    // so in this encoding it stands as a character by itself.
    std::bitset<256> lead;
    for (int b = 0x81; b <= 0x9F; ++b) lead[b] = true;
    for (int b = 0xE0; b <= 0xFC; ++b) lead[b] = true;
    return TextEncoding::DoubleByte(lead);
}
// A grouped value whose separators carry their own encoding. The limit is reached or missed
// depending on how many characters that encoding sees in the grouping separator.
struct EncodedDisplayCase {
    const char* name;
    Separators seps;
    Extended x;
    Text text;  // written with "." and ","
    bool trimmed;
};
// GoogleTest finds this by argument type and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const EncodedDisplayCase& c, std::ostream* os) { *os << c.name; }
class EncodedResultDisplay : public testing::TestWithParam<EncodedDisplayCase> {};
// The entry is "4" throughout, so a text starts with four decimals and can lose at most four zeros
// and the separator before them.
TEST_P(EncodedResultDisplay, TrimsToTwentyFiveCharactersOfTheSystemEncoding) {
    const auto& c = GetParam();
    const ResultDisplay d =
        ConvertAndFormat(c.x, kNeutral, kNeutral, ChooseModeSetting(FormatMode::Grouped, "4"), c.seps, kResultMaxLength);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.text, Localize(c.text, c.seps));
    EXPECT_FALSE(d.captionRed);
    EXPECT_EQ(d.trimmed, c.trimmed);
    const Text note = c.trimmed ? "to 4 decimal places (trailing 0's truncated)" : "to 4 decimal places";
    EXPECT_EQ(d.resultNote, note);
    EXPECT_EQ(d.resultCaption, " Result " + note + " ");
}
// 123,456,789,012,345,678.0000 has 28 characters and loses three zeros to reach 25. The 16-digit
// value has 26 and loses one; the 15-digit value has 24 and is left alone. With a two-byte
// separator the trimmed text is 25 characters but 30 bytes, so counting bytes would trim further
// and these rows would fail.
INSTANTIATE_TEST_SUITE_P(
    NoBreakSpace, EncodedResultDisplay,
    testing::Values(
        EncodedDisplayCase{"singleBytePage", Separators::From(".", "\xa0", TextEncoding::SingleByte()),
                           123456789012345678.0L, "123,456,789,012,345,678.0", true},
        EncodedDisplayCase{"singleBytePageNegative", Separators::From(".", "\xa0", TextEncoding::SingleByte()),
                           -123456789012345678.0L, "-123,456,789,012,345,678", true},
        EncodedDisplayCase{"singleBytePageOneZeroOver", Separators::From(".", "\xa0", TextEncoding::SingleByte()),
                           1234567890123456.0L, "1,234,567,890,123,456.000", true},
        EncodedDisplayCase{"singleBytePageFits", Separators::From(".", "\xa0", TextEncoding::SingleByte()),
                           123456789012345.0L, "123,456,789,012,345.0000", false},
        EncodedDisplayCase{"doubleBytePage", Separators::From(".", "\xa0", CodePage932()),
                           123456789012345678.0L, "123,456,789,012,345,678.0", true},
        EncodedDisplayCase{"doubleBytePageTwoByteSeparator", Separators::From(".", "\x81\x40", CodePage932()),
                           123456789012345678.0L, "123,456,789,012,345,678.0", true},
        EncodedDisplayCase{"utf8", Separators::From(".", "\xc2\xa0", TextEncoding::Utf8()),
                           123456789012345678.0L, "123,456,789,012,345,678.0", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A zero input meets a power of -1, which divides by zero. ConvertAndFormat catches that and
// reports it through ok, while the note and caption stay as the setting made them.
TEST(ResultDisplay, AFaultKeepsTheSettingsNoteAndCaption) {
    const ModeSetting setting = ChooseModeSetting(FormatMode::Fixed, "2");
    const Coefficients litresPer100km{1, 0, 1}, milesPerGallon{235.214583L, 0, -1};
    const ResultDisplay d = ConvertAndFormat(0, litresPer100km, milesPerGallon, setting, kPoint, kResultMaxLength);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.text, "");
    EXPECT_EQ(d.resultNote, "to 2 decimal places");
    EXPECT_EQ(d.resultCaption, " Result to 2 decimal places ");
    EXPECT_FALSE(d.captionRed);
    // The same coefficients work with 10, so the fault above comes from the value and not from the
    // units.
    EXPECT_TRUE(ConvertAndFormat(10, litresPer100km, milesPerGallon, setting, kPoint, kResultMaxLength).ok);
}

// Coefficients are held as text and converted during a calculation, so a unit with empty or
// malformed ones can be built here. The defaults leave a value unchanged.
Unit MakeUnit(Text name, Text factor = "1", Text offset = "0", Text power = "1") {
    return Unit{std::move(name), std::move(factor), std::move(offset), std::move(power)};
}

// One request is reused and altered step by step, so what an earlier step set still counts in the
// later ones.
TEST(Calculation, RunsEveryStepInOrder) {
    CalculationRequest r;
    r.mode = FormatMode::Fixed;
    r.precisionEntry = "2";
    r.from = MakeUnit("Celsius");
    r.to = MakeUnit("Fahrenheit", "1.8", "32");
    r.input = " 100 ";
    // 100 times 1.8 plus 32 gives 212, and the blanks around the input do no harm.
    CalculationOutcome o = ComputeCalculation(r, kPoint);
    EXPECT_EQ(o.stage, CalculationStage::Shown);
    EXPECT_EQ(o.display.text, "212.00");
    EXPECT_EQ(o.setting.resultNote, "to 2 decimal places");

    r.input = "-";
    o = ComputeCalculation(r, kPoint);
    EXPECT_EQ(o.stage, CalculationStage::InputRejected);
    // Even without a result the display carries the caption of the new setting, so a caller can
    // show it as it stands.
    EXPECT_EQ(o.display.resultCaption, " Result to 2 decimal places ");

    // The input is still "-" and the coefficients are empty, so either would stop the run
    // differently if it were looked at before the guard.
    r.to = MakeUnit("---- Imperial", "", "", "");
    o = ComputeCalculation(r, kPoint);
    EXPECT_EQ(o.stage, CalculationStage::StoppedAtGuard) << "the guard comes before the input and the coefficients";
    EXPECT_EQ(o.setting.resultNote, "to 2 decimal places");

    r.to = MakeUnit("Per litre", "1", "0", "-1");
    r.input = "0";
    EXPECT_EQ(ComputeCalculation(r, kPoint).stage, CalculationStage::Faulted);
}

// Errors in the entry or the coefficients leave ComputeCalculation as exceptions; a fault while
// converting comes back as the Faulted stage instead. A caller has to handle both.
TEST(Calculation, UnprotectedErrorsPassToTheCaller) {
    CalculationRequest r;
    r.mode = FormatMode::Scientific;
    r.precisionEntry = "4.5";
    r.from = MakeUnit("Metre");
    r.to = MakeUnit("Foot", "3.28");
    r.input = "1";
    EXPECT_THROW(ComputeCalculation(r, kPoint), Error);
    r.precisionEntry = "4";
    EXPECT_EQ(ComputeCalculation(r, kPoint).display.text, "3.280E+0");
    // A coefficient that no longer converts raises even when the input was rejected.
    r.input = "abc";
    // The units have not changed since the call that worked: "3.28" is a number under kPoint and
    // stops being one under kComma.
    EXPECT_THROW(ComputeCalculation(r, kComma), Error);
}

// The window shows each step through RunCalculation's hooks, and what it
// shows runs nested handlers: the order of the calls is its order of side
// effects, and where an error stops the run is where the window stops.
struct HookCase {
    const char* name;
    Text entry;
    Text input;
    // The units are given twice: in the request and as the answers of fetchUnit.
    Unit from, to;
    bool showingFails;           // showResult raises, as a nested handler might
    std::vector<Text> calls;     // the hooks called, in order
    const char* stage;           // or "raises"
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

class RunCalculationTest : public testing::TestWithParam<HookCase> {};
// The hooks write to one list, so their order relative to each other is checked and not just
// whether they ran.
TEST_P(RunCalculationTest, CallsTheHooksInTheWindowsOrder) {
    const HookCase& c = GetParam();
    CalculationRequest r;
    r.mode = FormatMode::Fixed;
    r.precisionEntry = c.entry;
    r.input = c.input;
    r.from = c.from;
    r.to = c.to;
    std::vector<Text> calls;
    CalculationHooks hooks;
    hooks.showSetting = [&](const ModeSetting& s) { calls.push_back("setting " + s.resultNote); };
    hooks.showInputValidity = [&](bool ok) { calls.push_back(ok ? "input ok" : "input bad"); };
    // The side is logged before the unit is handed back, so a fetch stays in the list even when
    // converting that unit raises.
    hooks.fetchUnit = [&](UnitSide side) {
        calls.push_back(side == UnitSide::From ? "fetch From" : "fetch To");
        return side == UnitSide::From ? r.from : r.to;
    };
    hooks.showResult = [&](const ResultDisplay& d) {
        // Logged before the throw, so a showing that fails still counts as a call.
        calls.push_back("result " + d.text);
        if (c.showingFails) throw Error("the result box refused");
    };
    // This value survives only if RunCalculation raises an Error. An exception of another type is
    // not caught and fails the test.
    Text stage = "raises";
    try {
        const CalculationOutcome o = RunCalculation(r, kPoint, hooks);
        stage = o.stage == CalculationStage::Shown            ? "Shown"
                : o.stage == CalculationStage::Faulted        ? "Faulted: " + o.display.fault
                : o.stage == CalculationStage::InputRejected ? "InputRejected"
                                                              : "StoppedAtGuard";
    } catch (const Error&) {
    }
    EXPECT_EQ(stage, c.stage);
    // Compared after the catch, so the calls made before an error are checked too.
    EXPECT_EQ(calls, c.calls);
}
// Validity is shown a second time once the conversion has been tried: "input ok" after a result,
// "input bad" after a fault, even for an input that passed at first. An error from showResult
// counts as such a fault. The text "1,5" is no number under kPoint, and since From is converted
// before To is fetched, that run ends with "fetch From". The guard case logs no fetch, so the
// guard judges the names in the request itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunCalculationTest,
    testing::Values(
        HookCase{"shown", "2", "3", MakeUnit("Metre"), MakeUnit("Foot", "3.28"), false,
                 {"setting to 2 decimal places", "input ok", "fetch From", "fetch To", "result 9.84", "input ok"},
                 "Shown"},
        HookCase{"rejectedInputStillFetchesTheUnits", "2", "abc", MakeUnit("Metre"), MakeUnit("Foot", "3.28"), false,
                 {"setting to 2 decimal places", "input bad", "fetch From", "fetch To"}, "InputRejected"},
        HookCase{"guardStopsBeforeTheInput", "2", "3", MakeUnit("Metre"), MakeUnit("---- Imperial", "", "", ""), false,
                 {"setting to 2 decimal places"}, "StoppedAtGuard"},
        HookCase{"faultShowsNoResult", "2", "0", MakeUnit("Metre"), MakeUnit("Per metre", "1", "0", "-1"), false,
                 {"setting to 2 decimal places", "input ok", "fetch From", "fetch To", "input bad"},
                 "Faulted: Floating point division by zero"},
        HookCase{"errorWhileShowingIsAFault", "2", "3", MakeUnit("Metre"), MakeUnit("Foot", "3.28"), true,
                 {"setting to 2 decimal places", "input ok", "fetch From", "fetch To", "result 9.84", "input bad"},
                 "Faulted: the result box refused"},
        HookCase{"badCoefficientRaisesBeforeTheOtherSideIsFetched", "2", "abc", MakeUnit("Metre", "1,5"),
                 MakeUnit("Foot", "3.28"), false, {"setting to 2 decimal places", "input bad", "fetch From"}, "raises"},
        HookCase{"badEntryRaisesBeforeAnyHook", "x", "3", MakeUnit("Metre"), MakeUnit("Foot", "3.28"), false, {}, "raises"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
