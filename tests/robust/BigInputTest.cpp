// Big and hostile data files: the core readers and the CLI (list, check,
// convert) take them without a crash and with sound results. How fast they
// are is measured by bench/RobustBench.cpp, not here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>

#include "cli/Cli.h"
#include "data/Options.h"
#include "data/UnitData.h"
#include "Sizes.h"
#include "number/Error.h"
#include "support/TempDataFolder.h"

namespace quorvan::test {
namespace {

// Used by the direct loader calls and, through RunCli, by the commands, so "." is the decimal
// separator in all of them and the expected numbers don't depend on the machine's locale.
const Separators kSeps = Separators::From(".", ",");

struct CliResult {
    int code;
    std::string out, err;
};

// Calls the command line's entry point in this process, with string streams in place of the
// console, so a test can check exit code, output and messages separately. The arguments are taken
// by value because the folder option is put in front of them.
CliResult RunCli(const TempDataFolder& data, std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", data.paths().dataFolder});
    cli::Environment env;
    env.programPath = "/nonexistent/quorvan-cli";
    env.systemSeparators = kSeps;
    std::ostringstream out, err;
    const int code = cli::Run(args, env, out, err);
    return {code, out.str(), err.str()};
}

// Counts line ends, not lines: a last line without "\n" would not be counted. The tests compare
// this with the number of entries printed.
size_t CountLines(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); }

// A small complete folder; each test adds its hostile file.
void WriteBase(const TempDataFolder& d, const std::string& dimensions) {
    // Writes no unit file: the test must add each one its dimension lines lead to. "!Length"
    // without a file name leads to UnitData/Length.txt, while "!Big, Big.txt" names the file
    // itself.
    d.WriteData("Quorvan.txt", "AutoCalc = Y\r\nAutoFocus = Y\r\nFormat = A\r\n");
    d.WriteData("Dimens.txt", dimensions);
    d.WriteData("DecDigit.txt", "0\r\n!2\r\n18\r\n");
    d.WriteData("TotDigit.txt", "2\r\n!4\r\n18\r\n");
}

TEST(BigInput, HundredMegabyteUnitFile) {
    TempDataFolder data;
    WriteBase(data, "!Big, Big.txt\r\n");
    std::string file = "; a unit file far beyond any real one\r\n<metre, 1\r\n>foot, 3048E-4\r\n";
    // Stands behind the ";" of each line, so it is comment text. It brings a line to over 900
    // bytes, which makes the file big through both its length and its number of units.
    const std::string padding(900, '.');
    // Metre and foot are already in the text. From here on the counter is both the number of units
    // so far and the zero-based index of the next one.
    size_t units = 2;
    char line[64];
    while (file.size() < kBigFileBytes) {
        // The counter is also the coefficient, so unit 00000005 gets 5E-3 and every generated unit
        // has a name and a value of its own.
        std::snprintf(line, sizeof line, "unit %08zu, %zuE-3, 0, 1 ; ", units, units);
        file += line + padding + "\r\n";
        ++units;
    }
    data.WriteData("UnitData/Big.txt", file);

    const UnitTable table = LoadUnitFile(data.paths(), "Big", "Big.txt", kSeps);
    ASSERT_EQ(table.units.size(), units);
    // "<" marks the unit to convert from and ">" the one to convert to, here the first two lines
    // of the file.
    EXPECT_EQ(table.defaultFrom, 0);
    EXPECT_EQ(table.defaultTo, 1);
    // The counter was raised after the last line was added, so the last unit carries units - 1.
    // Finding it at the end shows that the file was read through.
    std::snprintf(line, sizeof line, "unit %08zu", units - 1);
    EXPECT_EQ(table.units.back().name, line);

    const CliResult list = RunCli(data, {"list", "Big"});
    EXPECT_EQ(list.code, 0) << list.err;
    EXPECT_EQ(CountLines(list.out), units);
    const CliResult convert = RunCli(data, {"convert", "1", "foot", "metre"});
    EXPECT_EQ(convert.code, 0) << convert.err;
    // A coefficient tells how many of the unit make one base unit, so this is 1 * 1 / 0.3048,
    // printed to 18 significant digits.
    EXPECT_EQ(convert.out, "3.28083989501312336\n");
    const CliResult check = RunCli(data, {"check"});
    EXPECT_EQ(check.code, 0) << check.out.substr(0, 1000);
    EXPECT_EQ(check.out, "");
}

// One line of ten megabytes, in the places where a reader looks at it.
struct LongLineCase {
    const char* name;
    // The line is the prefix, then the fill repeated until kLongLineBytes is reached, then the
    // suffix.
    std::string prefix, fill, suffix;
    size_t unitsRead;  // from the unit file holding the line after "<metre, 1"
    bool checkClean;
};

class LongLine : public ::testing::TestWithParam<LongLineCase> {};

// The long line stands between two good ones. Foot must come out as the last unit in each case,
// which shows that the reader finds the next line again whether it kept the long one or dropped
// it.
TEST_P(LongLine, UnitFileReadersAndCliCope) {
    const LongLineCase& c = GetParam();
    std::string line = c.prefix;
    while (line.size() < kLongLineBytes) line += c.fill;
    line += c.suffix;
    TempDataFolder data;
    WriteBase(data, "!Length\r\n");
    data.WriteData("UnitData/Length.txt", "<metre, 1\r\n" + line + "\r\n>foot, 3048E-4\r\n");

    const UnitTable table = LoadUnitFile(data.paths(), "Length", "Length.txt", kSeps);
    EXPECT_EQ(table.units.size(), c.unitsRead);
    EXPECT_EQ(table.units.back().name, "foot");

    const CliResult list = RunCli(data, {"list", "Length"});
    EXPECT_EQ(list.code, 0) << list.err.substr(0, 1000);
    EXPECT_EQ(CountLines(list.out), c.unitsRead);
    const CliResult convert = RunCli(data, {"convert", "1", "foot", "metre"});
    EXPECT_EQ(convert.code, 0) << convert.err.substr(0, 1000);
    EXPECT_EQ(convert.out, "3.28083989501312336\n");
    const CliResult check = RunCli(data, {"check"});
    EXPECT_EQ(check.code, c.checkClean ? 0 : 1);
    if (!c.checkClean) EXPECT_NE(check.out.find("Length.txt:2: "), std::string::npos) << check.out.substr(0, 300);
}

// The cases with 3 units keep the long line: "3937E-000...02" is still 39.37, and a line of dashes
// counts as an entry. The cases with 2 drop it: endless digits in a coefficient, even behind the
// decimal point where they hardly change the value, or commas with no number between them. The
// case name becomes part of the test name, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    TenMegabytes, LongLine,
    ::testing::Values(LongLineCase{"name", "", "inch", ", 3937E-2", 3, true},
                      LongLineCase{"factorDigits", "inch, ", "3937", "", 2, false},
                      LongLineCase{"exponentZeros", "inch, 3937E-", "0", "2", 3, true},
                      LongLineCase{"fractionDigits", "inch, 39.", "3700787401574803149606299212598425196850", "", 2, false},
                      LongLineCase{"comment", "inch, 3937E-2 ; ", "comment ", "", 3, true},
                      LongLineCase{"commas", "inch", ",", "", 2, false},
                      LongLineCase{"blanks", "", " \t", "inch, 3937E-2", 3, true},
                      LongLineCase{"separatorEntry", "-", "-", "", 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BigInput, TenMegabyteDimensionLine) {
    TempDataFolder data;
    WriteBase(data, "!Length\r\n" + std::string(kLongLineBytes, 'D') + "\r\n");
    data.WriteData("UnitData/Length.txt", "<metre, 1\r\n>foot, 3048E-4\r\n");
    const DimensionList dims = LoadDimensionList(data.paths());
    ASSERT_EQ(dims.names.size(), 2u);
    EXPECT_EQ(dims.names[1].size(), kLongLineBytes);
    // Its unit file name is far too long for the file system: reported, not fatal.
    EXPECT_THROW(LoadUnitFile(data.paths(), dims.names[1], dims.files[1], kSeps), Error);
    // Listing and converting must still work although one of the two dimensions has no unit file
    // that can be opened.
    EXPECT_EQ(RunCli(data, {"list"}).code, 0);
    EXPECT_EQ(RunCli(data, {"convert", "1", "foot", "metre"}).out, "3.28083989501312336\n");
    const CliResult check = RunCli(data, {"check"});
    EXPECT_EQ(check.code, 1);
    // The finding is placed at the line of Dimens.txt that leads to the file, not at the unit
    // file.
    EXPECT_NE(check.out.find("Dimens.txt:2: unit file of"), std::string::npos);
}

// Random bytes, NULs included, as every data file at once.
class RandomBytes : public ::testing::TestWithParam<bool> {};

TEST_P(RandomBytes, EveryReaderAndCommandCopes) {
    const bool withNuls = GetParam();
    // The fixed seed makes a failure repeatable. Both variants start from it and so draw the same
    // bytes; they differ only where a NUL is replaced by a line end.
    std::mt19937 random(20261215);
    TempDataFolder data;
    const char* const files[] = {"Quorvan.txt", "Dimens.txt", "DecDigit.txt", "TotDigit.txt", "UnitData/Noise.txt"};
    for (const char* file : files) {
        std::string bytes(1'000'000, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random() & 0xff);
            // Without NULs the whole file is read; with them it ends at the first.
            if (!withNuls && c == '\0') c = '\n';
        }
        // A known first line gives the list one sure dimension, and its name leads to the
        // UnitData/Noise.txt written here. With noise alone, the checks on names[0] would have
        // nothing to rely on.
        if (std::string(file) == "Dimens.txt") bytes = "Noise\r\n" + bytes;
        data.WriteData(file, bytes);
    }
    const DataPaths paths = data.paths();
    EXPECT_NO_THROW(LoadOptionsFile(paths, DefaultOptions()));
    const DimensionList dims = LoadDimensionList(paths);
    ASSERT_FALSE(dims.names.empty());
    EXPECT_EQ(dims.names[0], "Noise");
    EXPECT_NO_THROW(LoadUnitFile(paths, "Noise", "Noise.txt", kSeps));
    // Whatever the noise holds, an entry that gets into a digit list has at most two characters,
    // as "18" has.
    for (const DigitList& list : {LoadDecimalsList(paths, kSeps), LoadDigitsList(paths, kSeps)})
        for (const Text& item : list.items) EXPECT_LE(item.size(), 2u);

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list"}, {"list", "Noise"}, {"check"}, {"convert", "1", "a", "b"}, {"convert", "1", "a", "b", "--format", "fixed"}}) {
        const CliResult r = RunCli(data, args);
        EXPECT_TRUE(r.code == 0 || r.code == 1 || r.code == 2) << args[0];
        // A command that fails must say so on the error stream, with the program's name in front;
        // rfind from position 0 tests just that prefix. "check" is left out because it exits with
        // 1 for findings, which go to the normal output.
        if (r.code != 0 && args[0] != "check") EXPECT_EQ(r.err.rfind("quorvan-cli: ", 0), 0u) << r.err.substr(0, 200);
    }
}

