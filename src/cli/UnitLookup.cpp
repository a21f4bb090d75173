#include "cli/UnitLookup.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "cli/Printable.h"
#include "convert/Calculate.h"
#include "convert/Formula.h"
#include "data/UnitData.h"
#include "text/DataFile.h"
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
std::string HintKey(std::string_view s) { return UpperAscii(s.substr(0, kComparedCharacters)); }

template <class Range>
bool Contains(const Range& keys, std::string_view s) {
    return std::find(std::begin(keys), std::end(keys), s) != std::end(keys);
}

bool StartsWithText(std::string_view s, std::string_view start) { return !start.empty() && s.starts_with(start); }

// The keys of a table are views of its unit names, compared in the three ways
// the lookup reads them: as written, ignoring the case of ASCII letters, and
// (symbols) without blanks. A copy of each key in each form would cost one
// conversion more than reading every unit file does.

int CompareAsWritten(std::string_view a, std::string_view b) { return a.compare(b); }

// As UpperAscii(a) compares with UpperAscii(b).
int CompareIgnoringCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(UpperAsciiChar(a[i])), y = static_cast<unsigned char>(UpperAsciiChar(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// As WithoutBlanks(a) compares with WithoutBlanks(b).
int CompareWithoutBlanks(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    for (;; ++i, ++j) {
        while (i < a.size() && IsBlankByte(a[i])) ++i;
        while (j < b.size() && IsBlankByte(b[j])) ++j;
        if (i == a.size() || j == b.size()) return (i == a.size() ? 0 : 1) - (j == b.size() ? 0 : 1);
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
    }
}

bool StartsIgnoringCase(std::string_view s, std::string_view start) {
    return !start.empty() && s.size() >= start.size() && CompareIgnoringCase(s.substr(0, start.size()), start) == 0;
}

// Whether WithoutBlanks(s) starts with `start`; a start with a blank in it
// never does.
bool StartsWithoutBlanks(std::string_view s, std::string_view start) {
    if (start.empty()) return false;
    size_t i = 0;
    for (const char c : start) {
        while (i < s.size() && IsBlankByte(s[i])) ++i;
        if (i == s.size() || s[i] != c) return false;
        ++i;
    }
    return true;
}

// The last parenthesised part and what comes before it, both trimmed; the
// whole name and no symbol when it does not end in one.
struct NameViews {
    std::string_view base, symbol;
};
NameViews SplitNameViews(std::string_view name) {
    NameViews p{name, {}};
    if (name.size() > 2 && name.back() == ')') {
        // The parenthesis that opens the last one, nested ones skipped.
        int depth = 0;
        size_t open = std::string_view::npos;
        for (size_t i = name.size(); i-- > 0;) {
            if (name[i] == ')') ++depth;
            if (name[i] == '(' && --depth == 0) {
                open = i;
                break;
            }
        }
        if (open != std::string_view::npos && open > 0) {
            p.symbol = TrimmedView(name.substr(open + 1, name.size() - open - 2));
            p.base = TrimmedView(name.substr(0, open));
        }
    }
    return p;
}

// Splits at " / " outside parentheses: "Thou / mil (th)" has the names
// "Thou" and "mil", "Point (pt DTP / PostScript)" only one. The parts are
// trimmed, the empty ones left out.
void SplitAtSlashes(std::string_view s, bool outsideParentheses, std::vector<std::string_view>& parts) {
    parts.clear();
    const auto add = [&](std::string_view part) {
        if (const std::string_view t = TrimmedView(part); !t.empty()) parts.push_back(t);
    };
    if (s.find(" / ") == std::string_view::npos) return add(s);
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '(') ++depth;
        if (s[i] == ')' && depth > 0) --depth;
        if ((depth == 0 || !outsideParentheses) && s.compare(i, 3, " / ") == 0) {
            add(s.substr(start, i - start));
            start = i + 3;
            i += 2;
        }
    }
    add(s.substr(start));
}

bool HasLetter(std::string_view word) {
    return std::any_of(word.begin(), word.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x80 || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    });
}

// Calls f with each run of bytes above the blank.
template <class F>
void ForEachWord(std::string_view s, F f) {
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || IsBlankByte(s[i])) {
            if (i > start) f(s.substr(start, i - start));
            start = i + 1;
        }
}

// What the lookup compares of one unit name (trimmed), as views of it: its
// names without symbols (each " / " name, and "Thou / mil" as a whole too),
// its symbols (whole and parts, compared without blanks) and the words of
// its symbols of several words. The lists are reused from unit to unit.
struct NameKeys {
    std::string_view base;  // the name without its last symbol
    std::vector<std::string_view> names, symbols, words;
    std::vector<std::string_view> parts, pieces;  // work space
    void Read(std::string_view full) {
        names.clear();
        symbols.clear();
        words.clear();
        const NameViews whole = SplitNameViews(full);
        base = whole.base;
        SplitAtSlashes(full, true, parts);
        if (parts.size() > 1) names.push_back(whole.base);
        for (const std::string_view part : parts) {
            const NameViews p = parts.size() == 1 ? whole : SplitNameViews(part);
            if (!p.base.empty()) names.push_back(p.base);
            if (p.symbol.empty()) continue;
            SplitAtSlashes(p.symbol, false, pieces);
            if (pieces.size() > 1) symbols.push_back(p.symbol);
            for (const std::string_view piece : pieces) {
                symbols.push_back(piece);
                if (std::none_of(piece.begin(), piece.end(), IsBlankByte)) continue;  // one word
                ForEachWord(piece, [&](std::string_view w) {
                    if (HasLetter(w) && !Contains(words, w)) words.push_back(w);
                });
            }
        }
    }
};

