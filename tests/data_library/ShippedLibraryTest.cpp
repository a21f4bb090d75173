// The shipped data folder is the product users start from: these tests read it
// with the program's own readers and check every unit against GNU units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "GnuUnits.h"
#include "convert/Formula.h"
#include "data/DataFolder.h"
#include "data/UnitData.h"
#include "text/DataFile.h"
#include "text/NumberText.h"

namespace quorvan {
namespace {

namespace fs = std::filesystem;

// A table loaded with one of these must have its number texts read with the same one, as the
// comparison of the two loads below does.
const Separators kDot{".", ","};
const Separators kComma{",", "."};

DataPaths Shipped() { return DataPathsForFolder(QUORVAN_SHIPPED_DATA); }

// Binary mode hands over the CR and LF bytes as stored, which the line end checks depend on. A
// file that cannot be opened gives an empty string, not an error, so callers must treat empty as a
// failure.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct ShippedDimension {
    std::string name;
    std::string file;
};

void PrintTo(const ShippedDimension& d, std::ostream* os) { *os << d.name << " (" << d.file << ")"; }

// The names and files of the list are parallel, and entries starting with '-' are separators
// without a unit file, so they are left out. This runs while googletest registers the
// parameterized tests, where an escaping exception would end the run before a test could report
// it; a list that cannot be read therefore gives an empty vector.
std::vector<ShippedDimension> ShippedDimensions() {
    std::vector<ShippedDimension> out;
    try {
        const DimensionList list = LoadDimensionList(Shipped());
        for (size_t i = 0; i < list.names.size(); ++i)
            if (!StartsWith(list.names[i], '-')) out.push_back({list.names[i], list.files[i]});
    } catch (const Error&) {
        // Reported by DimensionList.ReadsWithDefaultAndGroups.
    }
    return out;
}

// googletest accepts only letters, digits and underscores in a parameter name and wants the names
// unique, so "Length.txt" becomes "Lengthtxt". Two files that differ in punctuation alone would
// clash here. The cast matters because isalnum is undefined for negative char values.
std::string TestName(const ::testing::TestParamInfo<ShippedDimension>& info) {
    std::string name;
    for (char c : info.param.file)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

// ---- the dimension list --------------------------------------------------------

TEST(ShippedDimensionList, ReadsWithDefaultAndGroups) {
    const DimensionList list = LoadDimensionList(Shipped());
    // An assertion that stops the test, because the next line indexes with this value.
    ASSERT_GE(list.defaultIndex, 0);
    EXPECT_EQ(list.names[list.defaultIndex], "Length") << "the window starts into Length";

    std::set<std::string> names, files;
    size_t dimensions = 0, separators = 0;
    for (size_t i = 0; i < list.names.size(); ++i) {
        // Separator entries take part in the uniqueness check too, so two groups may not carry the
        // same text.
        EXPECT_TRUE(names.insert(list.names[i]).second) << "duplicate dimension " << list.names[i];
        if (StartsWith(list.names[i], '-')) {
            ++separators;
            continue;
        }
        ++dimensions;
        EXPECT_TRUE(files.insert(list.files[i]).second) << "two dimensions share " << list.files[i];
        // The path is joined by plain concatenation, so unitDataPath has to end with a directory
        // separator.
        EXPECT_TRUE(fs::is_regular_file(Shipped().unitDataPath + list.files[i]))
            << list.names[i] << ": missing unit file " << list.files[i];
    }
    EXPECT_GE(dimensions, 40u);
    EXPECT_GE(separators, 2u) << "dimensions are grouped by separator entries";
}

// The reverse of the file check above: there a listed file must exist, here an existing one must
// be listed. The iterator does not descend, so a subfolder would be reported by its own name.
TEST(ShippedDimensionList, EveryUnitFileIsListed) {
    std::set<std::string> listed;
    for (const auto& d : ShippedDimensions()) listed.insert(d.file);
    for (const auto& entry : fs::directory_iterator(Shipped().unitDataFolder))
        EXPECT_TRUE(listed.count(entry.path().filename().string()))
            << entry.path().filename().string() << " is shipped but named in no line of Dimens.txt";
}

TEST(ShippedDimensionList, HoldsTheLibrary) {
    size_t units = 0;
    for (const auto& d : ShippedDimensions()) {
        const UnitTable table = LoadUnitFile(Shipped(), d.name, d.file, kDot);
        // Separator rows are loaded as entries of the table but are not units, so they stay out of
        // the total.
        units += std::count_if(table.units.begin(), table.units.end(), [](const Unit& u) { return !u.IsSeparator(); });
    }
    EXPECT_GE(units, 700u);
}

// ---- encoding and line ends of every shipped file -----------------------------

bool ValidUtf8(std::string_view s, size_t& badAt) {
    // There is no increment in the loop head: i moves on by a whole sequence at the end of the
    // body, so it stands on a lead byte at the start of a round.
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length of the sequence. For 0xC3 the shift by 5
        // gives 6, hence two bytes; a continuation byte such as 0x80 fits no pattern and gives 0,
        // which is rejected below.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The size check must come before the inner loop, which reads up to s[i + len - 1]. Lead
        // bytes 0xC0 and 0xC1 could only spell ASCII characters in two bytes, which UTF-8 forbids.
        if (len == 0 || i + len > s.size() || (len == 2 && c < 0xC2)) {
            badAt = i;
            return false;
        }
        // The bytes after the lead must have the form 10xxxxxx. The position reported is that of
        // the lead byte, not of the byte that broke the sequence.
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                badAt = i;
                return false;
            }
        i += len;
    }
    return true;
}

