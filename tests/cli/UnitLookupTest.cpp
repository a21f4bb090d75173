// How the CLI finds the units a user names: the tiers of one table, symbols,
// aliases, and the readings across dimensions.
#include <gtest/gtest.h>

#include <type_traits>

#include "cli/UnitLookup.h"

namespace quorvan::cli {
namespace {

// Builds small unit tables from text lines and tests the lookup from its parts upward: splitting a
// name, matching one word in one table, parsing aliases, then reading a pair of names over several
// dimensions. Expected units are positions in the shared tables, so a row inserted in the middle
// of one shifts the numbers in the tests that use it. A pair that cannot be read raises NameError,
// and the failure tests compare its message word for word, layout included.
UnitTable Table(const Lines& lines) { return ParseUnitFile(lines, Separators{}); }

// The separator line takes a position of its own, so Foot is unit 5, not 4. The bare "metre" row
// differs from the base of "Metre (m)" in case alone, which tells an exact match from one ignoring
// case.
const UnitTable kLength = Table({"Metre (m), 1", "Millimetre (mm), 1000", "Mile (mi), 6.2137E-4", "metre, 1",
                                 "--- Imperial ---", "Foot (ft), 3.2808"});
// Names that differ only in case, and a symbol with a blank inside: the name
// written as typed is read before those equal to it ignoring case.
const UnitTable kCases = Table({"Ton (t), 1", "TON, 2", "ton, 3", "Short ton (ton US), 4"});

struct SplitRow {
    const char* name;
    const char* base;
    const char* symbol;
};
class SplitNameTest : public testing::TestWithParam<SplitRow> {};
TEST_P(SplitNameTest, Splits) {
    // The symbol comes back as an empty string when the name has none, and the base is then the
    // whole name.
    const NameParts p = SplitName(GetParam().name);
    EXPECT_EQ(p.base, GetParam().base);
    EXPECT_EQ(p.symbol, GetParam().symbol);
}
// The text in the brackets stays in one piece here, slash and inner blanks included; only the
// blanks at its ends go, so "( L )" gives "L". Dividing it at " / " is left to SymbolsOf.
INSTANTIATE_TEST_SUITE_P(Rows, SplitNameTest,
                         testing::Values(SplitRow{"Kilometre (km)", "Kilometre", "km"},
                                         SplitRow{"Foot", "Foot", ""},
                                         SplitRow{"Point (pt DTP / PostScript)", "Point", "pt DTP / PostScript"},
                                         SplitRow{"(km)", "(km)", ""},            // nothing before the symbol
                                         SplitRow{"Degree (x) old", "Degree (x) old", ""},  // not at the end
                                         SplitRow{"Litre ( L )", "Litre", "L"}));

// Symbols split at " / ", blanks inside them, aliases beside them.
const UnitTable kMixed = Table({"Point (pt DTP / PostScript), 1", "Litres per 100 km (L/100 km), 1", "Pascal (Pa), 1",
                                "Megapascal (MPa), 1E-6", "PA, 2", "Cup (metric), 4", "Cup (Japan), 5",
                                "Millilitre (mL), 1000", "Megalitre (ML), 1E-9", "Newton metre (N m), 1"});
// The tests read these in the dimension Cooking. An alias without a dimension counts there too, so
// "cups" finds both cups, one through each of its lines. "Pa" for Elsewhere must not count, or
// "Pa" would find Megapascal beside Pascal. "N m" is also the symbol of Newton metre, and the
// alias adds Pascal to it instead of replacing it.
const std::vector<Alias> kAliases = ParseAliases({"pt = Point (pt DTP / PostScript)", "ml = Millilitre (mL)",
                                                  "cups = Cup (metric)", "cups = Cup (Japan), Cooking",
                                                  "Pa = Megapascal (MPa), Elsewhere", "N m = Pascal (Pa)"});

// A word against one table: the tier that finds it and the units it finds
// there, with the aliases that count in the dimension named.
struct MatchRow {
    const char* label;
    const char* query;
    // One of the k... tiers, or -1 together with an empty list of units when nothing fits.
    int tier;
    // Positions in table order. The vectors are compared whole, so a changed order fails as well
    // as a missing unit.
    std::vector<size_t> units;
    const UnitTable* table = &kLength;
    // Null gives MatchUnit an empty alias list, which keeps the rows on kLength and kCases free of
    // kAliases.
    const char* aliasesOf = nullptr;  // a dimension; none: no aliases
};
class MatchUnitTest : public testing::TestWithParam<MatchRow> {};
TEST_P(MatchUnitTest, FindsAtTheStrongestTier) {
    const char* dimension = GetParam().aliasesOf;
    // The empty vector is written with its type because a bare {} cannot be an operand of the
    // conditional operator.
    const Match m = MatchUnit(*GetParam().table, GetParam().query,
                              dimension ? AliasesFor(kAliases, dimension) : std::vector<const Alias*>{});
    EXPECT_EQ(m.tier, GetParam().tier);
    EXPECT_EQ(m.units, GetParam().units);
}
// A weaker tier adds nothing once a stronger one has found a unit. "tOn" equals the full names TON
// and ton ignoring case and gives {1, 2}; "Ton (t)" would fit by its base, but that is a later
// tier. "Ton" as typed is the base of unit 0, which counts at kSymbol and so comes before both. In
// kMixed "Pa" finds Pascal by its symbol, and the unit named PA, equal ignoring case, is left out.
INSTANTIATE_TEST_SUITE_P(
    Rows, MatchUnitTest,
    testing::Values(MatchRow{"exactName", "Metre (m)", kExactName, {0}},
                    MatchRow{"exactBeatsCaseless", "metre", kExactName, {3}},
                    MatchRow{"nameIgnoringCase", "MILE (MI)", kNameIgnoringCase, {2}},
                    MatchRow{"exactSymbol", "mm", kSymbol, {1}},
                    MatchRow{"baseIgnoringCase", "FOOT", kBaseIgnoringCase, {5}},
                    MatchRow{"symbolKeepsItsCase", "FT", -1, {}},
                    MatchRow{"symbolOfOtherCaseIsNoPrefix", "MM", -1, {}},
                    MatchRow{"prefixFindsAll", "mil", kPrefix, {1, 2}},
                    MatchRow{"separatorIsNoUnit", "--- Imperial ---", -1, {}},
                    MatchRow{"unknown", "parsec", -1, {}},
                    MatchRow{"lowerAsWritten", "ton", kExactName, {2}, &kCases},
                    MatchRow{"upperAsWritten", "TON", kExactName, {1}, &kCases},
                    MatchRow{"nameBeforeItsSymbol", "Ton", kSymbol, {0}, &kCases},
                    MatchRow{"everyCaseAlike", "tOn", kNameIgnoringCase, {1, 2}, &kCases},
                    MatchRow{"symbolWithoutItsBlank", "tonUS", kSymbol, {3}, &kCases},
                    MatchRow{"symbolKeepsCase", "TONUS", -1, {}, &kCases},
                    MatchRow{"startOfSymbolWithoutBlank", "tonU", kPrefix, {3}, &kCases},
                    MatchRow{"startOfEveryName", "to", kPrefix, {0, 1, 2, 3}, &kCases},
                    MatchRow{"symbolPart", "PostScript", kSymbol, {0}, &kMixed, "Cooking"},
                    MatchRow{"partWithBlank", "ptDTP", kSymbol, {0}, &kMixed, "Cooking"},
                    MatchRow{"wholeSymbol", "pt DTP / PostScript", kSymbol, {0}, &kMixed, "Cooking"},
                    MatchRow{"blanksInsideNotSignificant", "L/100km", kSymbol, {1}, &kMixed, "Cooking"},
                    MatchRow{"alias", "pt", kSymbol, {0}, &kMixed, "Cooking"},
                    MatchRow{"symbolBeatsNameIgnoringCase", "Pa", kSymbol, {2}, &kMixed, "Cooking"},
                    MatchRow{"caseOfSymbolKept", "mPa", -1, {}, &kMixed, "Cooking"},
                    MatchRow{"neitherLowerNorUpper", "mw", -1, {}, &kMixed, "Cooking"},
                    MatchRow{"aliasAddsToSymbol", "N m", kSymbol, {2, 9}, &kMixed, "Cooking"},
                    MatchRow{"aliasInItsDimensionOnly", "cups", kSymbol, {5, 6}, &kMixed, "Cooking"},
                    MatchRow{"aliasKeepsCase", "ML", kSymbol, {8}, &kMixed, "Cooking"},
                    MatchRow{"lowerCaseAlias", "ml", kSymbol, {7}, &kMixed, "Cooking"},
                    MatchRow{"equalFit", "CUP", kBaseIgnoringCase, {5, 6}, &kMixed, "Cooking"}),
    [](const testing::TestParamInfo<MatchRow>& info) { return std::string(info.param.label); });

// The lookup keeps references to what it indexes: given a temporary, it
// would read freed memory at the first Find, so it must not compile.
using Dims = std::vector<Dimension>;
using Aliases = std::vector<Alias>;
// The accepted case shows that the refusals below come from the temporaries and not from a wrong
// list of parameters.
static_assert(std::is_constructible_v<Lookup, const Dims&, const Aliases&>);
// A type written without & stands for a temporary in is_constructible. Each argument is tried
// alone and then both together, so that no mix of the two slips through.
static_assert(!std::is_constructible_v<Lookup, Dims, const Aliases&>);
static_assert(!std::is_constructible_v<Lookup, const Dims&, Aliases>);
static_assert(!std::is_constructible_v<Lookup, Dims, Aliases>);

// The whole symbol comes first, then its parts, with the blanks taken out. The split needs " / "
// with its blanks, so it has to come before they are dropped: "L/100 km" has a bare slash and
// stays one symbol.
TEST(SymbolsOf, WholeAndParts) {
    EXPECT_EQ(SymbolsOf("Point (pt DTP / PostScript)"), (std::vector<std::string>{"ptDTP/PostScript", "ptDTP", "PostScript"}));
    EXPECT_EQ(SymbolsOf("Litres per 100 km (L/100 km)"), (std::vector<std::string>{"L/100km"}));
    EXPECT_EQ(SymbolsOf("Foot"), (std::vector<std::string>{}));
}

// Lines are counted from 1, skipped ones included, so a problem can be found in the user's file.
// Of the seven lines two give aliases, three give problems, and the comment and the blank line
// pass silently.
TEST(ParseAliases, ReadsGoodLinesAndTellsBadOnes) {
    std::vector<AliasLineProblem> problems;
    const std::vector<Alias> a = ParseAliases({"; comment", "feet = Foot (ft) ; plural", "", "degF=Fahrenheit (°F),Temperature",
                                               "no equals sign", " = Foot (ft)", "x =  ; nothing"},
                                              &problems);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].name, "feet");
    EXPECT_EQ(a[0].unit, "Foot (ft)");
    // An empty dimension means that the alias named none.
    EXPECT_EQ(a[0].dimension, "");
    EXPECT_EQ(a[0].line, 2u);
    EXPECT_EQ(a[1].name, "degF");
    EXPECT_EQ(a[1].unit, "Fahrenheit (°F)");
    EXPECT_EQ(a[1].dimension, "Temperature");
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].line, 5u);
    EXPECT_EQ(problems[0].reason, "line is skipped: no '=' between alias and unit name");
    EXPECT_EQ(problems[1].line, 6u);
    // The comment is cut off before the unit name is read, so "x =  ; nothing" has no unit left
    // and counts as a bad line.
    EXPECT_EQ(problems[2].line, 7u);
}

