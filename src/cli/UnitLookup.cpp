#include "cli/UnitLookup.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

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
std::string HintKey(const std::string& s) { return UpperAscii(s.substr(0, kComparedCharacters)); }

bool Contains(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

bool StartsWithText(const std::string& s, const std::string& start) {
    return !start.empty() && s.size() >= start.size() && s.compare(0, start.size(), start) == 0;
}

// Splits at " / " outside parentheses: "Thou / mil (th)" has the names
// "Thou" and "mil", "Point (pt DTP / PostScript)" only one.
std::vector<std::string> SplitAtSlashes(const std::string& s, bool outsideParentheses) {
    std::vector<std::string> parts;
    if (s.find(" / ") == std::string::npos) {  // most names: no allocation but the one part
        if (std::string t = Trim(s); !t.empty()) parts.push_back(std::move(t));
        return parts;
    }
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '(') ++depth;
        if (s[i] == ')' && depth > 0) --depth;
        if ((depth == 0 || !outsideParentheses) && s.compare(i, 3, " / ") == 0) {
            parts.push_back(Trim(s.substr(start, i - start)));
            start = i + 3;
            i += 2;
        }
    }
    parts.push_back(Trim(s.substr(start)));
    std::erase_if(parts, [](const std::string& p) { return p.empty(); });
    return parts;
}