TEST(ShippedFiles, Utf8WithoutBomAndCrLfLineEnds) {
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(QUORVAN_SHIPPED_DATA)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string name = entry.path().string();
        const std::string bytes = ReadBytes(entry.path());
        // This also catches a file that could not be opened, since ReadBytes returns nothing for
        // it.
        ASSERT_FALSE(bytes.empty()) << name;
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // "starts with" test.
        EXPECT_NE(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << name << " starts with a byte-order mark";
        size_t badAt = 0;
        EXPECT_TRUE(ValidUtf8(bytes, badAt)) << name << ": not UTF-8 at byte " << badAt;
        EXPECT_EQ(bytes.find('\0'), std::string::npos) << name << " holds a NUL byte";
        // The two checks together demand that CR and LF occur only as a pair. The scan stops at
        // the first offence, so a file with wrong line ends throughout gives one failure and not
        // thousands.
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
                ADD_FAILURE() << name << ": bare LF at byte " << i;
                break;
            }
            if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) {
                ADD_FAILURE() << name << ": bare CR at byte " << i;
                break;
            }
        }
        // The size is tested first because size() - 2 would wrap around for a shorter file and
        // compare would throw.
        EXPECT_TRUE(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0)
            << name << " does not end with CR LF";
    }
    EXPECT_GE(files, 46u);
}

// ---- options file and digit lists ---------------------------------------------

TEST(ShippedOptions, EveryLineIsAKnownKeyAndTheViewersKeepTheirDefault) {
    Lines lines = ReadDataFile(Shipped().dataPath + kOptionsFile);
    CleanLines(lines);
    std::map<std::string, std::string> values;
    for (const Text& line : lines) {
        // Keys are compared in upper case and without surrounding blanks: "AutoCalc = Y" yields
        // the key AUTOCALC and the value Y.
        const Text key = UpperAscii(Trim(ExtractField(line, '=', 1, 1)));
        const Text value = Trim(ExtractField(line, '=', 2, 2));
        EXPECT_TRUE(key == "AUTOCALC" || key == "AUTOFOCUS" || key == "FORMAT" || key == "FILEVIEWER" ||
                    key == "FILEEDITOR")
            << "unknown key in line: " << line;
        // emplace leaves an existing entry alone and reports false, which is how a repeated key
        // shows.
        EXPECT_TRUE(values.emplace(key, value).second) << "key given twice: " << key;
    }
    EXPECT_EQ(values["AUTOCALC"], "Y");
    EXPECT_EQ(values["AUTOFOCUS"], "Y");
    EXPECT_EQ(values["FORMAT"], "A");
    // Present but empty: an empty value keeps the platform's built-in viewer
    // and editor, so one file serves every system.
    ASSERT_TRUE(values.count("FILEVIEWER"));
    ASSERT_TRUE(values.count("FILEEDITOR"));
    // Indexing a map adds a missing key with an empty value, so these comparisons would pass for
    // an absent line; the two count assertions have to come first.
    EXPECT_EQ(values["FILEVIEWER"], "");
    EXPECT_EQ(values["FILEEDITOR"], "");
}