TEST(FindReadings, PicksTheDimensionWhereBothNamesMatchBest) {
    const std::vector<Dimension> dims = {
        {"Length", kLength},
        {"Typography", Table({"Point (pt), 1", "Millimetre (mm), 0.3528", "Metre (m), 3.528E-4"})},
    };
    // Typography has "mm" too but no mile, so it gives no reading: one dimension must hold both
    // names.
    std::vector<Reading> r = FindReadings(dims, "Mile (mi)", "mm").readings;
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].dimension->name, "Length");
    EXPECT_EQ(r[0].from, 2u);
    EXPECT_EQ(r[0].to, 1u);
    r = FindReadings(dims, "pt", "mm").readings;
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].dimension->name, "Typography");
    // Equally good in both: both readings, for the caller to compare.
    r = FindReadings(dims, "mm", "Millimetre (mm)").readings;
    // Readings come in the order of dims, which the two checks below rely on.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].dimension->name, "Length");
    EXPECT_EQ(r[1].dimension->name, "Typography");
}

// A symbol with its case outweighs a name that only matches ignoring case,
// in another dimension too.
TEST(FindReadings, SymbolsBeatNamesIgnoringCaseAcrossDimensions) {
    // Other holds both words as well, but at kNameIgnoringCase, while Pressure fits both at
    // kSymbol. Without comparing tiers between dimensions there would be two readings.
    const std::vector<Dimension> dims = {
        {"Other", Table({"mpa, 1", "pa, 2"})},
        {"Pressure", Table({"Megapascal (MPa), 1E-6", "Pascal (Pa), 1"})},
    };
    const std::vector<Reading> r = FindReadings(dims, "MPa", "Pa").readings;
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].dimension->name, "Pressure");
}

