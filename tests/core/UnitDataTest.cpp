// The dimension list and unit file readers.
#include <gtest/gtest.h>

#include "data/UnitData.h"
#include "number/Error.h"
#include "support/TempDataFolder.h"

using namespace quorvan;
using quorvan::test::TempDataFolder;

namespace {
// The first argument is the decimal separator for numbers. It does not affect how a line is split
// into fields, which happens at commas under either setting.
const Separators kPoint = Separators::From(".", ",");
}

struct DimensionCase {
    // The name becomes the suffix of the test's name, so it must be unique within its table and
    // made of letters, digits and underscores.
    const char* name;
    std::string line;
    std::string entry;
    std::string file;
    bool isDefault;
};
class DimensionLineTest : public testing::TestWithParam<DimensionCase> {};
TEST_P(DimensionLineTest, GivesEntry) {
    const auto& c = GetParam();
    // A plain first line makes the default visible: index 1 when the case marks it.
    const DimensionList list = ParseDimensionList({"First", c.line});
    // This must stop the test on a wrong count, since the checks below index entry 1. Names and
    // files are parallel lists, and a separator keeps its place in both with an empty file.
    ASSERT_EQ(list.names.size(), 2u);
    EXPECT_EQ(list.names[1], c.entry);
    EXPECT_EQ(list.files[1], c.file);
    EXPECT_EQ(list.defaultIndex, c.isDefault ? 1 : 0);
}
// Without a usable second field the file is the name plus ".txt", so "Speed, , x" gives
// "Speed.txt" and the third field is ignored. Only the mark itself is taken off: "! Mass" keeps
// its blank in the name and thus in " Mass.txt". A name that begins with a minus after the mark is
// a separator, and a file given with it is dropped.
INSTANTIATE_TEST_SUITE_P(
    Lines, DimensionLineTest,
    testing::Values(DimensionCase{"plain", "Length", "Length", "Length.txt", false},
                    DimensionCase{"markedWithFile", "!Length, len.txt", "Length", "len.txt", true},
                    DimensionCase{"quotedFile", "Area, 'Area units.txt'", "Area", "Area units.txt", false},
                    DimensionCase{"blankAfterMarkStays", "! Mass", " Mass", " Mass.txt", true},
                    DimensionCase{"emptySecondField", "Speed, , x", "Speed", "Speed.txt", false},
                    DimensionCase{"separator", "---------", "---------", "", false},
                    DimensionCase{"markedSeparator", "!----, x.txt", "----", "", true},
                    DimensionCase{"separatorCutAtComma", "--- Mechanics, heat ---", "--- Mechanics", "", false},
                    DimensionCase{"commentCut", "Time ; seconds", "Time", "Time.txt", false}),
    [](const auto& info) { return info.param.name; });