// A digit list file and the bounds of its entries, both inclusive.
struct DigitListCase {
    const char* file;
    int low, high;
};

class ShippedDigitList : public ::testing::TestWithParam<DigitListCase> {};

TEST_P(ShippedDigitList, EveryEntryIsAcceptedAndOneIsTheDefault) {
    const DigitListCase c = GetParam();
    // The same file must read under both separator sets, so the marks and the entries seen are
    // counted afresh for each.
    for (const Separators& seps : {kDot, kComma}) {
        Lines lines = ReadDataFile(Shipped().dataPath + c.file);
        CleanLines(lines);
        ASSERT_FALSE(lines.empty());
        int marked = 0;
        std::set<long long> seen;
        // A copy, because the '!' that marks the default is cut off before the rest is read as a
        // number: "!4" counts as marked and leaves "4".
        for (Text line : lines) {
            if (StartsWith(line, '!')) {
                ++marked;
                line.erase(0, 1);
            }
            Extended v = 0;
            ASSERT_TRUE(TryTextToNumber(line, seps, v)) << c.file << ": " << line;
            // Range and repetition are judged on the whole part of the number, so "3" and "03"
            // count as the same entry.
            const auto n = static_cast<long long>(Trunc(v));
            EXPECT_TRUE(n >= c.low && n <= c.high) << c.file << ": " << line << " is out of range";
            EXPECT_TRUE(seen.insert(n).second) << c.file << ": " << n << " twice";
        }
        EXPECT_EQ(marked, 1) << c.file;
    }
}

// The suite names come from the lower bound, which works as long as just one of the cases starts
// at 0.
INSTANTIATE_TEST_SUITE_P(Lists, ShippedDigitList,
                         ::testing::Values(DigitListCase{kDecimalsFile, 0, 18}, DigitListCase{kDigitsFile, 2, 18}),
                         [](const auto& info) { return std::string(info.param.low == 0 ? "Decimals" : "Digits"); });

// ---- each unit file -----------------------------------------------------------

class ShippedUnitFile : public ::testing::TestWithParam<ShippedDimension> {};

// No line may be skipped in silence: a skipped line is a unit the user never
// sees. Nor may one read otherwise than written (a separator cut at a comma).
// The verdict names the reason.
TEST_P(ShippedUnitFile, EveryLineIsAcceptedWithEitherDecimalSeparator) {
    const ShippedDimension& d = GetParam();
    Lines lines = ReadDataFile(Shipped().unitDataPath + d.file);
    CleanLines(lines);
    ASSERT_FALSE(lines.empty());
    for (const Separators* seps : {&kDot, &kComma}) {
        for (const Text& line : lines) {
            const UnitLineVerdict verdict = JudgeUnitLine(line, *seps);
            EXPECT_EQ(verdict.fault, UnitLineFault::None)
                << d.file << " with decimal separator '" << seps->decimal << "': " << line;
            EXPECT_EQ(verdict.warning, UnitLineWarning::None)
                << d.file << " with decimal separator '" << seps->decimal << "': " << line;
        }
        // Separator lines load as entries as well, so the table must have exactly as many entries
        // as the cleaned file has lines; a smaller count means a line was dropped.
        const UnitTable table = LoadUnitFile(Shipped(), d.name, d.file, *seps);
        EXPECT_EQ(table.units.size(), lines.size()) << d.file;
    }
    const UnitTable dot = LoadUnitFile(Shipped(), d.name, d.file, kDot);
    const UnitTable comma = LoadUnitFile(Shipped(), d.name, d.file, kComma);
    // The loop below indexes both tables with one counter, so unequal sizes must end the test
    // here.
    ASSERT_EQ(dot.units.size(), comma.units.size());
    for (size_t i = 0; i < dot.units.size(); ++i) {
        EXPECT_EQ(dot.units[i].name, comma.units[i].name);
        if (dot.units[i].IsSeparator()) continue;
        // The fields are kept as text in the notation of the load, so each side is read with its
        // own separators. Exact equality is right, since both texts stand for the same written
        // number.
        EXPECT_EQ(TextToNumber(dot.units[i].factor, kDot), TextToNumber(comma.units[i].factor, kComma));
        EXPECT_EQ(TextToNumber(dot.units[i].offset, kDot), TextToNumber(comma.units[i].offset, kComma));
        EXPECT_EQ(TextToNumber(dot.units[i].power, kDot), TextToNumber(comma.units[i].power, kComma));
    }
}

