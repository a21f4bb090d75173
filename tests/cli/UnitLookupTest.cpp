// How the CLI finds the units a user names: the tiers of one table, and the
// choice of a dimension among several.
#include <gtest/gtest.h>

#include "cli/UnitLookup.h"

namespace quorvan::cli {
namespace {

UnitTable Table(const Lines& lines) { return ParseUnitFile(lines, Separators{}); }

const UnitTable kLength = Table({"Metre (m), 1", "Millimetre (mm), 1000", "Mile (mi), 6.2137E-4", "metre, 1",
                                 "--- Imperial ---", "Foot (ft), 3.2808"});

struct SplitRow {
    const char* name;
    const char* base;
    const char* symbol;
};
class SplitNameTest : public testing::TestWithParam<SplitRow> {};
TEST_P(SplitNameTest, Splits) {
    const NameParts p = SplitName(GetParam().name);
    EXPECT_EQ(p.base, GetParam().base);
    EXPECT_EQ(p.symbol, GetParam().symbol);
}
INSTANTIATE_TEST_SUITE_P(Rows, SplitNameTest,
                         testing::Values(SplitRow{"Kilometre (km)", "Kilometre", "km"},
                                         SplitRow{"Foot", "Foot", ""},
                                         SplitRow{"Point (pt DTP / PostScript)", "Point", "pt DTP / PostScript"},
                                         SplitRow{"(km)", "(km)", ""},            // nothing before the symbol
                                         SplitRow{"Degree (x) old", "Degree (x) old", ""},  // not at the end
                                         SplitRow{"Litre ( L )", "Litre", "L"}));

struct MatchRow {
    const char* label;
    const char* query;
    int tier;
    std::vector<size_t> units;
};
class MatchUnitTest : public testing::TestWithParam<MatchRow> {};
TEST_P(MatchUnitTest, FindsAtTheStrongestTier) {
    const Match m = MatchUnit(kLength, GetParam().query);
    EXPECT_EQ(m.tier, GetParam().tier);
    EXPECT_EQ(m.units, GetParam().units);
}
INSTANTIATE_TEST_SUITE_P(
    Rows, MatchUnitTest,
    testing::Values(MatchRow{"exactName", "Metre (m)", 0, {0}},
                    MatchRow{"exactBeatsCaseless", "metre", 0, {3}},
                    MatchRow{"nameIgnoringCase", "MILE (MI)", 1, {2}},
                    MatchRow{"exactSymbol", "mm", 2, {1}},
                    MatchRow{"baseIgnoringCase", "FOOT", 3, {5}},
                    MatchRow{"symbolIgnoringCase", "FT", 4, {5}},
                    MatchRow{"prefixFindsAll", "mil", 5, {1, 2}},
                    MatchRow{"separatorIsNoUnit", "--- Imperial ---", -1, {}},
                    MatchRow{"unknown", "parsec", -1, {}}),
    [](const testing::TestParamInfo<MatchRow>& info) { return std::string(info.param.label); });

TEST(ResolveUnits, PicksTheDimensionWhereBothNamesMatchBest) {
    const std::vector<Dimension> dims = {
        {"Length", kLength},
        {"Typography", Table({"Point (pt), 1", "Millimetre (mm), 0.3528", "Metre (m), 3.528E-4"})},
    };
    const Resolved r = ResolveUnits(dims, "Mile (mi)", "mm");
    ASSERT_NE(r.dimension, nullptr);
    EXPECT_EQ(r.dimension->name, "Length");
    EXPECT_EQ(r.from, 2u);
    EXPECT_EQ(r.to, 1u);
    const Resolved typo = ResolveUnits(dims, "pt", "mm");
    EXPECT_EQ(typo.dimension->name, "Typography");
}

struct FailureRow {
    const char* label;
    const char* from;
    const char* to;
    const char* message;
};
class ResolveFailureTest : public testing::TestWithParam<FailureRow> {};
TEST_P(ResolveFailureTest, RaisesNameError) {
    const std::vector<Dimension> dims = {
        {"Length", kLength},
        {"Typography", Table({"Point (pt), 1", "Millimetre (mm), 0.3528"})},
    };
    try {
        ResolveUnits(dims, GetParam().from, GetParam().to);
        FAIL() << "no error";
    } catch (const NameError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Rows, ResolveFailureTest,
    testing::Values(
        FailureRow{"sameTiersInTwoDimensions", "mm", "Millimetre (mm)",
                   "'mm' and 'Millimetre (mm)' exist in several dimensions (Length, Typography); choose one with --dimension"},
        FailureRow{"ambiguousPrefix", "mil", "ft", "ambiguous unit name; candidates:\n  Length: Millimetre (mm), Mile (mi)"},
        FailureRow{"unknownWithHint", "Poin", "furlong",
                   "unknown unit 'furlong'; closest: Foot (ft) (Length), Mile (mi) (Length), Point (pt) (Typography), "
                   "Metre (m) (Length), Millimetre (mm) (Length)"},
        FailureRow{"noCommonDimension", "pt", "ft", "no dimension holds both 'pt' and 'ft'"}),
    [](const testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quorvan::cli