INSTANTIATE_TEST_SUITE_P(Megabyte, RandomBytes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "withNuls" : "withoutNuls"; });

TEST(BigInput, HundredThousandDimensions) {
    TempDataFolder data;
    std::string dims;
    char line[64];
    for (size_t i = 1; i <= kDimensionCount; ++i) {
        // Numbering starts at 1 and only the last line gets the "!", so the default index is
        // kDimensionCount - 1 and a reader has to go through the whole list to find it. All the
        // lines share one unit file.
        std::snprintf(line, sizeof line, "%sDimension %06zu, Shared.txt\r\n", i == kDimensionCount ? "!" : "", i);
        dims += line;
    }
    WriteBase(data, dims);
    data.WriteData("UnitData/Shared.txt", "<metre, 1\r\n>foot, 3048E-4\r\n");

    const DimensionList list = LoadDimensionList(data.paths());
    ASSERT_EQ(list.names.size(), kDimensionCount);
    EXPECT_EQ(list.defaultIndex, static_cast<int>(kDimensionCount) - 1);

    const CliResult listed = RunCli(data, {"list"});
    EXPECT_EQ(listed.code, 0);
    EXPECT_EQ(CountLines(listed.out), kDimensionCount);
    std::snprintf(line, sizeof line, "* Dimension %06zu\n", kDimensionCount);
    // The listing marks the default dimension with "* ".
    EXPECT_NE(listed.out.find(line), std::string::npos);
    const CliResult check = RunCli(data, {"check"});
    EXPECT_EQ(check.code, 0) << check.out.substr(0, 500);
    std::snprintf(line, sizeof line, "Dimension %06zu", kDimensionCount / 2);
    const CliResult one = RunCli(data, {"convert", "1", "foot", "metre", "--dimension", line});
    EXPECT_EQ(one.out, "3.28083989501312336\n") << one.err.substr(0, 500);
    // Every dimension holds both units, and every reading gives the same
    // result: that is the answer.
    const CliResult all = RunCli(data, {"convert", "1", "foot", "metre"});
    EXPECT_EQ(all.code, 0) << all.err.substr(0, 500);
    EXPECT_EQ(all.out, "3.28083989501312336\n");

    // Each dimension with its own missing file: one finding each.
    std::string missing;
    for (size_t i = 1; i <= kDimensionCount; ++i) {
        // Without a file name the dimension's own name leads to the file, for example "Dimension
        // 000001.txt", and none of these exist.
        std::snprintf(line, sizeof line, "Dimension %06zu\r\n", i);
        missing += line;
    }
    data.WriteData("Dimens.txt", missing);
    const CliResult findings = RunCli(data, {"check"});
    EXPECT_EQ(findings.code, 1);
    EXPECT_EQ(CountLines(findings.out), kDimensionCount);
}