TEST_P(ShippedUnitFile, NamesAreUniqueAndTheDefaultsAreTwoRealUnits) {
    const ShippedDimension& d = GetParam();
    const UnitTable table = LoadUnitFile(Shipped(), d.name, d.file, kDot);
    std::set<std::string> names;
    bool hasBase = false;
    for (const Unit& u : table.units) {
        EXPECT_TRUE(names.insert(u.name).second) << d.file << ": duplicate name " << u.name;
        EXPECT_FALSE(u.name.empty()) << d.file;
        if (!u.IsSeparator())
            hasBase = hasBase || (TextToNumber(u.factor, kDot) == 1 && TextToNumber(u.offset, kDot) == 0 &&
                                  TextToNumber(u.power, kDot) == 1);
    }
    // AgreesWithGnuUnits converts to these same coefficients, so the unit found here is the one
    // that the base expression in reference.txt describes.
    EXPECT_TRUE(hasBase) << d.file << " has no base unit (factor 1, offset 0, power 1)";
    // The defaults are used as indices below, and a negative one means that none was set; both
    // assertions must stop the test before that.
    ASSERT_GE(table.defaultFrom, 0);
    ASSERT_GE(table.defaultTo, 0);
    EXPECT_NE(table.defaultFrom, table.defaultTo) << d.file;
    EXPECT_FALSE(table.units[table.defaultFrom].IsSeparator()) << d.file;
    EXPECT_FALSE(table.units[table.defaultTo].IsSeparator()) << d.file;
}

// ---- against GNU units ----------------------------------------------------------

struct Reference {
    // The target of the section's conversions, in GNU units syntax; empty when the header line has
    // no second column.
    std::string baseExpression;
    struct Row {
        std::string expression;
        // Relative to the answer of GNU units, not an absolute difference.
        double tolerance = 1e-14;
        std::string why;  // why a measured unit may differ by more
    };
    // Keyed by the unit name exactly as the shipped file spells it.
    std::map<std::string, Row> units;
};

// Reads tab-separated lines. "@ Length.txt", a tab and "m" open the section of that file with its
// base expression; the rows after it hold a unit name, an expression and, if wanted, a tolerance
// and a reason. Empty lines and those starting with '#' are passed over, as are rows before the
// first section or with fewer than two columns.
std::map<std::string, Reference> LoadReference() {
    std::map<std::string, Reference> ref;
    std::ifstream in(QUORVAN_UNITS_REFERENCE, std::ios::binary);
    std::string line;
    Reference* current = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string col; std::getline(ss, col, '\t');) cols.push_back(col);
        if (line.rfind("@ ", 0) == 0) {
            // Pointers to map elements stay valid while others are inserted, so current can be
            // kept across lines. A second header for the same file continues its section and
            // replaces the base expression.
            current = &ref[cols[0].substr(2)];
            current->baseExpression = cols.size() > 1 ? cols[1] : "";
            continue;
        }
        if (!current || cols.size() < 2) continue;
        Reference::Row row{cols[1]};
        // A row with a reason must give the tolerance too, because stod throws on an empty column.
        if (cols.size() > 2) row.tolerance = std::stod(cols[2]);
        if (cols.size() > 3) row.why = cols[3];
        current->units[cols[0]] = row;
    }
    return ref;
}

// Read once, at the first call, and kept to the end of the run, so tests may hold references into
// it. A reference file that cannot be opened gives an empty map, and the unit file tests then fail
// for want of a section.
const std::map<std::string, Reference>& TheReference() {
    static const std::map<std::string, Reference> ref = LoadReference();
    return ref;
}

// Builds the "have" side of a query. Without a placeholder the value is multiplied: 2.5 and "ft"
// give "(2.5) (ft)". Units with an offset or a power need the value inside a function, so
// "tempC({x})" gives "tempC(2.5)".
std::string Substitute(const std::string& expression, const std::string& x) {
    const size_t at = expression.find("{x}");
    if (at == std::string::npos) return "(" + x + ") (" + expression + ")";
    std::string out = expression;
    // The search resumes behind the inserted text, so several placeholders are filled and the
    // value itself is not scanned again.
    for (size_t p = out.find("{x}"); p != std::string::npos; p = out.find("{x}", p + x.size()))
        out.replace(p, 3, x);
    return out;
}