// A dimension kept apart (the SI prefixes' one-letter symbols) reads a word
// only when no other dimension reads it, whatever step each reads it at.
TEST(FindReadings, ADimensionKeptApartReadsOnlyWhatNoOtherReads) {
    // The trailing true marks Number as kept apart. Both tables have the symbols h and d, so the
    // pair "h" to "d" would otherwise read as hour to day and as hecto to deci. Day's factor is
    // 1/24, about 0.0417, written as whole digits with an exponent.
    const std::vector<Dimension> dims = {
        {"Time", Table({"Hour (h), 1", "Day (d), 4166666666666666667E-20"})},
        {"Number", Table({"One, 1", "hecto (h), 1E-2", "deci (d), 10", "kilo (k), 1E-3"}), true},
    };
    // A named list, since Lookup refuses a temporary one.
    const std::vector<Alias> none;
    const Lookup lookup(dims, none);
    // Matches reports what fits in each dimension before the rule for those kept apart; Reads
    // applies that rule.
    EXPECT_EQ(lookup.Matches("h")[1].tier, kSymbol) << "it matches there all the same";
    // One tier for each dimension, in the order of dims, with -1 where the word is not read.
    EXPECT_EQ(lookup.Reads("h"), (std::vector<int>{kSymbol, -1}));
    EXPECT_EQ(lookup.Reads("hecto"), (std::vector<int>{-1, kSymbol})) << "a prefix elsewhere is no reading";
    EXPECT_EQ(lookup.Reads("k"), (std::vector<int>{-1, kSymbol}));
    EXPECT_EQ(lookup.Reads("HOUR"), (std::vector<int>{kBaseIgnoringCase, -1}));
    Readings r = lookup.Find("h", "d");
    ASSERT_EQ(r.readings.size(), 1u);
    EXPECT_EQ(r.readings[0].dimension->name, "Time");
    r = lookup.Find("k", "One");
    ASSERT_EQ(r.readings.size(), 1u);
    EXPECT_EQ(r.readings[0].dimension->name, "Number");
    // Number holds both hecto (h) and kilo (k), yet "h" is taken by Time and "k" is read in Number
    // alone, so no dimension is left for the pair.
    EXPECT_THROW(lookup.Find("h", "k"), NameError) << "'h' is read in Time only";
}

