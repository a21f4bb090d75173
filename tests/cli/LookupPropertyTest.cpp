// The lookup over the whole shipped library, as a property: for every pair of
// words a user can type for the units of one dimension (full names, names,
// symbols, symbol words, aliases, their plurals and ASCII spellings), and for
// a sample of pairs across dimensions, an answer is the answer of the
// explicit full-name query of a reading that no stronger reading of either
// word contradicts, and every refusal names at least one unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "cli/UnitLookup.h"
#include "convert/Calculate.h"

namespace quorvan::cli {
namespace {

struct Shipped {
    std::vector<Dimension> dims;
    std::vector<Alias> aliases;
    std::vector<std::string> unitNames;  // every real unit's full name
    std::unique_ptr<Lookup> lookup;
};

// Loaded by the first test that needs it, never at listing time.
const Shipped& Library() {
    static const Shipped s = [] {
        Shipped s;
        const DataPaths paths = DataPathsForFolder(QUORVAN_SHIPPED_DATA);
        s.dims = LoadDimensions(paths, Separators{}, std::nullopt);
        s.aliases = LoadAliases(paths);
        s.lookup = std::make_unique<Lookup>(s.dims, s.aliases);
        for (const Dimension& d : s.dims) {
            for (const Unit& u : d.table.units)
                if (IsRealUnitName(u.name)) s.unitNames.push_back(Trim(u.name));
        }
        return s;
    }();
    return s;
}

// The single dimensions for the full-name queries live as long as the library.
const Lookup& Alone(size_t d) {
    static std::map<size_t, std::pair<std::vector<Dimension>, std::unique_ptr<Lookup>>> alone;
    auto it = alone.find(d);
    if (it == alone.end()) {
        it = alone.emplace(d, std::pair{std::vector<Dimension>{Library().dims[d]}, nullptr}).first;
        it->second.second = std::make_unique<Lookup>(it->second.first, Library().aliases);
    }
    return *it->second.second;
}

void AddPluralAndAscii(std::vector<std::string>& words, const std::string& w) {
    if (!w.empty() && ((w.back() >= 'a' && w.back() <= 'z'))) words.push_back(w + (w.back() == 'h' ? "es" : "s"));
    std::string ascii = w;
    for (const auto& [sign, spelled] : {std::pair<std::string, std::string>{"\u00b2", "2"}, {"\u00b3", "^3"}, {"\u00b5", "u"}})
        for (size_t at = ascii.find(sign); at != std::string::npos; at = ascii.find(sign)) ascii.replace(at, sign.size(), spelled);
    if (ascii != w) words.push_back(ascii);
}

// Every word a user can type for the units of one dimension.
std::vector<std::string> WordsOf(const Dimension& d, const std::vector<Alias>& aliases) {
    std::vector<std::string> words;
    for (const Unit& u : d.table.units) {
        if (!IsRealUnitName(u.name)) continue;
        const std::string full = Trim(u.name);
        words.push_back(full);
        const NameParts parts = SplitName(full);
        std::vector<std::string> names = {parts.base};
        for (size_t start = 0;;) {
            const size_t cut = parts.base.find(" / ", start);
            names.push_back(Trim(parts.base.substr(start, cut == std::string::npos ? cut : cut - start)));
            if (cut == std::string::npos) break;
            start = cut + 3;
        }
        for (const std::string& n : names) {
            words.push_back(n);
            AddPluralAndAscii(words, n);
        }
        for (const std::string& s : SymbolsOf(full)) {
            words.push_back(s);
            AddPluralAndAscii(words, s);
        }
        // The words of a symbol of several words ("metric PS"), read or not.
        std::string word;
        for (const char c : parts.symbol + ' ') {
            if (c != ' ' && c != '/') {
                word += c;
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
    }
    for (const Alias* a : AliasesFor(aliases, d.name))
        if (AliasTarget(d.table, a->unit)) {
            words.push_back(a->name);
            AddPluralAndAscii(words, a->name);
        }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::erase_if(words, [](const std::string& w) { return Trim(w).empty() || w != Trim(w); });
    return words;
}

int Best(const std::vector<int>& tiers) {
    int best = -1;
    for (const int t : tiers)
        if (t >= 0 && (best < 0 || t < best)) best = t;
    return best;
}

size_t TimesNamed(const Dimension& d, size_t unit) {
    const std::string name = Trim(d.table.units[unit].name);
    size_t same = 0;
    for (const Unit& u : d.table.units) same += Trim(u.name) == name;
    return same;
}

const Extended kValue = 7;

// Checks one pair; returns whether it was answered.
bool CheckPair(const std::string& from, const std::string& to) {
    const Shipped& lib = Library();
    const std::string pair = "'" + from + "' to '" + to + "'";
    Readings r;
    try {
        r = lib.lookup->Find(from, to);
    } catch (const NameError& e) {
        const std::string message = e.what();
        // Units are named with their dimension: "Unit (Dimension)" or "Dimension: Unit".
        const bool namesUnit = std::any_of(lib.dims.begin(), lib.dims.end(), [&](const Dimension& d) {
            return message.find(" (" + d.name) != std::string::npos || message.find("  " + d.name + ": ") != std::string::npos;
        });
        EXPECT_TRUE(namesUnit) << pair << " is refused without naming a unit: " << message;
        return false;
    }
    EXPECT_FALSE(r.readings.empty()) << pair;
    if (r.readings.empty()) return false;
    std::vector<ReadingValue> values;
    for (const Reading& reading : r.readings) values.push_back(ConvertWithReading(reading, kValue, Separators{}));
    if (!Answers(r, values)) return false;  // listed, each reading with its units

    // The answer reads both words where they read most plainly...
    // (Which readings count is the lookup's own rule, tested on tables of its own.)
    const std::vector<int> ft = lib.lookup->Reads(from), tt = lib.lookup->Reads(to);
    const int fb = Best(ft), tb = Best(tt);
    const Reading& answer = r.readings.front();
    const size_t ad = static_cast<size_t>(answer.dimension - lib.dims.data());
    EXPECT_EQ(ft[ad], fb) << pair << " answered in " << answer.dimension->name << " by a weaker reading of '" << from << "'";
    EXPECT_EQ(tt[ad], tb) << pair << " answered in " << answer.dimension->name << " by a weaker reading of '" << to << "'";
    // ...and every reading as plain as it agrees with it: none was dropped.
    for (size_t d = 0; d < lib.dims.size(); ++d) {
        if (ft[d] != fb || tt[d] != tb) continue;
        const Match &fm = lib.lookup->Matches(from)[d], &tm = lib.lookup->Matches(to)[d];
        for (const size_t fu : fm.units)
            for (const size_t tu : tm.units)
                EXPECT_TRUE(Agree(values.front(), ConvertWithReading({&lib.dims[d], fu, tu}, kValue, Separators{})))
                    << pair << " answered, but " << lib.dims[d].name << " reads it as "
                    << Trim(lib.dims[d].table.units[fu].name) << " -> " << Trim(lib.dims[d].table.units[tu].name)
                    << " with another result";
    }
    // The answer is the explicit query of its reading by full names.
    const Dimension& dim = *answer.dimension;
    if (TimesNamed(dim, answer.from) == 1 && TimesNamed(dim, answer.to) == 1) {
        const Readings explicitQuery =
            Alone(ad).Find(Trim(dim.table.units[answer.from].name), Trim(dim.table.units[answer.to].name));
        EXPECT_EQ(explicitQuery.readings.size(), 1u) << pair;
        if (explicitQuery.readings.size() == 1)
            EXPECT_TRUE(Agree(values.front(), ConvertWithReading(explicitQuery.readings.front(), kValue, Separators{})))
                << pair << " differs from the full-name query in " << dim.name;
    }
    return true;
}

// The dimensions are shared out among shards, so each test stays short.
constexpr int kShards = 8;
class LookupProperty : public testing::TestWithParam<int> {};

TEST_P(LookupProperty, EveryPairWithinADimension) {
    const Shipped& lib = Library();
    ASSERT_GT(lib.dims.size(), 40u);
    size_t pairs = 0, answered = 0;
    for (size_t d = static_cast<size_t>(GetParam()); d < lib.dims.size(); d += kShards) {
        const std::vector<std::string> words = WordsOf(lib.dims[d], lib.aliases);
        for (const std::string& from : words)
            for (const std::string& to : words) {
                answered += CheckPair(from, to);
                ++pairs;
            }
    }
    EXPECT_GT(answered, pairs / 4) << "most pairs of one dimension answer";
}

TEST_P(LookupProperty, ASampleAcrossDimensions) {
    const Shipped& lib = Library();
    std::vector<std::vector<std::string>> words;
    for (const Dimension& d : lib.dims) words.push_back(WordsOf(d, lib.aliases));
    for (size_t a = static_cast<size_t>(GetParam()); a < lib.dims.size(); a += kShards)
        for (size_t b = 0; b < lib.dims.size(); ++b)
            for (size_t k = 0; k < 3 && a != b; ++k)
                CheckPair(words[a][(a * 31 + b * 17 + k * 7) % words[a].size()],
                          words[b][(a * 13 + b * 29 + k * 11) % words[b].size()]);
}

INSTANTIATE_TEST_SUITE_P(Shards, LookupProperty, testing::Range(0, kShards));

// The rows of the issue that the property must catch.
TEST(LookupProperty, CatchesTheKnownWrongNumbers) {
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"cal", "J"}, {"J", "cal"}, {"kW", "J"}, {"W", "kWh"}, {"A", "C"}, {"y", "d"}, {"h", "d"}})
        CheckPair(from, to);
}

}  // namespace
}  // namespace quorvan::cli