// The verdict that the reader and the CLI's check share: the entry a line
// gives, its mark, and what is amiss with it (no dimension line is skipped).
struct DimensionVerdictCase {
    const char* name;
    std::string line;
    std::string entry, file;
    bool marked;
    // A warning never removes the entry. It tells that the line may not mean what its writer
    // expected.
    DimensionLineWarning warning;
};
class DimensionLineVerdictTest : public testing::TestWithParam<DimensionVerdictCase> {};
TEST_P(DimensionLineVerdictTest, GivesEntryMarkAndWarning) {
    const auto& c = GetParam();
    const DimensionLineVerdict v = JudgeDimensionLine(c.line);
    EXPECT_EQ(v.name, c.entry);
    EXPECT_EQ(v.file, c.file);
    EXPECT_EQ(v.marked, c.marked);
    EXPECT_EQ(v.warning, c.warning);
    // A separator is known by both signs together, an empty file and a leading minus. " ---" fails
    // this because its blank comes first, so it gets a file like a dimension.
    EXPECT_EQ(v.IsSeparator(), c.file.empty() && StartsWith(c.entry, '-'));
}
constexpr auto kDimCut = DimensionLineWarning::SeparatorCutAtComma;
constexpr auto kDimClean = DimensionLineWarning::None;
constexpr auto kDimLooks = DimensionLineWarning::LooksLikeSeparator;
// The cut warning needs some text after the comma: "---- a, ,," loses only empty fields and stays
// clean, while "!----, x.txt" loses a file name. The looks-like warning needs a minus as the first
// thing after the mark's blanks, so "! Below -5" does not raise it.
INSTANTIATE_TEST_SUITE_P(
    Lines, DimensionLineVerdictTest,
    testing::Values(
        DimensionVerdictCase{"plain", "Length", "Length", "Length.txt", false, kDimClean},
        DimensionVerdictCase{"markedWithFile", "!Length, len.txt", "Length", "len.txt", true, kDimClean},
        DimensionVerdictCase{"quotedFile", "Area, 'Area units.txt'", "Area", "Area units.txt", false, kDimClean},
        DimensionVerdictCase{"blankAfterMarkStays", "! Mass", " Mass", " Mass.txt", true, kDimClean},
        DimensionVerdictCase{"emptySecondFieldThirdIgnored", "Speed, , x", "Speed", "Speed.txt", false, kDimClean},
        DimensionVerdictCase{"secondMarkIsPartOfTheName", "!!Time", "!Time", "!Time.txt", true, kDimClean},
        DimensionVerdictCase{"separator", "---------", "---------", "", false, kDimClean},
        DimensionVerdictCase{"markedSeparatorDropsItsFile", "!----, x.txt", "----", "", true, kDimCut},
        DimensionVerdictCase{"separatorCutAtComma", "--- Mechanics, heat ---", "--- Mechanics", "", false, kDimCut},
        DimensionVerdictCase{"minusNameIsACutSeparator", "-40 degrees, Cold.txt", "-40 degrees", "", false, kDimCut},
        DimensionVerdictCase{"separatorOnlyEmptyFieldsAfter", "---- a, ,,", "---- a", "", false, kDimClean},
        DimensionVerdictCase{"blankMarkedSeparatorIsNoSeparator", "! ---", " ---", " ---.txt", true, kDimLooks},
        DimensionVerdictCase{"blankAfterMarkThenMinusIsADimension", "! -5 degrees, Cold.txt", " -5 degrees", "Cold.txt",
                             true, kDimLooks},
        DimensionVerdictCase{"minusInsideTheNameIsClean", "! Below -5", " Below -5", " Below -5.txt", true, kDimClean}),
    [](const auto& info) { return info.param.name; });

TEST(DimensionList, LastMarkWinsAndEmptyListHasNoDefault) {
    // Marks stand at indexes 0 and 2, and the later one replaces the earlier.
    EXPECT_EQ(ParseDimensionList({"!A", "B", "!C", "D"}).defaultIndex, 2);
    const DimensionList empty = ParseDimensionList({"", "; only comments", "   "});
    EXPECT_TRUE(empty.names.empty());
    // With no entries there is nothing to select, so the index is -1 and must be checked before it
    // is used on the lists.
    EXPECT_EQ(empty.defaultIndex, -1);
}