// One real unit of a table.
struct UnitKeys {
    size_t unit = 0;        // its index in the table
    std::string_view full;  // its name, trimmed
    // Its keys in the table's key array: names from `names`, symbols from
    // `symbols`, symbol words from `words` to `end`.
    size_t names = 0, symbols = 0, words = 0, end = 0;
    bool sibling = false;  // another unit has the same name without symbol, ignoring case
};

using Keys = std::span<const std::string_view>;

// Keys of one table and the positions of their units, sorted by key in one
// of the ways of comparing them: a table holds a few dozen, searched without
// the allocations of a hash table.
template <int (*Compare)(std::string_view, std::string_view)>
class KeyList {
public:
    struct Entry {
        std::string_view key;
        size_t position;
    };
    void Reserve(size_t n) { entries_.reserve(n); }
    void Add(std::string_view key, size_t position) { entries_.push_back({key, position}); }
    void Seal() {
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            const int c = Compare(a.key, b.key);
            return c < 0 || (c == 0 && a.position < b.position);
        });
    }
    // The entries whose key equals `key`, in the order of their positions.
    std::span<const Entry> Find(std::string_view key) const {
        const auto begin = std::partition_point(entries_.begin(), entries_.end(),
                                                [&](const Entry& e) { return Compare(e.key, key) < 0; });
        const auto end = std::partition_point(begin, entries_.end(), [&](const Entry& e) { return Compare(e.key, key) == 0; });
        return {begin, end};
    }

private:
    std::vector<Entry> entries_;
};

using KeyMap = std::unordered_map<std::string, std::vector<size_t>>;  // key -> positions

// A dimension name as aliases name it: blanks around and case do not count.
std::string DimensionKey(const std::string& dimension) { return UpperAscii(Trim(dimension)); }

// Whether an alias of that dimension key counts in a dimension of this one.
bool AliasCountsIn(const std::string& aliasKey, const std::string& dimensionKey) {
    return aliasKey.empty() || aliasKey == dimensionKey;
}

// The aliases as the lookup compares them, shared by every table. Most words
// are no alias, so a table finds an alias's unit only when a word asks for it:
// one conversion would otherwise look up every alias in every dimension.
struct AliasBook {
    struct Entry {
        const Alias* alias;
        std::string bare;       // without blanks, as it is compared
        std::string written;    // as the file writes it, for hints
        std::string dimension;  // upper case; empty: every dimension
    };
    std::vector<Entry> entries;
    KeyMap byBare;  // bare -> entries
    // `scoped` false: the alias counts in every table, whatever its dimension.
    void Add(const Alias& a, bool scoped) {
        byBare[WithoutBlanks(a.name)].push_back(entries.size());
        entries.push_back({&a, WithoutBlanks(a.name), Trim(a.name), scoped ? DimensionKey(a.dimension) : ""});
    }
};

// One table as the lookup reads it. Its keys are views of the table's unit
// names: the table outlives it.
struct TableIndex {
    std::vector<UnitKeys> units;
    std::vector<std::string_view> keys;  // each unit's, from its UnitKeys::names to its end
    std::vector<std::pair<std::string_view, size_t>> words;  // readable symbol word -> position in units
    // Full names and names, in the order that ignores case: a name as
    // written is one of those equal to it ignoring case.
    KeyList<CompareIgnoringCase> full, names;
    KeyList<CompareWithoutBlanks> symbols;
    KeyList<CompareAsWritten> symbolWords;
    const AliasBook* book = nullptr;
    std::string dimension;  // upper case, to choose the aliases that count here
    // Each alias's position in units, found when first asked: -2 not yet,
    // -1 none (it does not count here, or names no unit or several). Empty
    // until a word asks: most tables are never asked for an alias.
    mutable std::vector<std::int32_t> aliasAt;

    Keys Names(const UnitKeys& k) const { return Keys(keys).subspan(k.names, k.symbols - k.names); }
    Keys Symbols(const UnitKeys& k) const { return Keys(keys).subspan(k.symbols, k.words - k.symbols); }
    Keys SymbolWords(const UnitKeys& k) const { return Keys(keys).subspan(k.words, k.end - k.words); }
};

