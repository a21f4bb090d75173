// The lookup over the shipped library: every unit is still found by its full
// name, by its symbol and by its name in capitals or without the symbol, with
// the result it gave before symbols, aliases and readings came in. The lookup as it stood then is kept here as the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "cli/UnitLookup.h"
#include "convert/Calculate.h"

namespace quorvan::cli {
namespace {

// Before: 0 exact name, 1 name ignoring case, 2 exact symbol, 3 name without
// its symbol ignoring case, 4 symbol ignoring case, 5 prefix; the dimension
// where both names matched at the lowest sum of tiers, when it was the only one.
constexpr int kFoldedSymbol = 4;
Match LegacyMatch(const UnitTable& table, const std::string& name) {
    Match m;
    const std::string key = UpperAscii(name);
    for (int tier = 0; tier < 6 && m.units.empty(); ++tier) {
        for (size_t i = 0; i < table.units.size(); ++i) {
            const std::string un = Trim(table.units[i].name);
            if (!IsRealUnitName(un)) continue;
            const NameParts parts = SplitName(un);
            bool hit = false;
            switch (tier) {
                case 0: hit = un == name; break;
                case 1: hit = UpperAscii(un) == key; break;
                case 2: hit = !parts.symbol.empty() && parts.symbol == name; break;
                case 3: hit = UpperAscii(parts.base) == key; break;
                case 4: hit = !parts.symbol.empty() && UpperAscii(parts.symbol) == key; break;
                default: hit = UpperAscii(un).rfind(key, 0) == 0; break;
            }
            if (hit) m.units.push_back(i);
        }
        if (!m.units.empty()) m.tier = tier;
    }
    return m;
}

struct LegacyAnswer {
    Reading reading;
    bool foldedSymbol;
    // Another dimension held several units that a name fitted as well ("UK"
    // to "UK"): the answer was a silent pick, which is now a listing.
    bool pickedOverEqualFit = false;
};
std::optional<LegacyAnswer> LegacyResolve(const std::vector<Dimension>& dims, const std::string& from, const std::string& to) {
    int bestScore = 1 << 30;
    std::vector<LegacyAnswer> best;
    int equalFitScore = 1 << 30;
    for (const auto& d : dims) {
        const Match f = LegacyMatch(d.table, from), t = LegacyMatch(d.table, to);
        if (f.units.empty() || t.units.empty()) continue;
        if (f.units.size() != 1 || t.units.size() != 1) {
            if (f.tier < 5 && t.tier < 5) equalFitScore = std::min(equalFitScore, f.tier + t.tier);
            continue;
        }
        const int score = f.tier + t.tier;
        if (score < bestScore) {
            bestScore = score;
            best.clear();
        }
        if (score == bestScore) best.push_back({{&d, f.units[0], t.units[0]}, f.tier == kFoldedSymbol || t.tier == kFoldedSymbol});
    }
    if (best.size() != 1) return std::nullopt;
    best[0].pickedOverEqualFit = equalFitScore <= bestScore;
    return best[0];
}

std::string ResultOf(const Reading& r) {
    CalculationRequest req;
    req.input = "7";
    req.from = r.dimension->table.units[r.from];
    req.to = r.dimension->table.units[r.to];
    const CalculationOutcome o = ComputeCalculation(req, Separators{});
    return o.stage == CalculationStage::Shown ? o.display.text : "fault: " + o.display.fault;
}

// An answer of before is still the answer, or, where a name now also reads
// as another unit at the same step ("mil" is the Scandinavian mile's symbol
// and a name of the thou), one of the readings listed. A dimension kept apart
// is asked as --dimension asks it.
TEST(ShippedLookup, EveryAnswerOfBeforeIsKept) {
    const std::vector<Dimension> dims = LoadDimensions(DataPathsForFolder(QUORVAN_SHIPPED_DATA), Separators{}, std::nullopt);
    const std::vector<Alias> aliases = LoadAliases(DataPathsForFolder(QUORVAN_SHIPPED_DATA));
    ASSERT_GT(dims.size(), 40u);
    const Lookup all(dims, aliases);
    size_t compared = 0;
    for (const auto& d : dims) {
        const std::vector<Dimension> alone = {d};
        const Lookup own(alone, aliases);
        std::string firstUnit;
        for (const auto& u : d.table.units)
            if (firstUnit.empty() && IsRealUnitName(u.name)) firstUnit = Trim(u.name);
        for (const auto& u : d.table.units) {
            if (!IsRealUnitName(u.name)) continue;
            const std::string full = Trim(u.name), symbol = SplitName(full).symbol;
            std::vector<std::pair<std::string, std::string>> queries = {{full, full}, {full, firstUnit}};
            if (!symbol.empty()) queries.insert(queries.end(), {{symbol, symbol}, {symbol, firstUnit}, {firstUnit, symbol}});
            // Names as people type them: in capitals, or without the symbol.
            const std::string base = SplitName(full).base;
            queries.insert(queries.end(), {{UpperAscii(full), firstUnit}, {base, symbol.empty() ? firstUnit : symbol}});
            for (const auto& [from, to] : queries) {
                const auto before = d.apart ? LegacyResolve(alone, from, to) : LegacyResolve(dims, from, to);
                if (!before || before->foldedSymbol || before->pickedOverEqualFit) continue;
                const std::string expected = ResultOf(before->reading);
                Readings now;
                try {
                    now = (d.apart ? own : all).Find(from, to);
                } catch (const NameError& e) {
                    ADD_FAILURE() << "'" << from << "' to '" << to << "' (" << d.name << "): " << e.what();
                    continue;
                }
                std::vector<ReadingValue> values;
                for (const Reading& r : now.readings) values.push_back(ConvertWithReading(r, 7, Separators{}));
                const bool answers = Answers(now, values);
                bool listed = false;
                for (const Reading& r : now.readings) {
                    listed = listed || ResultOf(r) == expected;
                    if (answers)
                        EXPECT_EQ(ResultOf(r), expected) << "'" << from << "' to '" << to << "' read in " << r.dimension->name
                                                         << " as " << r.dimension->table.units[r.from].name << " -> "
                                                         << r.dimension->table.units[r.to].name;
                }
                EXPECT_TRUE(listed) << "'" << from << "' to '" << to << "': " << expected << " is no longer offered";
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 2000u);
}

}  // namespace
}  // namespace quorvan::cli