struct UnitCase {
    const char* name;
    std::string line;
    bool accepted;
    // The numbers are compared as text, so the reader must keep them as written: "3.280839895" may
    // not come back rounded or reformatted. Separators have all three empty, whereas a unit
    // without offset or power gets "0" and "1".
    std::string unit, factor, offset, power;
    // '<' marks the default to convert from, '>' the one to convert to, and 0 means that the line
    // has no mark.
    char mark;
};
class UnitLineTest : public testing::TestWithParam<UnitCase> {};
TEST_P(UnitLineTest, AcceptsOrRejects) {
    const auto& c = GetParam();
    // A plain unit first, so a mark shows as index 1 and a rejection as a count of 1.
    const UnitTable t = ParseUnitFile({"Base, 1", c.line}, kPoint);
    // A rejected line leaves no trace: the count stays at 1 and both defaults stay on the plain
    // unit, even if the line had a mark, as in "<Metre, 0".
    if (!c.accepted) {
        ASSERT_EQ(t.units.size(), 1u) << c.line;
        EXPECT_EQ(t.defaultFrom, 0);
        EXPECT_EQ(t.defaultTo, 0);
        return;
    }
    ASSERT_EQ(t.units.size(), 2u) << c.line;
    const Unit& u = t.units[1];
    EXPECT_EQ(u.name, c.unit);
    EXPECT_EQ(u.factor, c.factor);
    EXPECT_EQ(u.offset, c.offset);
    EXPECT_EQ(u.power, c.power);
    // Each mark moves only its own default. The other stays at 0, the first entry.
    EXPECT_EQ(t.defaultFrom, c.mark == '<' ? 1 : 0);
    EXPECT_EQ(t.defaultTo, c.mark == '>' ? 1 : 0);
}
// Commas split before numbers are read, so "Metre, 1,5" is factor 1 with offset 5, and "Metre,
// 0,3048" has factor 0 and is rejected. An empty third field ends the reading: in "Per litre, 1, ,
// -1" the -1 is ignored and the power stays 1. An empty fifth field is accepted, but one with text
// rejects the line. Only the first mark is removed, so "<>Foot" is named ">Foot". A leading minus
// makes a separator even when a factor follows, as in "-40 degrees, 1".
INSTANTIATE_TEST_SUITE_P(
    Lines, UnitLineTest,
    testing::Values(
        UnitCase{"plain", "Metre, 1", true, "Metre", "1", "0", "1", 0},
        UnitCase{"fromMark", "<Foot, 3.280839895", true, "Foot", "3.280839895", "0", "1", '<'},
        UnitCase{"toMark", ">Inch, 39.37007874", true, "Inch", "39.37007874", "0", "1", '>'},
        UnitCase{"blankAfterMark", "< Foot, 3.28", true, " Foot", "3.28", "0", "1", '<'},
        UnitCase{"secondMarkIsName", "<>Foot, 3.28", true, ">Foot", "3.28", "0", "1", '<'},
        UnitCase{"offset", "Fahrenheit, 1.8, 32", true, "Fahrenheit", "1.8", "32", "1", 0},
        UnitCase{"allThree", "Kelvin, 1, 273.15, 1", true, "Kelvin", "1", "273.15", "1", 0},
        UnitCase{"reciprocal", "Miles per gallon, 235.214583, 0, -1", true, "Miles per gallon", "235.214583", "0", "-1", 0},
        UnitCase{"emptyFifth", "Metre, 1, 0, 1,", true, "Metre", "1", "0", "1", 0},
        UnitCase{"emptyThirdEndsScan", "Per litre, 1, , -1", true, "Per litre", "1", "0", "1", 0},
        UnitCase{"commaAlwaysSplits", "Metre, 1,5", true, "Metre", "1", "5", "1", 0},
        UnitCase{"emptyName", ", 2", true, "", "2", "0", "1", 0},
        UnitCase{"separator", "---- Imperial ----", true, "---- Imperial ----", "", "", "", 0},
        UnitCase{"separatorByMinus", "-40 degrees, 1", true, "-40 degrees", "", "", "", 0},
        UnitCase{"separatorCutAtComma", "--- Economy (distance per fuel, power -1) ---", true, "--- Economy (distance per fuel", "", "", "", 0},
        UnitCase{"markedSeparator", ">----", true, "----", "", "", "", '>'},
        UnitCase{"blankAfterMarkThenMinusIsAUnit", "< -5 degrees, 1", true, " -5 degrees", "1", "0", "1", '<'},
        UnitCase{"noFactor", "Metre", false, "", "", "", "", 0},
        UnitCase{"factorZero", "Metre, 0", false, "", "", "", "", 0},
        UnitCase{"factorMinusZero", "Metre, -0", false, "", "", "", "", 0},
        UnitCase{"factorNotNumber", "Metre, abc", false, "", "", "", "", 0},
        UnitCase{"offsetNotNumber", "Metre, 1, x", false, "", "", "", "", 0},
        UnitCase{"powerZero", "Metre, 1, 0, 0", false, "", "", "", "", 0},
        UnitCase{"fifthField", "Metre, 1, 0, 1, 5", false, "", "", "", "", 0},
        UnitCase{"markOnRejectedLine", "<Metre, 0", false, "", "", "", "", 0},
        UnitCase{"otherDecimalSeparatorGivesFactorZero", "Metre, 0,3048", false, "", "", "", "", 0}),
    [](const auto& info) { return info.param.name; });