TEST(FindReadings, EveryUnitANameFitsEquallyIsAReading) {
    const std::vector<Dimension> dims = {{"Cooking", kMixed}};
    // "cup" fits the bases of units 5 and 6 equally, and "ml" reaches unit 7 through its alias:
    // two units times one make two readings.
    const std::vector<Reading> r = FindReadings(dims, "cup", "ml", kAliases).readings;
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].from, 5u);
    EXPECT_EQ(r[1].from, 6u);
    EXPECT_EQ(r[0].to, 7u);
}

struct FailureRow {
    const char* label;
    const char* from;
    const char* to;
    const char* message;
    // Lines as they would stand in an alias file, parsed inside the test; rows that leave this out
    // run without aliases.
    Lines aliases = {};
};
class FindReadingsFailureTest : public testing::TestWithParam<FailureRow> {};
TEST_P(FindReadingsFailureTest, RaisesNameError) {
    const std::vector<Dimension> dims = {
        {"Length", kLength},
        {"Typography", Table({"Point (pt), 1", "Millimetre (mm), 0.3528"})},
    };
    try {
        FindReadings(dims, GetParam().from, GetParam().to, ParseAliases(GetParam().aliases));
        // Reached when nothing was thrown. FAIL records the failure and returns, so the handler
        // below does not hide it.
        FAIL() << "no error";
    } catch (const NameError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}
// "fet" names a unit in neither table and must never be offered. "fee" and "fe" are each tied to
// one dimension, so a hint that ignored the tie would list them in the wrong place.
const Lines kHintAliases = {"feet = Foot (ft)", "fet = Furlong (fur)", "fee = Millimetre (mm), Typography",
                            "fe = Mile (mi), Length"};
// A name that reads well gets no block of its own, and a name given twice is told once. In
// hintOffersAliases "feet" is one letter away from "feeet" and "fee" two, yet "fee" leads, because
// Point (pt) is in Typography.
INSTANTIATE_TEST_SUITE_P(
    Rows, FindReadingsFailureTest,
    testing::Values(
        // A prefix only suggests, in every dimension it starts names in.
        FailureRow{"ambiguousPrefix", "mil", "ft",
                   "'mil' is only the start of unit names; give a symbol or a full name, or choose the dimension with "
                   "--dimension. Did you mean:\n"
                   "  Length: Millimetre (mm)\n  Length: Mile (mi)\n  Typography: Millimetre (mm)"},
        FailureRow{"uniquePrefixToo", "Poin", "mm",
                   "'Poin' is only the start of unit names; give a symbol or a full name, or choose the dimension with "
                   "--dimension. Did you mean:\n  Typography: Point (pt)"},
        FailureRow{"onlyTheNameToMakeFuller", "mm", "me",
                   "'me' is only the start of unit names; give a symbol or a full name, or choose the dimension with "
                   "--dimension. Did you mean:\n  Length: Metre (m)\n  Length: metre"},
        FailureRow{"sameNameTwice", "me", "me",
                   "'me' is only the start of unit names; give a symbol or a full name, or choose the dimension with "
                   "--dimension. Did you mean:\n  Length: Metre (m)\n  Length: metre"},
        FailureRow{"unknownWithHint", "Point (pt)", "furlong",
                   "unknown unit 'furlong'; closest: Foot (ft) (Length), Mile (mi) (Length), Point (pt) (Typography), "
                   "Metre (m) (Length), Millimetre (mm) (Length)"},
        // Aliases are offered with their unit, in the dimensions where they
        // count; one that names no unit is not. What is close in the
        // dimension of the other name comes first.
        FailureRow{"hintOffersAliases", "Point (pt)", "feeet",
                   "unknown unit 'feeet'; closest: fee = Millimetre (mm) (Typography), feet = Foot (ft) (Length), "
                   "Foot (ft) (Length), fe = Mile (mi) (Length), Metre (m) (Length)",
                   kHintAliases},
        // Each name is told with what it reads as.
        FailureRow{"noCommonDimension", "pt", "ft",
                   "no dimension holds both 'pt' and 'ft':\n  'pt' is Point (pt) (Typography)\n  'ft' is Foot (ft) (Length)"}),
    [](const testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.label); });