TEST(BigInput, TenThousandCharacterUnitNames) {
    // Equal in length and different only in the last character, so a comparison that stops early
    // would take one for the other.
    const std::string longA(kLongNameLength, 'a'), longB = std::string(kLongNameLength - 1, 'a') + "b";
    TempDataFolder data;
    WriteBase(data, "!Length\r\n");
    std::string units = "<metre, 1\r\n";
    // The names run from "ccc..." to "vvv...", so neither the "a" names nor the unknown "z" name
    // below can match one of them. With metre before them, longA gets index 21 and longB is the
    // 23rd unit.
    for (int i = 0; i < 20; ++i) units += std::string(kLongNameLength, static_cast<char>('c' + i)) + ", 2\r\n";
    units += ">" + longA + ", 3048E-4\r\n" + longB + ", 3\r\n";
    data.WriteData("UnitData/Length.txt", units);

    const UnitTable table = LoadUnitFile(data.paths(), "Length", "Length.txt", kSeps);
    ASSERT_EQ(table.units.size(), 23u);
    EXPECT_EQ(table.units[21].name, longA);
    EXPECT_EQ(table.defaultTo, 21);

    EXPECT_EQ(RunCli(data, {"convert", "1", longA, "metre"}).out, "3.28083989501312336\n");
    // One metre is 1 * 3 / 1 of longB. With longA's coefficient the answer would be 0.3048, so the
    // result shows which of the two was found.
    EXPECT_EQ(RunCli(data, {"convert", "1", "metre", longB}).out, "3\n");
    const CliResult list = RunCli(data, {"list", "Length"});
    EXPECT_EQ(CountLines(list.out), 23u);
    EXPECT_EQ(RunCli(data, {"check"}).code, 0);
    // An unknown long name: the closest candidates are offered, without
    // comparing ten thousand characters against ten thousand.
    const CliResult unknown = RunCli(data, {"convert", "1", std::string(kLongNameLength, 'z'), "metre"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("unknown unit"), std::string::npos);
    // A prefix of both long names is ambiguous.
    const CliResult ambiguous = RunCli(data, {"convert", "1", std::string(kLongNameLength - 1, 'a'), "metre"});
    EXPECT_EQ(ambiguous.code, 2) << ambiguous.out.substr(0, 100);
}

}  // namespace
}  // namespace quorvan::test