TableIndex IndexTable(const UnitTable& table) {
    TableIndex ix;
    NameKeys read;
    std::vector<std::pair<std::string_view, size_t>> bases;  // name without symbol, position
    ix.units.reserve(table.units.size());
    for (size_t i = 0; i < table.units.size(); ++i) {
        if (!IsRealUnitName(table.units[i].name)) continue;
        UnitKeys k;
        k.unit = i;
        k.full = TrimmedView(table.units[i].name);
        read.Read(k.full);
        k.names = ix.keys.size();
        ix.keys.insert(ix.keys.end(), read.names.begin(), read.names.end());
        k.symbols = ix.keys.size();
        ix.keys.insert(ix.keys.end(), read.symbols.begin(), read.symbols.end());
        k.words = ix.keys.size();
        ix.keys.insert(ix.keys.end(), read.words.begin(), read.words.end());
        k.end = ix.keys.size();
        bases.emplace_back(read.base, ix.units.size());
        ix.units.push_back(k);
    }
    ix.keys.shrink_to_fit();
    std::sort(bases.begin(), bases.end(), [](const auto& a, const auto& b) { return CompareIgnoringCase(a.first, b.first) < 0; });
    for (size_t i = 0; i < bases.size(); ++i) {
        const bool same = (i > 0 && CompareIgnoringCase(bases[i - 1].first, bases[i].first) == 0) ||
                          (i + 1 < bases.size() && CompareIgnoringCase(bases[i + 1].first, bases[i].first) == 0);
        ix.units[bases[i].second].sibling = same;
    }
    size_t names = 0, symbols = 0, words = 0;
    for (const UnitKeys& k : ix.units) {
        names += k.symbols - k.names;
        symbols += k.words - k.symbols;
        words += k.end - k.words;
    }
    ix.full.Reserve(ix.units.size());
    ix.names.Reserve(names);
    ix.symbols.Reserve(symbols);
    ix.symbolWords.Reserve(words);
    for (size_t p = 0; p < ix.units.size(); ++p) {
        const UnitKeys& k = ix.units[p];
        ix.full.Add(k.full, p);
        for (const std::string_view n : ix.Names(k)) ix.names.Add(n, p);
        for (const std::string_view s : ix.Symbols(k)) ix.symbols.Add(s, p);
        for (const std::string_view w : ix.SymbolWords(k)) ix.symbolWords.Add(w, p);
    }
    ix.full.Seal();
    ix.names.Seal();
    ix.symbols.Seal();
    ix.symbolWords.Seal();
    // A word reads its unit alone only where that unit is one of several of
    // one name (the word tells them apart) and no other unit of the table has
    // it: "hp" in "Horsepower (mechanical hp)", not "A" in "Ampere-hour (A h)".
    for (size_t p = 0; p < ix.units.size(); ++p) {
        if (!ix.units[p].sibling) continue;
        for (const std::string_view w : ix.SymbolWords(ix.units[p])) {
            const auto elsewhere = [&](const auto& entry) { return entry.position != p; };
            const auto elsewhereAsWritten = [&](const auto& entry) { return entry.position != p && entry.key == w; };
            if (std::ranges::none_of(ix.symbolWords.Find(w), elsewhere) && std::ranges::none_of(ix.symbols.Find(w), elsewhere) &&
                std::ranges::none_of(ix.names.Find(w), elsewhereAsWritten))
                ix.words.emplace_back(w, p);
        }
    }
    return ix;
}

Match MatchWritten(const TableIndex& ix, const std::string& word, bool symbols, bool aliases);

void UseAliases(TableIndex& ix, const AliasBook& book, const std::string& dimension) {
    ix.book = &book;
    ix.dimension = DimensionKey(dimension);
}

// The position of the unit that entry e of the book names in this table: an
// alias counts where its dimension is this one (or it has none) and its unit
// text finds exactly one unit by the names and symbols as written.
std::optional<size_t> AliasPosition(const TableIndex& ix, size_t e) {
    if (ix.aliasAt.empty()) ix.aliasAt.assign(ix.book->entries.size(), -2);
    std::int32_t& at = ix.aliasAt[e];
    if (at == -2) {
        at = -1;
        const AliasBook::Entry& entry = ix.book->entries[e];
        if (AliasCountsIn(entry.dimension, ix.dimension)) {
            const Match m = MatchWritten(ix, entry.alias->unit, true, false);
            if (m.units.size() == 1)
                for (size_t p = 0; p < ix.units.size(); ++p)
                    if (ix.units[p].unit == m.units[0]) at = static_cast<std::int32_t>(p);
        }
    }
    if (at < 0) return std::nullopt;
    return static_cast<size_t>(at);
}

// The aliases that count in this table, in the file's order: (entry, position).
std::vector<std::pair<size_t, size_t>> AliasesHere(const TableIndex& ix) {
    std::vector<std::pair<size_t, size_t>> here;
    if (!ix.book) return here;
    for (size_t e = 0; e < ix.book->entries.size(); ++e)
        if (const auto p = AliasPosition(ix, e)) here.emplace_back(e, *p);
    return here;
}

// The hits of one tier, each unit once, in table order.
class Hits {
public:
    void Add(size_t position, bool byDefault) {
        for (size_t i = 0; i < positions_.size(); ++i)
            if (positions_[i] == position) {
                byDefault_[i] = byDefault_[i] && byDefault;
                return;
            }
        positions_.push_back(position);
        byDefault_.push_back(byDefault);
    }
    bool empty() const { return positions_.empty(); }
    Match ToMatch(const TableIndex& ix, int tier) const {
        std::vector<size_t> order(positions_.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return positions_[a] < positions_[b]; });
        Match m;
        m.tier = tier;
        for (const size_t i : order) {
            m.units.push_back(ix.units[positions_[i]].unit);
            m.byDefault.push_back(byDefault_[i]);
        }
        return m;
    }

private:
    std::vector<size_t> positions_;
    std::vector<bool> byDefault_;
};

// Tiers 0 to 3 of one spelling. `symbols` false: names and aliases only (a
// plural is made of those).
Match MatchWritten(const TableIndex& ix, const std::string& word, bool symbols, bool aliases) {
    // `asWritten`: only the keys that equal the word as it is written.
    const auto add = [&word](Hits& hits, const auto& list, bool asWritten) {
        for (const auto& entry : list.Find(word))
            if (!asWritten || entry.key == word) hits.Add(entry.position, false);
    };
    Hits hits;
    add(hits, ix.full, true);
    if (!hits.empty()) return hits.ToMatch(ix, kExactName);
    add(hits, ix.names, true);
    const bool bare = !std::all_of(word.begin(), word.end(), IsBlankByte);  // anything left without blanks
    if (symbols && bare) add(hits, ix.symbols, false);
    if (aliases && bare && ix.book)
        if (const auto it = ix.book->byBare.find(WithoutBlanks(word)); it != ix.book->byBare.end())
            for (const size_t e : it->second)
                if (const auto p = AliasPosition(ix, e)) hits.Add(*p, ix.units[*p].sibling);
    if (!hits.empty()) return hits.ToMatch(ix, kSymbol);
    add(hits, ix.full, false);
    if (!hits.empty()) return hits.ToMatch(ix, kNameIgnoringCase);
    add(hits, ix.names, false);
    if (!hits.empty()) return hits.ToMatch(ix, kBaseIgnoringCase);
    return {};
}