// The verdict that the reader and the CLI's check share: why a line is
// skipped, or what is amiss with a line the reader accepts.
struct VerdictCase {
    const char* name;
    std::string line;
    // The fault names the reason for skipping a line, and the warning belongs to accepted lines
    // only. In this table no case has both.
    UnitLineFault fault;
    UnitLineWarning warning;
};
class UnitLineVerdictTest : public testing::TestWithParam<VerdictCase> {};
TEST_P(UnitLineVerdictTest, NamesFaultAndWarning) {
    const auto& c = GetParam();
    const UnitLineVerdict v = JudgeUnitLine(c.line, kPoint);
    EXPECT_EQ(v.fault, c.fault) << c.line;
    EXPECT_EQ(v.warning, c.warning) << c.line;
    // Acceptance depends on the fault alone, so a line with a warning is still read.
    EXPECT_EQ(v.Accepted(), c.fault == UnitLineFault::None) << c.line;
}
constexpr auto kCut = UnitLineWarning::SeparatorCutAtComma;
constexpr auto kClean = UnitLineWarning::None;
constexpr auto kLooks = UnitLineWarning::LooksLikeSeparator;
// Each field has its own fault, so a report can tell "abc" as factor from a factor of 0. The blank
// after a mark decides between two readings: ">--- SI, metric" is a separator that loses "metric",
// while ">\t---- SI, 2" is a unit with factor 2. Without that 2 the line is skipped for its
// missing factor, and the warning is dropped. For "---- a, , b" the check must look past the empty
// field to find the lost text.
INSTANTIATE_TEST_SUITE_P(
    Lines, UnitLineVerdictTest,
    testing::Values(
        VerdictCase{"unit", "Metre, 1, 0, 1", UnitLineFault::None, kClean},
        VerdictCase{"separator", "---- Imperial ----", UnitLineFault::None, kClean},
        VerdictCase{"separatorCut", "--- Economy (distance per fuel, power -1) ---", UnitLineFault::None, kCut},
        VerdictCase{"markedSeparatorCut", ">--- SI, metric", UnitLineFault::None, kCut},
        VerdictCase{"separatorCutWithoutBlank", "----,x", UnitLineFault::None, kCut},
        VerdictCase{"separatorCutAfterEmptyField", "---- a, , b", UnitLineFault::None, kCut},
        VerdictCase{"minusNameWithFactorIsACutSeparator", "-40 degrees, 1", UnitLineFault::None, kCut},
        VerdictCase{"separatorOnlyEmptyFieldsAfter", "---- a, ,,", UnitLineFault::None, kClean},
        // A blank kept after the mark makes the name begin with it: a unit, read
        // with its factor, although it reads like a separator.
        VerdictCase{"blankAfterMarkThenMinusIsAUnit", "< -5 degrees, 1", UnitLineFault::None, kLooks},
        VerdictCase{"blankAfterToMarkThenMinusIsAUnit", ">\t---- SI, 2", UnitLineFault::None, kLooks},
        VerdictCase{"skippedLineCarriesNoWarning", ">\t---- SI", UnitLineFault::NoFactor, kClean},
        VerdictCase{"blankAfterMarkWithoutMinusIsClean", "< Foot, 3.28", UnitLineFault::None, kClean},
        VerdictCase{"noFactor", "Metre", UnitLineFault::NoFactor, kClean},
        VerdictCase{"factorNotNumber", "Metre, abc", UnitLineFault::FactorNotNumber, kClean},
        VerdictCase{"factorZero", "Metre, 0", UnitLineFault::FactorZero, kClean},
        VerdictCase{"offsetNotNumber", "Metre, 1, x", UnitLineFault::OffsetNotNumber, kClean},
        VerdictCase{"powerNotNumber", "Metre, 1, 0, y", UnitLineFault::PowerNotNumber, kClean},
        VerdictCase{"powerZero", "Metre, 1, 0, 0", UnitLineFault::PowerZero, kClean},
        VerdictCase{"fifthField", "Metre, 1, 0, 1, 5", UnitLineFault::FifthField, kClean}),
    [](const auto& info) { return info.param.name; });

TEST(UnitFile, CommaSeparatorRejectsPointButTakesExponentForm) {
    const Separators comma = Separators::From(",", ".");
    // With a comma as decimal separator, "0.3048" is no number and the line is skipped. Writing
    // "0,3048" would not help, since the comma splits fields. "3048E-4" is the same value without
    // any decimal separator.
    const UnitTable t = ParseUnitFile({"Metre, 0.3048", "Foot, 3048E-4"}, comma);
    ASSERT_EQ(t.units.size(), 1u);
    EXPECT_EQ(t.units[0].name, "Foot");
}

TEST(UnitFile, WithoutMarksTheFirstEntryIsBothDefaultsEvenASeparator) {
    const UnitTable t = ParseUnitFile({"---- SI", "Metre, 1"}, kPoint);
    // The fallback is index 0 whatever stands there, so code that uses a default must expect a
    // separator with an empty factor.
    EXPECT_EQ(t.defaultFrom, 0);
    EXPECT_EQ(t.defaultTo, 0);
    // One line lacks a factor and the other is only a comment, so no entry is left and both
    // defaults are -1.
    const UnitTable none = ParseUnitFile({"Metre", "; nothing"}, kPoint);
    EXPECT_TRUE(none.units.empty());
    EXPECT_EQ(none.defaultFrom, -1);
    EXPECT_EQ(none.defaultTo, -1);
}