bool HasLetter(const std::string& word) {
    return std::any_of(word.begin(), word.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x80 || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    });
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : s + ' ') {
        if (static_cast<unsigned char>(c) > ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// What the lookup compares of one real unit.
struct UnitKeys {
    size_t unit = 0;  // its index in the table
    std::string full, fullUpper;
    std::vector<std::string> names, namesUpper;  // without symbols, each " / " name
    std::vector<std::string> symbols;            // without blanks: whole and parts
    std::vector<std::string> symbolWords;        // the words of symbols of several words
    std::string baseUpper;                       // the name without its last symbol
    bool sibling = false;                        // another unit has the same name without symbol
};

UnitKeys KeysOf(size_t index, const std::string& full) {
    UnitKeys k;
    k.unit = index;
    k.full = full;
    k.fullUpper = UpperAscii(full);
    const NameParts whole = SplitName(full);
    k.baseUpper = UpperAscii(whole.base);
    const std::vector<std::string> parts = SplitAtSlashes(full, true);
    if (parts.size() > 1) k.names.push_back(whole.base);  // "Thou / mil" as a whole too
    for (const std::string& part : parts) {
        const NameParts p = parts.size() == 1 ? whole : SplitName(part);
        if (!p.base.empty()) k.names.push_back(p.base);
        if (p.symbol.empty()) continue;
        const std::vector<std::string> pieces = SplitAtSlashes(p.symbol, false);
        if (pieces.size() > 1) k.symbols.push_back(WithoutBlanks(p.symbol));
        for (const std::string& piece : pieces) {
            k.symbols.push_back(WithoutBlanks(piece));
            if (k.symbols.back().size() == piece.size()) continue;  // one word
            const std::vector<std::string> words = Words(piece);
            if (words.size() > 1)
                for (const std::string& w : words)
                    if (HasLetter(w) && !Contains(k.symbolWords, w)) k.symbolWords.push_back(w);
        }
    }
    for (const std::string& n : k.names) k.namesUpper.push_back(UpperAscii(n));
    return k;
}

using KeyMap = std::unordered_map<std::string, std::vector<size_t>>;  // key -> positions

// Keys of one table and the positions of their units, sorted by key: a table
// holds a few dozen, searched without the allocations of a hash table. The
// keys are views of the table's UnitKeys, whose strings stay where they are
// when the table is moved (a vector moves its buffer whole).
class KeyList {
public:
    void Add(std::string_view key, size_t position) { entries_.emplace_back(key, position); }
    // Equal keys in the order of their positions.
    void Seal() { std::sort(entries_.begin(), entries_.end()); }
    std::pair<const std::pair<std::string_view, size_t>*, const std::pair<std::string_view, size_t>*> Find(
        std::string_view key) const {
        const auto [b, e] = std::equal_range(entries_.begin(), entries_.end(), std::pair{key, size_t{0}},
                                             [](const auto& x, const auto& y) { return x.first < y.first; });
        return {entries_.data() + (b - entries_.begin()), entries_.data() + (e - entries_.begin())};
    }

private:
    std::vector<std::pair<std::string_view, size_t>> entries_;
};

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

// One table as the lookup reads it.
struct TableIndex {
    TableIndex() = default;
    TableIndex(TableIndex&&) = default;  // never copied: the key lists view the units
    TableIndex& operator=(TableIndex&&) = default;
    std::vector<UnitKeys> units;
    std::vector<std::pair<std::string, size_t>> words;  // readable symbol word -> position in units
    KeyList full, names, symbols, fullUpper, namesUpper;
    const AliasBook* book = nullptr;
    std::string dimension;  // upper case, to choose the aliases that count here
    // Each alias's position in units, found when first asked: -2 not yet,
    // -1 none (it does not count here, or names no unit or several).
    mutable std::vector<long> aliasAt;
};


TableIndex IndexTable(const UnitTable& table) {
    TableIndex ix;
    for (size_t i = 0; i < table.units.size(); ++i)
        if (IsRealUnitName(table.units[i].name)) ix.units.push_back(KeysOf(i, Trim(table.units[i].name)));
    std::unordered_map<std::string, size_t> sameBase;
    for (const UnitKeys& k : ix.units) ++sameBase[k.baseUpper];
    for (UnitKeys& k : ix.units) k.sibling = sameBase[k.baseUpper] > 1;
    // A word reads its unit alone only where that unit is one of several of
    // one name (the word tells them apart) and no other unit of the table has
    // it: "hp" in "Horsepower (mechanical hp)", not "A" in "Ampere-hour (A h)".
    for (size_t p = 0; p < ix.units.size(); ++p) {
        if (!ix.units[p].sibling) continue;
        for (const std::string& w : ix.units[p].symbolWords) {
            bool unique = true;
            for (size_t q = 0; q < ix.units.size() && unique; ++q)
                if (q != p)
                    unique = !Contains(ix.units[q].symbolWords, w) && !Contains(ix.units[q].symbols, w) &&
                             !Contains(ix.units[q].names, w);
            if (unique) ix.words.emplace_back(w, p);
        }
    }
    for (size_t p = 0; p < ix.units.size(); ++p) {
        const UnitKeys& k = ix.units[p];
        ix.full.Add(k.full, p);
        ix.fullUpper.Add(k.fullUpper, p);
        for (const std::string& n : k.names) ix.names.Add(n, p);
        for (const std::string& n : k.namesUpper) ix.namesUpper.Add(n, p);
        for (const std::string& sym : k.symbols) ix.symbols.Add(sym, p);
    }
    for (KeyList* list : {&ix.full, &ix.fullUpper, &ix.names, &ix.namesUpper, &ix.symbols}) list->Seal();
    return ix;
}

Match MatchWritten(const TableIndex& ix, const std::string& word, bool symbols, bool aliases);

void UseAliases(TableIndex& ix, const AliasBook& book, const std::string& dimension) {
    ix.book = &book;
    ix.dimension = DimensionKey(dimension);
    ix.aliasAt.assign(book.entries.size(), -2);
}

// The position of the unit that entry e of the book names in this table: an
// alias counts where its dimension is this one (or it has none) and its unit
// text finds exactly one unit by the names and symbols as written.
std::optional<size_t> AliasPosition(const TableIndex& ix, size_t e) {
    long& at = ix.aliasAt[e];
    if (at == -2) {
        at = -1;
        const AliasBook::Entry& entry = ix.book->entries[e];
        if (AliasCountsIn(entry.dimension, ix.dimension)) {
            const Match m = MatchWritten(ix, entry.alias->unit, true, false);
            if (m.units.size() == 1)
                for (size_t p = 0; p < ix.units.size(); ++p)
                    if (ix.units[p].unit == m.units[0]) at = static_cast<long>(p);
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
    const std::string upper = UpperAscii(word), bare = WithoutBlanks(word);
    const auto add = [](Hits& hits, const KeyList& list, const std::string& key) {
        const auto [begin, end] = list.Find(key);
        for (auto it = begin; it != end; ++it) hits.Add(it->second, false);
    };
    Hits hits;
    add(hits, ix.full, word);
    if (!hits.empty()) return hits.ToMatch(ix, kExactName);
    add(hits, ix.names, word);
    if (symbols && !bare.empty()) add(hits, ix.symbols, bare);
    if (aliases && !bare.empty() && ix.book)
        if (const auto it = ix.book->byBare.find(bare); it != ix.book->byBare.end())
            for (const size_t e : it->second)
                if (const auto p = AliasPosition(ix, e)) hits.Add(*p, ix.units[*p].sibling);
    if (!hits.empty()) return hits.ToMatch(ix, kSymbol);
    add(hits, ix.fullUpper, upper);
    if (!hits.empty()) return hits.ToMatch(ix, kNameIgnoringCase);
    add(hits, ix.namesUpper, upper);
    if (!hits.empty()) return hits.ToMatch(ix, kBaseIgnoringCase);
    return {};
}

Match MatchIndexed(const TableIndex& ix, const std::string& word) {
    if (Match m = MatchWritten(ix, word, true, true); !m.units.empty()) return m;
    // Spellings by rule: a plural reads as its singular, defaults included.
    Hits derived;
    for (const std::string& singular : Singulars(word)) {
        const Match m = MatchWritten(ix, singular, false, true);
        for (size_t i = 0; i < m.units.size(); ++i)
            for (size_t p = 0; p < ix.units.size(); ++p)
                if (ix.units[p].unit == m.units[i]) derived.Add(p, m.byDefault[i]);
    }
    if (const std::string ascii = AsciiSpelling(word); ascii != word) {
        const Match m = MatchWritten(ix, ascii, true, true);
        for (size_t i = 0; i < m.units.size(); ++i)
            for (size_t p = 0; p < ix.units.size(); ++p)
                if (ix.units[p].unit == m.units[i]) derived.Add(p, m.byDefault[i]);
    }
    if (!derived.empty()) return derived.ToMatch(ix, kDerived);
    Hits words;
    for (const auto& [w, p] : ix.words)
        if (w == word) words.Add(p, true);
    if (!words.empty()) return words.ToMatch(ix, kSymbolWord);
    // The start of a name ignoring case, or of a symbol or alias with its case.
    Hits starts;
    const std::string upper = UpperAscii(word);
    if (!upper.empty()) {
        for (size_t p = 0; p < ix.units.size(); ++p) {
            const UnitKeys& k = ix.units[p];
            bool hit = StartsWithText(k.fullUpper, upper);
            for (const std::string& n : k.namesUpper) hit = hit || StartsWithText(n, upper);
            for (const std::string& s : k.symbols) hit = hit || StartsWithText(s, word);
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
    for (size_t d = 0; d < lib.dims.size(); ++d) {
        w.matches.push_back(MatchIndexed(lib.index[d], word));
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

// A word is read once however many pairs it is in.
const WordReading& ReadWord(const Library& lib, const std::string& word) {
    auto it = lib.cache.find(word);
    if (it == lib.cache.end()) it = lib.cache.emplace(word, ReadWordOnce(lib, word)).first;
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
            for (const std::string& n : k.names) dist = std::min(dist, EditDistance(HintKey(n), key));
            for (const std::string& s : k.symbols) dist = std::min(dist, EditDistance(HintKey(s), key));
            for (const std::string& w : k.symbolWords) dist = std::min(dist, EditDistance(HintKey(w), key));
            scored.push_back({rank(lib.dims[d], dist), k.full + " (" + lib.dims[d].name + ")"});
        }
        for (const auto& [e, p] : AliasesHere(ix)) {
            const std::string& written = ix.book->entries[e].written;
            const std::string entry = written + " = " + ix.units[p].full;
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
    if (promoted.empty() && others.empty())
        return "unknown unit '" + w.word + "'; closest: " + ClosestIn(lib, w.word, first);
    promoted.insert(promoted.end(), others.begin(), others.end());
    // A short start can begin hundreds of names: a long list ends with a count.
    constexpr size_t kListed = 20;
    std::string text = "'" + w.word +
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
            std::vector<std::string> keys = k.names;
            keys.insert(keys.end(), k.symbols.begin(), k.symbols.end());
            keys.push_back(k.full);
            for (const auto& [e, q] : aliases)
                if (q == p) keys.push_back(ix.book->entries[e].bare);
            size_t best = typos + 1;
            for (const std::string& candidate : keys) {
                const std::string c = HintKey(candidate);
                best = std::min(best, StartsWithText(c, key) ? 0 : EditDistance(c, key));
            }
            if (best <= typos) found.emplace_back(best, k.full + " (" + lib.dims[d].name + ")");
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string list;
    for (size_t i = 0; i < found.size() && i < kShown; ++i) list += (i ? ", " : "") + found[i].second;
    return list;
}

}  // namespace

bool MarkedApart(std::string_view line) { return Trim(ExtractField(line, ',', 3, 3)) == kApartMark; }

std::vector<Dimension> LoadDimensions(const DataPaths& paths, const Separators& seps,
                                      const std::optional<std::string>& wanted) {
    Lines lines = ReadDataFile(paths.dataPath + kDimensionsFile);
    CleanLines(lines);
    const DimensionList list = ParseDimensionList(lines);  // one entry a cleaned line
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
        if (IsSeparatorName(list.names[i])) continue;
        try {
            dims.push_back({list.names[i], LoadUnitFile(paths, list.names[i], list.files[i], seps), MarkedApart(lines[i])});
        } catch (const Error&) {
            // A dimension without a readable unit file offers no units; `check` reports it.
        }
    }
    return dims;
}

NameParts SplitName(const std::string& name) {
    NameParts p{name, ""};
    if (name.size() > 2 && name.back() == ')') {
        // The parenthesis that opens the last one, nested ones skipped.
        int depth = 0;
        size_t open = std::string::npos;
        for (size_t i = name.size(); i-- > 0;) {
            if (name[i] == ')') ++depth;
            if (name[i] == '(' && --depth == 0) {
                open = i;
                break;
            }
        }
        if (open != std::string::npos && open > 0) {
            p.symbol = Trim(name.substr(open + 1, name.size() - open - 2));
            p.base = Trim(name.substr(0, open));
        }
    }
    return p;
}

std::vector<std::string> SymbolsOf(const std::string& name) { return KeysOf(0, Trim(name)).symbols; }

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
    return MatchIndexed(ix, name);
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

const std::vector<Match>& Lookup::Matches(const std::string& word) const { return ReadWord(*index_, word).matches; }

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
        std::string text = "no dimension holds both '" + from + "' and '" + to + "':\n  '" + from + "' is " +
                           WhatItReads(lib, f) + "\n  '" + to + "' is " + WhatItReads(lib, t);
        // What each name may have meant in the other's dimensions.
        for (const auto& [w, other] : {std::pair{&f, &t}, std::pair{&t, &f}}) {
            std::vector<const Dimension*> theirs;
            for (size_t d = 0; d < dims.size(); ++d)
                if (other->readable[d] && !w->readable[d]) theirs.push_back(&dims[d]);
            if (const std::string close = CloseIn(lib, theirs, w->word); !close.empty())
                text += "\n  did you mean, for '" + w->word + "': " + close;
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
                r.stronger.push_back("'" + w->word + "' reads more plainly as " + WhatItReads(lib, *w));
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
        const std::string note = "read '" + w->word + "' as " + UnitName(*r0.dimension, first);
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