// A typed word and its spellings by rule, made once for every table.
struct Spellings {
    explicit Spellings(const std::string& w) : word(w), singulars(Singulars(w)) {
        if (std::string a = AsciiSpelling(w); a != w) ascii = std::move(a);
    }
    const std::string& word;
    std::vector<std::string> singulars;
    std::optional<std::string> ascii;
};

// How the word reads in the table, prefixes left out.
Match MatchIndexed(const TableIndex& ix, const Spellings& spellings) {
    const std::string& word = spellings.word;
    if (Match m = MatchWritten(ix, word, true, true); !m.units.empty()) return m;
    // Spellings by rule: a plural reads as its singular, defaults included.
    Hits derived;
    const auto addDerived = [&](const Match& m) {
        for (size_t i = 0; i < m.units.size(); ++i)
            for (size_t p = 0; p < ix.units.size(); ++p)
                if (ix.units[p].unit == m.units[i]) derived.Add(p, m.byDefault[i]);
    };
    for (const std::string& singular : spellings.singulars) addDerived(MatchWritten(ix, singular, false, true));
    if (spellings.ascii) addDerived(MatchWritten(ix, *spellings.ascii, true, true));
    if (!derived.empty()) return derived.ToMatch(ix, kDerived);
    Hits words;
    for (const auto& [w, p] : ix.words)
        if (w == word) words.Add(p, true);
    if (!words.empty()) return words.ToMatch(ix, kSymbolWord);
    return {};
}

// The units whose names the word starts, ignoring case, or whose symbols or
// aliases it starts with their case.
Match MatchPrefix(const TableIndex& ix, const std::string& word) {
    Hits starts;
    if (!word.empty()) {
        for (size_t p = 0; p < ix.units.size(); ++p) {
            const UnitKeys& k = ix.units[p];
            bool hit = StartsIgnoringCase(k.full, word);
            for (const std::string_view n : ix.Names(k)) hit = hit || StartsIgnoringCase(n, word);
            for (const std::string_view s : ix.Symbols(k)) hit = hit || StartsWithoutBlanks(s, word);
            if (hit) starts.Add(p, false);
        }
        if (ix.book) {
            const std::string bare = WithoutBlanks(word);
            for (size_t e = 0; e < ix.book->entries.size(); ++e)
                if (StartsWithText(ix.book->entries[e].bare, bare))
                    if (const auto p = AliasPosition(ix, e)) starts.Add(*p, false);
        }
    }
    if (!starts.empty()) return starts.ToMatch(ix, kPrefix);
    return {};
}

// Replaces every `from` in s by `to`.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }


// How one word reads in every dimension.
struct WordReading {
    std::string word;
    std::vector<Match> matches;  // one a dimension
    std::vector<bool> readable;  // a reading there (not a prefix; an apart dimension only when no other reads it)
    int best = -1;               // the strongest tier where readable; -1 none
    // Whether `matches` has the units the word starts where it reads nothing.
    // They are found only when asked for, or when the word reads nowhere: a
    // word that reads somewhere needs no suggestion.
    bool prefixes = false;
};

// All dimensions indexed once, with their aliases.
struct Library {
    const std::vector<Dimension>& dims;
    const std::vector<Alias>& aliases;
    AliasBook book;
    std::vector<TableIndex> index;
    mutable std::unordered_map<std::string, WordReading> cache;
    mutable std::map<std::pair<std::string, std::vector<const Dimension*>>, std::string> refusals;
    Library(const std::vector<Dimension>& d, const std::vector<Alias>& a) : dims(d), aliases(a) {
        for (const Alias& alias : aliases) book.Add(alias, true);
        index.reserve(dims.size());
        for (const Dimension& dim : dims) {
            index.push_back(IndexTable(dim.table));
            UseAliases(index.back(), book, dim.name);
        }
    }
};

WordReading ReadWordOnce(const Library& lib, const std::string& word) {
    WordReading w;
    w.word = word;
    bool outsideApart = false;
    const Spellings spellings(word);
    for (size_t d = 0; d < lib.dims.size(); ++d) {
        w.matches.push_back(MatchIndexed(lib.index[d], spellings));
        const int tier = w.matches.back().tier;
        if (tier >= 0 && tier < kPrefix && !lib.dims[d].apart) outsideApart = true;
    }
    for (size_t d = 0; d < lib.dims.size(); ++d) {
        const int tier = w.matches[d].tier;
        const bool readable = tier >= 0 && tier < kPrefix && !(lib.dims[d].apart && outsideApart);
        w.readable.push_back(readable);
        if (readable && (w.best < 0 || tier < w.best)) w.best = tier;
    }
    return w;
}

void AddPrefixes(const Library& lib, WordReading& w) {
    for (size_t d = 0; d < lib.dims.size(); ++d)
        if (w.matches[d].tier < 0) w.matches[d] = MatchPrefix(lib.index[d], w.word);
    w.prefixes = true;
}