// Without the command the comparisons below fail unit by unit; this test names the cause once.
TEST(GnuUnitsReference, IsInstalled) {
    EXPECT_TRUE(test::GnuUnitsAvailable())
        << "GNU units (Debian package \"units\") is needed to verify the shipped factors";
}

// Catches a section left behind when a unit file is renamed or removed; the opposite case, a file
// without a section, fails in AgreesWithGnuUnits.
TEST(GnuUnitsReference, NamesOnlyShippedFiles) {
    std::set<std::string> files;
    for (const auto& d : ShippedDimensions()) files.insert(d.file);
    for (const auto& [file, ref] : TheReference())
        EXPECT_TRUE(files.count(file)) << "reference.txt names " << file << ", which Dimens.txt does not list";
}

// Two values per unit, so that a wrong offset or power shows as well as a
// wrong factor: each is converted from the unit to the base unit by the
// program's formula and by GNU units.
TEST_P(ShippedUnitFile, AgreesWithGnuUnits) {
    const ShippedDimension& d = GetParam();
    const auto found = TheReference().find(d.file);
    ASSERT_NE(found, TheReference().end()) << d.file << " has no section in reference.txt";
    const Reference& ref = found->second;

    const UnitTable table = LoadUnitFile(Shipped(), d.name, d.file, kDot);
    std::set<std::string> shipped;
    // Points into the table and the reference, which both outlive the list. Entry i of checks,
    // queries and answers belong together, so checks and queries must grow in step.
    struct Check {
        const Unit* unit;
        const Reference::Row* row;
        std::string x;
    };
    std::vector<Check> checks;
    std::vector<test::GnuQuery> queries;
    for (const Unit& u : table.units) {
        if (u.IsSeparator()) continue;
        shipped.insert(u.name);
        const auto row = ref.units.find(u.name);
        if (row == ref.units.end()) {
            // The test goes on after this failure, so one run names all the unmapped units of the
            // file.
            ADD_FAILURE() << d.file << ": unit \"" << u.name << "\" has no GNU units expression in reference.txt";
            continue;
        }
        for (const char* x : {"2.5", "300"}) {
            checks.push_back({&u, &row->second, x});
            queries.push_back({Substitute(row->second.expression, x), ref.baseExpression});
        }
    }
    // The opposite direction: a row whose unit was renamed or dropped would otherwise go
    // unnoticed.
    for (const auto& [name, row] : ref.units)
        EXPECT_TRUE(shipped.count(name)) << d.file << ": reference.txt maps \"" << name << "\", which is not shipped";
    if (queries.empty()) return;

    std::vector<std::string> raw;
    const auto answers = test::RunGnuUnits(queries, &raw);
    ASSERT_EQ(answers.size(), checks.size());
    const Coefficients base;  // factor 1, offset 0, power 1
    for (size_t i = 0; i < checks.size(); ++i) {
        const Check& c = checks[i];
        if (!answers[i]) {
            ADD_FAILURE() << d.file << ": GNU units cannot convert \"" << queries[i].have << "\" to \""
                          << queries[i].want << "\": " << raw[i];
            continue;
        }
        const Coefficients unit{TextToNumber(c.unit->factor, kDot), TextToNumber(c.unit->offset, kDot),
                                TextToNumber(c.unit->power, kDot)};
        const Extended ours = ConvertValue(TextToNumber(c.x, kDot), unit, base);
        const long double theirs = *answers[i];
        // For 2.5 ft against metres the reference is 0.762, so a tolerance of 1e-14 allows a
        // difference of 7.62e-15. Where the reference is 0 nothing is allowed, and the result must
        // be exactly 0.
        EXPECT_LE(std::fabs(static_cast<long double>(ours) - theirs), c.row->tolerance * std::fabs(theirs))
            << d.file << ": " << c.x << " " << c.unit->name << " gives " << static_cast<double>(ours)
            << " base units here and " << *answers[i] << " in GNU units (" << queries[i].have
            << "), allowed relative difference " << c.row->tolerance << (c.row->why.empty() ? "" : ": ")
            << c.row->why;
    }
}

INSTANTIATE_TEST_SUITE_P(Dimensions, ShippedUnitFile, ::testing::ValuesIn(ShippedDimensions()), TestName);

}  // namespace
}  // namespace quorvan
