// The window's Calculate and ComputeCalculation (the CLI's, the fuzzers')
// must agree: the same choices typed into the real window and handed to
// ComputeCalculation give the same result text, note, result caption and
// colour, and the same input caption and colour.
#include <ostream>

#include "convert/Calculate.h"
#include "support/FormFixture.h"

namespace quorvan::test {
namespace {

// What a user reads after a calculation.
struct View {
    std::string result;
    std::string note;
    std::string caption;
    bool captionRed = false;
    std::string inputCaption;
    bool inputCaptionRed = false;
    bool inputRed = false;
    bool operator==(const View&) const = default;
};

void PrintTo(const View& v, std::ostream* os) {
    *os << "{result \"" << v.result << "\", note \"" << v.note << "\", caption \"" << v.caption << "\""
        << (v.captionRed ? " red" : "") << ", input caption \"" << v.inputCaption << "\""
        << (v.inputCaptionRed ? " red" : "") << (v.inputRed ? ", input red" : "") << "}";
}

View WindowView(const TConvertForm& f) {
    return View{QStringToSystemText(f.edtNumberTo->text()),
                f.ResultNote,
                QStringToSystemText(f.grpNumberTo->title()),
                f.grpNumberTo->CaptionColor() == TConvertForm::kRed,
                QStringToSystemText(f.grpNumberFrom->title()),
                f.grpNumberFrom->CaptionColor() == TConvertForm::kRed,
                TConvertForm::FontColor(f.edtNumberFrom) == TConvertForm::kRed};
}

// What the window shows for an outcome of ComputeCalculation. A rejected input
// stays in the normal colours when it is empty, "-" or "+" (the user has not
// finished typing). The guard leaves the input's status and the result as they
// were: in these rows, as the click on the separator left them.
View ExpectedView(const CalculationOutcome& o, const std::string& input) {
    const Text t = Trim(input);
    const bool unfinished = t.empty() || t == "-" || t == "+";
    const bool failed = o.stage == CalculationStage::InputRejected || o.stage == CalculationStage::Faulted;
    const bool red = failed && !unfinished;
    return View{o.stage == CalculationStage::Shown ? o.display.text : Text(),
                o.display.resultNote,
                o.display.resultCaption,
                o.display.captionRed,
                red ? " Value cannot be converted " : " Value to be converted ",
                red,
                red};
}

const char* StageName(CalculationStage stage) {
    switch (stage) {
        case CalculationStage::StoppedAtGuard: return "StoppedAtGuard";
        case CalculationStage::InputRejected: return "InputRejected";
        case CalculationStage::Faulted: return "Faulted";
        case CalculationStage::Shown: return "Shown";
    }
    return "?";
}

struct Row {
    const char* name;
    FormatMode mode;
    const char* entry;  // the decimals or digits entry in use; ignored in Auto
    const char* input;  // typed into the input box
    Unit from, to;      // name and coefficient texts as the unit file gives them
    CalculationStage stage;    // the path the row is meant to take
    bool comma = false;        // "," as the decimal separator and "." for thousands
    int resultLength = 0;      // the result box's maximum length; 0 keeps the window's own
};
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// A unit file always holds the row's From unit (the From default), its To
// unit (the To default) and this separator line, which a guard row picks.
const Unit kSeparator{"---- Separator ----", "", "", ""};
const Unit kOne{"One", "1", "0", "1"};
const Unit kSame{"Same again", "1", "0", "1"};
const Unit kCentimetre{"Centimetre", "100", "0", "1"};
const Unit kCelsius{"Celsius", "1", "0", "1"};
const Unit kFahrenheit{"Fahrenheit", "1.8", "32", "1"};
const Unit kHuge{"Huge", "1E4000", "0", "1"};
const Unit kRoot{"Square root", "1", "0", "0.5"};
const Unit kReciprocal{"Reciprocal", "1", "0", "-1"};
// From "< -5 degrees, 2": the blank after the mark stays, so it is a unit.
const Unit kBlankThenMinus{" -5 degrees", "2", "0", "1"};

using M = FormatMode;
using S = CalculationStage;

const Row kRows[] = {
    {"AutoScales", M::Auto, "", "2.5", kOne, kCentimetre, S::Shown},
    {"FixedWithOffset", M::Fixed, "3", "100", kCelsius, kFahrenheit, S::Shown},
    {"FixedOneDecimal", M::Fixed, "1", "-0.75", kOne, kSame, S::Shown},
    {"GroupedThousands", M::Grouped, "2", "1234567.891", kOne, kSame, S::Shown},
    {"GroupedThousandsComma", M::Grouped, "2", "1234567,891", kOne, kSame, S::Shown, true},
    {"ScientificTrimmedInput", M::Scientific, "4", " 0.000123456 ", kOne, kCentimetre, S::Shown},
    {"FixedTooLargeDropsTheNote", M::Fixed, "2", "1E25", kOne, kSame, S::Shown},
    {"FixedTrimsZerosToFit", M::Fixed, "18", "123456789.5", kOne, kSame, S::Shown},
    {"FixedTrimsZerosToFitComma", M::Fixed, "18", "123456789,5", kOne, kSame, S::Shown, true},
    {"GroupedTrimsToTheBarePoint", M::Grouped, "18", "-123456789012345678", kOne, kSame, S::Shown},
    {"ScientificNeedsScrolling", M::Scientific, "18", "-1.5E1234", kOne, kSame, S::Shown},
    {"ScientificJustFits", M::Scientific, "18", "1.5E1234", kOne, kSame, S::Shown},
    {"OverflowFaults", M::Auto, "", "1E4000", kOne, kHuge, S::Faulted},
    {"InvalidFaults", M::Fixed, "2", "-4", kOne, kRoot, S::Faulted},
    {"DivisionByZeroFaults", M::Scientific, "4", "0", kOne, kReciprocal, S::Faulted},
    {"LettersRejected", M::Fixed, "2", "abc", kOne, kSame, S::InputRejected},
    {"ThousandsSeparatorRejected", M::Auto, "", "1,5", kOne, kSame, S::InputRejected},
    {"TwoPointsRejected", M::Grouped, "0", "1.2.3", kOne, kSame, S::InputRejected},
    {"MinusAloneRejectedQuietly", M::Scientific, "4", "-", kOne, kSame, S::InputRejected},
    {"EmptyRejectedQuietly", M::Fixed, "0", "", kOne, kSame, S::InputRejected},
    {"BlanksRejectedQuietly", M::Auto, "", "   ", kOne, kSame, S::InputRejected},
    {"SeparatorToStopsAtTheGuard", M::Fixed, "2", "5", kOne, kSeparator, S::StoppedAtGuard},
    {"SeparatorFromStopsAtTheGuard", M::Scientific, "4", "abc", kSeparator, kOne, S::StoppedAtGuard},
    {"BlankThenMinusFromIsAUnit", M::Fixed, "2", "3", kBlankThenMinus, kCentimetre, S::Shown},
    {"BlankThenMinusToIsAUnit", M::Auto, "", "3", kOne, kBlankThenMinus, S::Shown},
    // The result box's length is the window's to set; the core takes it as given.
    {"ShorterBoxTrimsMoreZeros", M::Fixed, "3", "123456789.5", kOne, kSame, S::Shown, false, 12},
    {"ShorterBoxNeedsScrolling", M::Auto, "", "123456789.5", kOne, kSame, S::Shown, false, 10},
    {"LongerBoxKeepsTheZeros", M::Fixed, "18", "123456789.5", kOne, kSame, S::Shown, false, 40},
};

std::string UnitLine(char mark, const Unit& unit) {
    // A separator side starts on a real unit; the test then picks the separator.
    const Unit& u = IsRealUnitName(unit.name) ? unit : kSame;
    return std::string(1, mark) + u.name + ", " + u.factor + ", " + u.offset + ", " + u.power + "\n";
}

class Agreement : public FormTest, public ::testing::WithParamInterface<Row> {};

TEST_P(Agreement, WindowShowsWhatComputeCalculationGives) {
    const Row& row = GetParam();
    const Separators seps = row.comma ? Separators::From(",", ".") : Separators::From(".", ",");
    const bool decimals = row.mode == FormatMode::Fixed || row.mode == FormatMode::Grouped;

    DataSet set;
    set.options = std::string("AutoCalc = Y\nAutoFocus = Y\nFormat = ") + FormatModeLetter(row.mode) + "\n";
    set.dimensions = "Length\n";
    set.length = UnitLine('<', row.from) + UnitLine('>', row.to) + kSeparator.name + "\n";
    if (decimals) set.decimals = std::string("!") + row.entry + "\n";
    if (row.mode == FormatMode::Scientific) set.digits = std::string("!") + row.entry + "\n";
    WriteData(set);

    form_ = std::make_unique<TConvertForm>(TConvertForm::Setup{data_.paths(), seps});
    Show();
    TConvertForm& f = *form_;
    ASSERT_EQ(f.CheckedFormat(), row.mode);
    if (row.resultLength > 0) f.SetMaxLength(f.edtNumberTo, row.resultLength);
    if (!IsRealUnitName(row.from.name)) ClickItem(f.lboUnitsFrom, 2);
    if (!IsRealUnitName(row.to.name)) ClickItem(f.lboUnitsTo, 2);
    ClearInput();
    Type(QString::fromLatin1(row.input));
    ASSERT_EQ(Text(f.edtNumberFrom), row.input);

    CalculationRequest request;
    request.mode = row.mode;
    request.precisionEntry = row.entry;
    request.input = row.input;
    request.from = row.from;
    request.to = row.to;
    if (row.resultLength > 0) request.resultMaxLength = static_cast<size_t>(row.resultLength);
    const CalculationOutcome outcome = ComputeCalculation(request, seps);
    ASSERT_EQ(outcome.stage, row.stage) << StageName(outcome.stage);

    EXPECT_EQ(WindowView(f), ExpectedView(outcome, row.input));
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

INSTANTIATE_TEST_SUITE_P(Rows, Agreement, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Callers without a window (the CLI) take the default length: the one the
// window gives its result box.
TEST_F(FormTest, ResultBoxLengthIsTheCoreDefault) {
    TConvertForm& f = Make();
    EXPECT_EQ(TConvertForm::MaxLength(f.edtNumberTo), static_cast<int>(kResultMaxLength));
    EXPECT_EQ(CalculationRequest{}.resultMaxLength, kResultMaxLength);
}

}  // namespace
}  // namespace quorvan::test