// A word is read once however many pairs it is in. `prefixes`: with the
// units it starts, even when it reads in some dimension.
const WordReading& ReadWord(const Library& lib, const std::string& word, bool prefixes = false) {
    auto it = lib.cache.find(word);
    if (it == lib.cache.end()) it = lib.cache.emplace(word, ReadWordOnce(lib, word)).first;
    if (!it->second.prefixes && (prefixes || it->second.best < 0)) AddPrefixes(lib, it->second);
    return it->second;
}

std::string UnitName(const Dimension& d, size_t unit) { return Trim(d.table.units[unit].name); }

// "Joule (J) (Energy, Wavelength / frequency / photon energy)": the units a
// word reads as at its strongest tier, each with its dimensions.
std::string WhatItReads(const Library& lib, const WordReading& w) {
    std::vector<std::pair<std::string, std::string>> units;  // unit name, dimensions
    for (size_t d = 0; d < lib.dims.size(); ++d) {
        if (!w.readable[d] || w.matches[d].tier != w.best) continue;
        for (const size_t u : w.matches[d].units) {
            const std::string name = UnitName(lib.dims[d], u);
            auto it = std::find_if(units.begin(), units.end(), [&](const auto& x) { return x.first == name; });
            if (it == units.end()) units.emplace_back(name, lib.dims[d].name);
            else it->second += ", " + lib.dims[d].name;
        }
    }
    constexpr size_t kShown = 5;
    std::string text;
    for (size_t i = 0; i < units.size() && i < kShown; ++i) text += (i ? "; " : "") + units[i].first + " (" + units[i].second + ")";
    if (units.size() > kShown) text += "; ... and " + std::to_string(units.size() - kShown) + " more";
    return text;
}

std::vector<const Dimension*> ReadableDimensions(const Library& lib, const WordReading& w) {
    std::vector<const Dimension*> dims;
    for (size_t d = 0; d < lib.dims.size(); ++d)
        if (w.readable[d]) dims.push_back(&lib.dims[d]);
    return dims;
}

// Up to five units closest to `name` (see Closest), over the indexed tables.
std::string ClosestIn(const Library& lib, const std::string& name, const std::vector<const Dimension*>& first) {
    constexpr size_t kShown = 5;
    const std::string key = HintKey(name);
    // A unit of a dimension the other name fits comes first when it is close.
    const auto rank = [&](const Dimension& d, size_t dist) {
        const bool up = dist <= key.size() / 2 && std::find(first.begin(), first.end(), &d) != first.end();
        return std::pair{up ? 0 : 1, dist};
    };
    struct Scored {
        std::pair<int, size_t> rank;
        std::string text;
    };
    std::vector<Scored> scored;
    // An alias is offered with its unit, once, with every dimension where it counts.
    std::vector<std::pair<std::string, size_t>> aliasEntries;  // text without dimensions, position in scored
    for (size_t d = 0; d < lib.dims.size(); ++d) {
        const TableIndex& ix = lib.index[d];
        for (const UnitKeys& k : ix.units) {
            size_t dist = EditDistance(HintKey(k.full), key);
            for (const std::string_view n : ix.Names(k)) dist = std::min(dist, EditDistance(HintKey(n), key));
            for (const std::string_view s : ix.Symbols(k)) dist = std::min(dist, EditDistance(HintKey(WithoutBlanks(s)), key));
            for (const std::string_view w : ix.SymbolWords(k)) dist = std::min(dist, EditDistance(HintKey(w), key));
            scored.push_back({rank(lib.dims[d], dist), std::string(k.full) + " (" + lib.dims[d].name + ")"});
        }
        for (const auto& [e, p] : AliasesHere(ix)) {
            const std::string& written = ix.book->entries[e].written;
            const std::string entry = written + " = " + std::string(ix.units[p].full);
            const size_t dist = EditDistance(HintKey(written), key);
            auto it = std::find_if(aliasEntries.begin(), aliasEntries.end(), [&](const auto& e) { return e.first == entry; });
            if (it == aliasEntries.end()) {
                aliasEntries.emplace_back(entry, scored.size());
                scored.push_back({rank(lib.dims[d], dist), entry + " (" + lib.dims[d].name});
            } else {
                Scored& s = scored[it->second];
                s.rank = std::min(s.rank, rank(lib.dims[d], dist));
                s.text += ", " + lib.dims[d].name;
            }
        }
    }
    for (const auto& [entry, at] : aliasEntries) scored[at].text += ")";
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.rank < b.rank; });
    std::string list;
    for (size_t i = 0; i < scored.size() && i < kShown; ++i) list += (i ? ", " : "") + scored[i].text;
    return list;
}

// Why a word that reads nowhere is refused: the units it starts, or the
// closest names; units of the dimensions in `first` come first.
std::string RefusalOnce(const Library& lib, const WordReading& w, const std::vector<const Dimension*>& first);

// A hint compares the word with every name: it is made once for a word and
// the dimensions of the other name.
std::string Refusal(const Library& lib, const WordReading& w, const std::vector<const Dimension*>& first) {
    const auto key = std::pair{w.word, first};
    auto it = lib.refusals.find(key);
    if (it == lib.refusals.end()) it = lib.refusals.emplace(key, RefusalOnce(lib, w, first)).first;
    return it->second;
}