// Across dimensions each unit a prefix starts is listed with its dimension,
// each name that needs to be fuller in a block of its own; past twenty
// units, a count of the rest.
TEST(FindReadings, AmbiguousPrefixListsEveryCandidateThenACount) {
    // Twenty-five units that all start with "Unit", five more than a message lists.
    Lines many;
    for (int i = 1; i <= 25; ++i) many.push_back("Unit " + std::to_string(i) + ", " + std::to_string(i));
    const std::vector<Dimension> dims = {{"Length", kLength}, {"Many", Table(many)}, {"Other", Table({"Milestone, 1", "Mileage, 2", "Metre, 3"})}};
    try {
        // Candidates keep the order of dims and then of the table: Milestone stands before
        // Mileage, which sorting by name would turn round. "Metre" is read as it stands, so it
        // adds no block.
        FindReadings(dims, "Mil", "Metre");
        FAIL() << "no error";
    } catch (const NameError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "'Mil' is only the start of unit names; give a symbol or a full name, or choose the dimension with --dimension. Did you mean:\n"
                  "  Length: Millimetre (mm)\n  Length: Mile (mi)\n  Other: Milestone\n  Other: Mileage");
    }
    try {
        // Both names are mere starts here, so both blocks come in one message, the source name's
        // first; the user can mend both at once.
        FindReadings({{"Length", kLength}}, "mil", "me");
        FAIL() << "no error";
    } catch (const NameError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "'mil' is only the start of unit names; give a symbol or a full name, or choose the dimension with --dimension. Did you mean:\n"
                  "  Length: Millimetre (mm)\n  Length: Mile (mi)\n"
                  "'me' is only the start of unit names; give a symbol or a full name, or choose the dimension with --dimension. Did you mean:\n"
                  "  Length: Metre (m)\n  Length: metre");
    }
    try {
        // "unit 2" also starts Unit 20 to Unit 25, but it equals Unit 2 ignoring case, and that
        // stronger tier makes it a reading. Only "unit" has to be made fuller.
        FindReadings(dims, "unit", "unit 2");
        FAIL() << "no error";
    } catch (const NameError& e) {
        std::string expected = "'unit' is only the start of unit names; give a symbol or a full name, or choose the dimension with --dimension. Did you mean:";
        // The first 20 of the 25 are listed by name, and the last line counts the other 5.
        for (int i = 1; i <= 20; ++i) expected += "\n  Many: Unit " + std::to_string(i);
        EXPECT_EQ(std::string(e.what()), expected + "\n  ... and 5 more");
    }
}

}  // namespace
}  // namespace quorvan::cli
