#include "cli/UnitLookup.h"

#include <algorithm>
#include <set>
#include <utility>

#include "convert/Calculate.h"
#include "text/Text.h"

namespace quorvan::cli {

namespace {

size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// The edit distance costs the product of the two lengths: names are compared
// by their first characters only, which is all a hint about a typo needs, so
// that a name of thousands of characters costs no more than a short one.
constexpr size_t kComparedCharacters = 64;
std::string HintKey(const std::string& s) { return UpperAscii(s.substr(0, kComparedCharacters)); }

}  // namespace

std::vector<Dimension> LoadDimensions(const DataPaths& paths, const Separators& seps,
                                      const std::optional<std::string>& wanted) {
    const DimensionList list = LoadDimensionList(paths);
    std::vector<Dimension> dims;
    if (wanted) {
        std::vector<size_t> hits;
        for (size_t i = 0; i < list.names.size(); ++i)
            if (list.names[i] == *wanted) hits = {i};
        if (hits.empty())
            for (size_t i = 0; i < list.names.size(); ++i)
                if (UpperAscii(Trim(list.names[i])) == UpperAscii(*wanted)) hits.push_back(i);
        if (hits.size() != 1) {
            std::string msg = hits.empty() ? "unknown dimension '" + *wanted + "'" : "ambiguous dimension '" + *wanted + "'";
            throw NameError(msg);
        }
        dims.push_back({list.names[hits[0]], LoadUnitFile(paths, list.names[hits[0]], list.files[hits[0]], seps)});
        return dims;
    }
    for (size_t i = 0; i < list.names.size(); ++i) {
        if (StartsWith(list.names[i], '-')) continue;
        try {
            dims.push_back({list.names[i], LoadUnitFile(paths, list.names[i], list.files[i], seps)});
        } catch (const Error&) {
            // A dimension without a readable unit file offers no units; `check` reports it.
        }
    }
    return dims;
}

NameParts SplitName(const std::string& name) {
    NameParts p{name, ""};
    if (name.size() > 2 && name.back() == ')') {
        const size_t open = name.rfind('(');
        if (open != std::string::npos && open > 0) {
            p.symbol = Trim(name.substr(open + 1, name.size() - open - 2));
            p.base = Trim(name.substr(0, open));
        }
    }
    return p;
}

std::vector<std::string> SymbolsOf(const std::string& name) {
    std::vector<std::string> symbols;
    const std::string whole = SplitName(Trim(name)).symbol;
    if (whole.empty()) return symbols;
    symbols.push_back(WithoutBlanks(whole));
    for (size_t start = 0;;) {
        const size_t cut = whole.find(" / ", start);
        const std::string part = WithoutBlanks(whole.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos && start == 0) break;  // no " / ": the whole is the only symbol
        if (!part.empty()) symbols.push_back(part);
        if (cut == std::string::npos) break;
        start = cut + 3;
    }
    return symbols;
}

std::vector<const Alias*> AliasesFor(const std::vector<Alias>& aliases, const std::string& dimension) {
    std::vector<const Alias*> result;
    const std::string key = UpperAscii(Trim(dimension));
    for (const Alias& a : aliases)
        if (a.dimension.empty() || UpperAscii(a.dimension) == key) result.push_back(&a);
    return result;
}

Match MatchAliasTarget(const UnitTable& table, const std::string& unit) {
    Match m = MatchUnit(table, unit);
    if (m.tier == kPrefix) m = {};  // a prefix is for people typing, not for a file
    return m;
}

std::optional<size_t> AliasTarget(const UnitTable& table, const std::string& unit) {
    const Match m = MatchAliasTarget(table, unit);
    if (m.units.size() != 1) return std::nullopt;
    return m.units[0];
}

Match MatchUnit(const UnitTable& table, const std::string& name, const std::vector<const Alias*>& aliases) {
    Match m;
    const std::string key = UpperAscii(name);
    const std::string bare = WithoutBlanks(name);
    std::vector<size_t> aliased;
    for (const Alias* a : aliases)
        if (WithoutBlanks(a->name) == bare)
            if (const auto target = AliasTarget(table, a->unit)) aliased.push_back(*target);
    for (int tier = kExactName; tier <= kPrefix && m.units.empty(); ++tier) {
        for (size_t i = 0; i < table.units.size(); ++i) {
            const Unit& u = table.units[i];
            if (!IsRealUnitName(u.name)) continue;
            const std::string un = Trim(u.name);
            bool hit = false;
            switch (tier) {
                case kExactName: hit = un == name; break;
                case kSymbol: {
                    for (const std::string& s : SymbolsOf(un)) hit = hit || (!bare.empty() && s == bare);
                    hit = hit || std::find(aliased.begin(), aliased.end(), i) != aliased.end();
                    break;
                }
                case kNameIgnoringCase: hit = UpperAscii(un) == key; break;
                case kBaseIgnoringCase: hit = UpperAscii(SplitName(un).base) == key; break;
                default: hit = UpperAscii(un).rfind(key, 0) == 0; break;
            }
            if (hit) m.units.push_back(i);
        }
        if (!m.units.empty()) m.tier = tier;
    }
    return m;
}

std::string Closest(const std::vector<Dimension>& dims, const std::string& name, const std::vector<Alias>& aliases) {
    constexpr size_t kShown = 5;
    std::vector<std::pair<size_t, std::string>> scored;
    const std::string key = HintKey(name);
    for (const auto& d : dims)
        for (const auto& u : d.table.units)
            if (IsRealUnitName(u.name))
            {
                const std::string un = Trim(u.name);
                const NameParts parts = SplitName(un);
                size_t dist = std::min(EditDistance(HintKey(un), key), EditDistance(HintKey(parts.base), key));
                if (!parts.symbol.empty()) dist = std::min(dist, EditDistance(HintKey(parts.symbol), key));
                scored.emplace_back(dist, un + " (" + d.name + ")");
            }
    // An alias is offered with the unit it stands for. Finding that unit
    // costs a lookup in each dimension, so only aliases close enough to be
    // shown are looked up.
    std::vector<size_t> distances;
    for (const auto& s : scored) distances.push_back(s.first);
    size_t worstShown = static_cast<size_t>(-1);
    if (distances.size() >= kShown) {
        std::nth_element(distances.begin(), distances.begin() + (kShown - 1), distances.end());
        worstShown = distances[kShown - 1];
    }
    for (const Alias& a : aliases) {
        const size_t dist = EditDistance(HintKey(a.name), key);
        if (dist > worstShown) continue;
        // One entry for each unit it stands for, with every dimension where it does.
        std::vector<std::pair<std::string, std::string>> units;  // unit name, dimensions
        for (const auto& d : dims) {
            if (!a.dimension.empty() && UpperAscii(a.dimension) != UpperAscii(Trim(d.name))) continue;
            if (const auto target = AliasTarget(d.table, a.unit)) {
                const std::string unit = Trim(d.table.units[*target].name);
                auto it = std::find_if(units.begin(), units.end(), [&](const auto& u) { return u.first == unit; });
                if (it == units.end()) units.emplace_back(unit, d.name);
                else it->second += ", " + d.name;
            }
        }
        for (const auto& [unit, dimensions] : units) scored.emplace_back(dist, a.name + " = " + unit + " (" + dimensions + ")");
    }
    std::sort(scored.begin(), scored.end());
    std::string list;
    for (size_t i = 0; i < scored.size() && i < kShown; ++i) list += (i ? ", " : "") + scored[i].second;
    return list;
}

std::vector<Reading> FindReadings(const std::vector<Dimension>& dims, const std::string& from, const std::string& to,
                                  const std::vector<Alias>& aliases) {
    // Across dimensions the pair found at the strongest steps wins (the
    // lowest sum of the two tiers); equal sums are all readings.
    int bestScore = 1 << 30;
    std::vector<Reading> best;
    // Names that are the start of several units, with each unit and its
    // dimension, in the order found.
    std::vector<std::pair<std::string, std::vector<std::string>>> prefixes;
    std::set<std::string> foundElsewhere;  // names that fit without a doubt in some dimension
    const auto notePrefix = [&](const std::string& name, const Dimension& d, const Match& m) {
        auto it = std::find_if(prefixes.begin(), prefixes.end(), [&](const auto& p) { return p.first == name; });
        if (it == prefixes.end()) it = prefixes.insert(prefixes.end(), {name, {}});
        for (const size_t u : m.units) it->second.push_back(d.name + ": " + Trim(d.table.units[u].name));
    };
    for (const auto& d : dims) {
        const std::vector<const Alias*> dimAliases = AliasesFor(aliases, d.name);
        const Match f = MatchUnit(d.table, from, dimAliases), t = MatchUnit(d.table, to, dimAliases);
        if (!f.units.empty() && !(f.tier == kPrefix && f.units.size() > 1)) foundElsewhere.insert(from);
        if (!t.units.empty() && !(t.tier == kPrefix && t.units.size() > 1)) foundElsewhere.insert(to);
        if (f.units.empty() || t.units.empty()) continue;
        // A prefix is a guess only when it is unique.
        const bool fPrefix = f.tier == kPrefix && f.units.size() > 1, tPrefix = t.tier == kPrefix && t.units.size() > 1;
        if (fPrefix || tPrefix) {
            if (fPrefix) notePrefix(from, d, f);
            if (tPrefix && !(fPrefix && to == from)) notePrefix(to, d, t);
            continue;
        }
        const int score = f.tier + t.tier;
        if (score < bestScore) {
            bestScore = score;
            best.clear();
        }
        if (score == bestScore)
            for (const size_t fu : f.units)
                for (const size_t tu : t.units) best.push_back({&d, fu, tu});
    }
    if (!best.empty()) return best;
    // A name that fits one unit somewhere is not the one to make fuller.
    if (std::any_of(prefixes.begin(), prefixes.end(), [&](const auto& p) { return !foundElsewhere.count(p.first); }))
        std::erase_if(prefixes, [&](const auto& p) { return foundElsewhere.count(p.first) != 0; });
    if (!prefixes.empty()) {
        // Listed as differing readings are, one a line; a short prefix can
        // start hundreds of names, so a long list ends with a count.
        constexpr size_t kListed = 20;
        std::string text;
        for (const auto& [name, units] : prefixes) {
            text += (text.empty() ? "'" : "\n'") + name +
                    "' is the start of several units; choose one with a fuller unit name or --dimension:";
            for (size_t i = 0; i < units.size() && i < kListed; ++i) text += "\n  " + units[i];
            if (units.size() > kListed) text += "\n  ... and " + std::to_string(units.size() - kListed) + " more";
        }
        throw NameError(text);
    }
    for (const std::string& name : {from, to}) {
        bool found = false;
        for (const auto& d : dims) found = found || !MatchUnit(d.table, name, AliasesFor(aliases, d.name)).units.empty();
        if (!found) throw NameError("unknown unit '" + name + "'; closest: " + Closest(dims, name, aliases));
    }
    throw NameError("no dimension holds both '" + from + "' and '" + to + "'");
}

}  // namespace quorvan::cli