TEST(UnitFile, LastAcceptedMarkWins) {
    // Indexes count accepted lines. C is at 2 and replaces A as the from default. D has factor 0
    // and is skipped, so its mark does not count and B at 1 remains the to default.
    const UnitTable t = ParseUnitFile({"<A, 1", ">B, 2", "<C, 3", ">D, 0", "E, 4"}, kPoint);
    EXPECT_EQ(t.defaultFrom, 2);
    EXPECT_EQ(t.defaultTo, 1);
}

TEST(LoadFromFolder, ReadsFilesAndReportsMissingOnesByTheirBuiltPath) {
    TempDataFolder data;
    const DataPaths paths = data.paths();
    try {
        // Nothing has been written to the folder yet, so this call must throw. It has to stay
        // ahead of the first WriteData.
        LoadDimensionList(paths);
        FAIL();
    } catch (const Error& e) {
        // The data path already ends with its separator, so the file name is appended directly.
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + paths.dataPath + "Dimens.txt");
    }
    // The CRLF ends must not reach the names or files, or the comparisons below would fail. "Mass"
    // has no unit file, yet the list still loads: it only builds the name "Mass.txt".
    data.WriteData("Dimens.txt", "; dims\r\n!Length, len.txt\r\n----\r\nMass\r\n");
    data.WriteData("UnitData/len.txt", "<Metre, 1 ; base\r\n>Foot, 3.28\r\n");
    const DimensionList dims = LoadDimensionList(paths);
    ASSERT_EQ(dims.names, (std::vector<Text>{"Length", "----", "Mass"}));
    EXPECT_EQ(dims.files, (std::vector<Text>{"len.txt", "", "Mass.txt"}));
    const UnitTable units = LoadUnitFile(paths, dims.names[0], dims.files[0], kPoint);
    ASSERT_EQ(units.units.size(), 2u);
    // Foot has the '>' mark and is the second unit, hence 1.
    EXPECT_EQ(units.defaultTo, 1);
    // The separator at index 1 has an empty file name. Loading it has to give an empty table
    // rather than an error, so a caller can pass any entry of the list.
    EXPECT_TRUE(LoadUnitFile(paths, dims.names[1], dims.files[1], kPoint).units.empty()) << "a separator reads no file";
    try {
        // The missing unit file shows up only here, when its dimension is loaded, and the message
        // must carry the path inside the unit folder.
        LoadUnitFile(paths, dims.names[2], dims.files[2], kPoint);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + paths.unitDataPath + "Mass.txt");
    }
}

// The folder members have no separator at their end and the path members do. Callers append a file
// name to a path member as it is, so mixing up the two would join the folder's name with the
// file's.
TEST(DataPathsTest, BuiltBesideTheProgram) {
#ifdef _WIN32
    // The system resolves "\\.." by the text alone, so the folder need not exist.
    const DataPaths w = MakeDataPaths("C:\\Quorvan\\quorvan.exe");
    // The program's file name stays in the path and "\.." takes it back off.
    EXPECT_EQ(w.dataFolder, "C:\\Quorvan\\quorvan.exe\\..\\QuorvanData");
    EXPECT_EQ(w.dataPath, w.dataFolder + "\\");
    EXPECT_EQ(w.unitDataFolder, w.dataFolder + "\\UnitData");
    EXPECT_EQ(w.unitDataPath, w.dataFolder + "\\UnitData\\");
#else
    // Here the program's name is cut off instead. POSIX systems look up each part of a path, and
    // ".." after a regular file fails because that file is no directory.
    const DataPaths p = MakeDataPaths("/opt/quorvan/bin/quorvan");
    EXPECT_EQ(p.dataFolder, "/opt/quorvan/bin/QuorvanData");
    EXPECT_EQ(p.dataPath, "/opt/quorvan/bin/QuorvanData/");
    EXPECT_EQ(p.unitDataFolder, "/opt/quorvan/bin/QuorvanData/UnitData");
    EXPECT_EQ(p.unitDataPath, "/opt/quorvan/bin/QuorvanData/UnitData/");
#endif
}