std::string RefusalOnce(const Library& lib, const WordReading& w, const std::vector<const Dimension*>& first) {
    std::vector<std::string> promoted, others;
    for (size_t d = 0; d < lib.dims.size(); ++d) {
        if (w.matches[d].tier != kPrefix) continue;
        const bool up = std::find(first.begin(), first.end(), &lib.dims[d]) != first.end();
        for (const size_t u : w.matches[d].units) (up ? promoted : others).push_back(lib.dims[d].name + ": " + UnitName(lib.dims[d], u));
    }
    if (promoted.empty() && others.empty()) {
        // With no unit at all (a damaged data folder) there is nothing close.
        const std::string closest = ClosestIn(lib, w.word, first);
        return "unknown unit '" + Printable(w.word) + "'" + (closest.empty() ? "" : "; closest: " + closest);
    }
    promoted.insert(promoted.end(), others.begin(), others.end());
    // A short start can begin hundreds of names: a long list ends with a count.
    constexpr size_t kListed = 20;
    std::string text = "'" + Printable(w.word) +
                       "' is only the start of unit names; give a symbol or a full name, or choose the dimension "
                       "with --dimension. Did you mean:";
    for (size_t i = 0; i < promoted.size() && i < kListed; ++i) text += "\n  " + promoted[i];
    if (promoted.size() > kListed) text += "\n  ... and " + std::to_string(promoted.size() - kListed) + " more";
    return text;
}

// Units of the given dimensions that the word may have meant: one of
// their names, symbols or aliases starts with it (ignoring case), or is a
// typo away from a word of three letters or more.
std::string CloseIn(const Library& lib, const std::vector<const Dimension*>& dims, const std::string& word) {
    constexpr size_t kShown = 5;
    const std::string key = HintKey(word);
    const size_t typos = key.size() / 3;
    std::vector<std::pair<size_t, std::string>> found;
    for (size_t d = 0; d < lib.dims.size(); ++d) {
        if (std::find(dims.begin(), dims.end(), &lib.dims[d]) == dims.end()) continue;
        const TableIndex& ix = lib.index[d];
        const std::vector<std::pair<size_t, size_t>> aliases = AliasesHere(ix);
        for (size_t p = 0; p < ix.units.size(); ++p) {
            const UnitKeys& k = ix.units[p];
            size_t best = typos + 1;
            const auto consider = [&](std::string_view candidate) {
                const std::string c = HintKey(candidate);
                best = std::min(best, StartsWithText(c, key) ? 0 : EditDistance(c, key));
            };
            for (const std::string_view n : ix.Names(k)) consider(n);
            for (const std::string_view s : ix.Symbols(k)) consider(WithoutBlanks(s));
            consider(k.full);
            for (const auto& [e, q] : aliases)
                if (q == p) consider(ix.book->entries[e].bare);
            if (best <= typos) found.emplace_back(best, std::string(k.full) + " (" + lib.dims[d].name + ")");
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string list;
    for (size_t i = 0; i < found.size() && i < kShown; ++i) list += (i ? ", " : "") + found[i].second;
    return list;
}

}  // namespace

bool MarkedApart(std::string_view line) { return Trim(ExtractField(line, ',', 3, 3)) == kApartMark; }

namespace {

// Why a file cannot be read, in the same words on every system where the
// system's own would differ.
std::string WhyUnreadable(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_type type = fs::status(fs::path(path), ec).type();
    if (type == fs::file_type::not_found) return "it does not exist";
    if (type == fs::file_type::directory) return "it is a folder";
    if (!ec && type != fs::file_type::regular) return "it is not a regular file";
    errno = 0;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return "it cannot be read";
    }
    return errno != 0 ? std::strerror(errno) : "it cannot be opened";
}

std::string UnreadableUnitFile(const std::string& path, const Text& dimension) {
    return "cannot read the unit file " + path + " of '" + Trim(dimension) + "': " + WhyUnreadable(path);
}

}  // namespace

std::vector<Dimension> LoadDimensions(const DataPaths& paths, const Separators& seps,
                                      const std::optional<std::string>& wanted, std::vector<std::string>* unreadable) {
    Lines lines = ReadDataFile(paths.dataPath + kDimensionsFile);
    CleanLines(lines);
    const DimensionList list = ParseDimensionList(lines);  // one entry a cleaned line
    std::vector<Dimension> dims;
    if (wanted) {
        // Two lines of one name are as ambiguous as two names of one spelling:
        // taking either would convert with a table the user may not mean.
        std::vector<size_t> hits;
        for (size_t i = 0; i < list.names.size(); ++i)
            if (list.names[i] == *wanted) hits.push_back(i);
        if (hits.empty())
            for (size_t i = 0; i < list.names.size(); ++i)
                if (UpperAscii(Trim(list.names[i])) == UpperAscii(*wanted)) hits.push_back(i);
        if (hits.empty()) throw NameError("unknown dimension '" + Printable(*wanted) + "'");
        if (hits.size() > 1) {
            std::string msg = "ambiguous dimension '" + Printable(*wanted) + "': ";
            if (list.names[hits[0]] == list.names[hits[1]]) {
                msg += std::to_string(hits.size()) + " lines of " + kDimensionsFile + " give that name (check shows them)";
            } else {
                msg += "it fits";
                for (size_t i = 0; i < hits.size(); ++i) msg += (i ? ", '" : " '") + Printable(list.names[hits[i]]) + "'";
            }
            throw NameError(msg);
        }
        try {
            dims.push_back({list.names[hits[0]], LoadUnitFile(paths, list.names[hits[0]], list.files[hits[0]], seps)});
        } catch (const Error&) {
            throw Error(UnreadableUnitFile(paths.unitDataPath + list.files[hits[0]], list.names[hits[0]]));
        }
        return dims;
    }
    // A damaged folder still answers what its other files can, but says
    // first what is missing: the lookup's messages would blame the names.
    const bool folderMissing = !std::filesystem::is_directory(std::filesystem::path(paths.unitDataFolder));
    if (folderMissing && unreadable)
        unreadable->push_back("cannot read the unit folder " + paths.unitDataFolder + ": " + WhyUnreadable(paths.unitDataFolder));
    std::set<Text> told;
    for (size_t i = 0; i < list.names.size(); ++i) {
        if (IsSeparatorName(list.names[i])) continue;
        try {
            dims.push_back({list.names[i], LoadUnitFile(paths, list.names[i], list.files[i], seps), MarkedApart(lines[i])});
        } catch (const Error&) {
            if (unreadable && !folderMissing && told.insert(list.files[i]).second)
                unreadable->push_back(UnreadableUnitFile(paths.unitDataPath + list.files[i], list.names[i]));
        }
    }
    return dims;
}

NameParts SplitName(const std::string& name) {
    const NameViews v = SplitNameViews(name);
    return {std::string(v.base), std::string(v.symbol)};
}

std::vector<std::string> SymbolsOf(const std::string& name) {
    NameKeys keys;
    keys.Read(TrimmedView(name));
    std::vector<std::string> symbols;
    for (const std::string_view s : keys.symbols) symbols.push_back(WithoutBlanks(s));
    return symbols;
}

std::string AsciiSpelling(const std::string& word) {
    std::string s = word;
    ReplaceAll(s, "^2", "\u00b2");
    ReplaceAll(s, "^3", "\u00b3");
    ReplaceAll(s, "\u03bc", "\u00b5");  // Greek mu for the micro sign
    ReplaceAll(s, "*", "");
    ReplaceAll(s, "\u00b7", "");
    ReplaceAll(s, "\u22c5", "");
    ReplaceAll(s, "ohm", "\u03a9");
    ReplaceAll(s, "Ohm", "\u03a9");
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool afterLetter = i > 0 && IsAsciiLetter(s[i - 1]);
        const bool beforeDigit = i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9';
        const bool symbolStart = i == 0 || s[i - 1] == '/' || s[i - 1] == ' ' || s[i - 1] == '(';
        if ((c == '2' || c == '3') && afterLetter && !beforeDigit) {
            out += c == '2' ? "\u00b2" : "\u00b3";
        } else if (c == 'u' && symbolStart && i + 1 < s.size() && IsAsciiLetter(s[i + 1])) {
            out += "\u00b5";
        } else if (symbolStart && s.compare(i, 3, "deg") == 0 &&
                   (i + 3 == s.size() || s[i + 3] == '/' || (s[i + 3] >= 'A' && s[i + 3] <= 'Z'))) {
            out += "\u00b0";
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> Singulars(const std::string& word) {
    // The plural is on the first word ("degrees Celsius", "miles per hour")
    // or on the last ("square feet" is an alias).
    std::vector<std::string> result;
    const auto add = [&](const std::string& s) {
        if (s != word && !Contains(result, s)) result.push_back(s);
    };
    const size_t firstEnd = std::min(word.find(' '), word.size());
    const size_t lastStart = word.rfind(' ') == std::string::npos ? 0 : word.rfind(' ') + 1;
    for (const auto& span : {std::pair{size_t{0}, firstEnd}, std::pair{lastStart, word.size()}}) {
        // Plain copies: clang 14 cannot capture structured bindings in the lambdas below.
        const size_t begin = span.first, end = span.second;
        const std::string w = word.substr(begin, end - begin);
        const auto with = [&](const std::string& singular) { add(word.substr(0, begin) + singular + word.substr(end)); };
        const auto endsWith = [&](const char* tail) {
            const std::string t = tail;
            return w.size() > t.size() && w.compare(w.size() - t.size(), t.size(), t) == 0;
        };
        if (w.size() < 3 || !IsAsciiLetter(w[w.size() - 2])) continue;
        if (endsWith("ies") && w.size() > 4) with(w.substr(0, w.size() - 3) + "y");
        else if (endsWith("ches") || endsWith("shes") || endsWith("sses") || endsWith("xes") || endsWith("zes"))
            with(w.substr(0, w.size() - 2));
        else if (endsWith("s") && !endsWith("ss")) with(w.substr(0, w.size() - 1));
    }
    return result;
}

std::vector<const Alias*> AliasesFor(const std::vector<Alias>& aliases, const std::string& dimension) {
    std::vector<const Alias*> result;
    const std::string key = DimensionKey(dimension);
    for (const Alias& a : aliases)
        if (AliasCountsIn(DimensionKey(a.dimension), key)) result.push_back(&a);
    return result;
}

Match MatchAliasTarget(const UnitTable& table, const std::string& unit) {
    return MatchWritten(IndexTable(table), unit, true, false);
}

std::optional<size_t> AliasTarget(const UnitTable& table, const std::string& unit) {
    const Match m = MatchAliasTarget(table, unit);
    if (m.units.size() != 1) return std::nullopt;
    return m.units[0];
}

Match MatchUnit(const UnitTable& table, const std::string& name, const std::vector<const Alias*>& aliases) {
    TableIndex ix = IndexTable(table);
    AliasBook book;  // the caller chose the aliases that count
    for (const Alias* a : aliases) book.Add(*a, false);
    UseAliases(ix, book, "");
    if (Match m = MatchIndexed(ix, Spellings(name)); m.tier >= 0) return m;
    return MatchPrefix(ix, name);
}

std::string Closest(const std::vector<Dimension>& dims, const std::string& name, const std::vector<Alias>& aliases,
                    const std::vector<const Dimension*>& first) {
    return ClosestIn(Library(dims, aliases), name, first);
}

struct Lookup::Index : Library {
    using Library::Library;
};

Lookup::Lookup(const std::vector<Dimension>& dims, const std::vector<Alias>& aliases)
    : index_(std::make_unique<Index>(dims, aliases)) {}

Lookup::~Lookup() = default;

const std::vector<Match>& Lookup::Matches(const std::string& word) const { return ReadWord(*index_, word, true).matches; }

std::vector<int> Lookup::Reads(const std::string& word) const {
    const WordReading& w = ReadWord(*index_, word);
    std::vector<int> tiers;
    for (size_t d = 0; d < w.readable.size(); ++d) tiers.push_back(w.readable[d] ? w.matches[d].tier : -1);
    return tiers;
}

Readings FindReadings(const std::vector<Dimension>& dims, const std::string& from, const std::string& to,
                      const std::vector<Alias>& aliases) {
    return Lookup(dims, aliases).Find(from, to);
}

Readings Lookup::Find(const std::string& from, const std::string& to) const {
    const Library& lib = *index_;
    const std::vector<Dimension>& dims = lib.dims;
    const WordReading &f = ReadWord(lib, from), &t = ReadWord(lib, to);

    if (f.best < 0 || t.best < 0) {
        std::string text;
        if (f.best < 0) text = Refusal(lib, f, ReadableDimensions(lib, t));
        if (t.best < 0 && !(f.best < 0 && to == from)) text += (text.empty() ? "" : "\n") + Refusal(lib, t, ReadableDimensions(lib, f));
        throw NameError(text);
    }

    // The dimensions where both read, less those that another one reads at
    // least as strongly for both names and more strongly for one.
    std::vector<size_t> both;
    for (size_t d = 0; d < dims.size(); ++d)
        if (f.readable[d] && t.readable[d]) both.push_back(d);
    std::vector<size_t> kept;
    for (const size_t d : both) {
        const int ft = f.matches[d].tier, tt = t.matches[d].tier;
        const bool beaten = std::any_of(both.begin(), both.end(), [&](size_t e) {
            const int fe = f.matches[e].tier, te = t.matches[e].tier;
            return fe <= ft && te <= tt && (fe < ft || te < tt);
        });
        if (!beaten) kept.push_back(d);
    }
    if (kept.empty()) {
        const std::string quotedFrom = Printable(from), quotedTo = Printable(to);
        std::string text = "no dimension holds both '" + quotedFrom + "' and '" + quotedTo + "':\n  '" + quotedFrom +
                           "' is " + WhatItReads(lib, f) + "\n  '" + quotedTo + "' is " + WhatItReads(lib, t);
        // What each name may have meant in the other's dimensions.
        for (const auto& [w, other] : {std::pair{&f, &t}, std::pair{&t, &f}}) {
            std::vector<const Dimension*> theirs;
            for (size_t d = 0; d < dims.size(); ++d)
                if (other->readable[d] && !w->readable[d]) theirs.push_back(&dims[d]);
            if (const std::string close = CloseIn(lib, theirs, w->word); !close.empty())
                text += "\n  did you mean, for '" + Printable(w->word) + "': " + close;
        }
        throw NameError(text);
    }

    Readings r;
    for (const size_t d : kept) {
        const Match &fm = f.matches[d], &tm = t.matches[d];
        r.plain = r.plain && fm.tier == f.best && tm.tier == t.best;
        for (const size_t fu : fm.units)
            for (const size_t tu : tm.units) r.readings.push_back({&dims[d], fu, tu});
    }
    if (!r.plain) {
        for (const WordReading* w : {&f, &t}) {
            const bool weaker = std::any_of(kept.begin(), kept.end(), [&](size_t d) { return w->matches[d].tier > w->best; });
            if (weaker && !(w == &t && to == from))
                r.stronger.push_back("'" + Printable(w->word) + "' reads more plainly as " + WhatItReads(lib, *w));
        }
    }
    // The names read by default, in any reading, named by the first one's units.
    const Reading& r0 = r.readings.front();
    for (const auto& [w, first] : {std::pair{&f, r0.from}, std::pair{&t, r0.to}}) {
        bool byDefault = false;
        for (const size_t d : kept) {
            const Match& m = w->matches[d];
            for (size_t i = 0; i < m.units.size(); ++i) byDefault = byDefault || m.byDefault[i];
        }
        const std::string note = "read '" + Printable(w->word) + "' as " + UnitName(*r0.dimension, first);
        if (byDefault && !Contains(r.notes, note)) r.notes.push_back(note);
    }
    return r;
}

ReadingValue ConvertWithReading(const Reading& r, Extended x, const Separators& seps) {
    ReadingValue v;
    try {
        const Unit& from = r.dimension->table.units[r.from];
        const Unit& to = r.dimension->table.units[r.to];
        v.value = ConvertValue(x, ConvertCoefficients(from.factor, from.offset, from.power, seps),
                               ConvertCoefficients(to.factor, to.offset, to.power, seps));
        v.ok = true;
    } catch (const std::exception& e) {
        v.fault = e.what();
    }
    return v;
}

bool Agree(const ReadingValue& a, const ReadingValue& b) {
    if (!a.ok || !b.ok) return !a.ok && !b.ok && a.fault == b.fault;
    if (a.value == b.value) return true;
    if (!IsFiniteValue(a.value) || !IsFiniteValue(b.value)) return false;
    const Extended larger = std::max(Abs(a.value), Abs(b.value));
    return Abs(RawAdd(a.value, -b.value)) <= RawDiv(larger, PowerOfTen(15));
}

bool Answers(const Readings& r, const std::vector<ReadingValue>& values) {
    if (!r.plain || values.empty()) return false;
    return std::all_of(values.begin(), values.end(), [&](const ReadingValue& v) { return Agree(values.front(), v); });
}

}  // namespace quorvan::cli
