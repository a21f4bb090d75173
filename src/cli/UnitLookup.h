// How quorvan-cli reads the unit names that a user types: by full name,
// symbol, name, alias or a spelling derived by rule, in one dimension or
// across all of them. A word that is only the start of names is never read:
// it gets suggestions.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Aliases.h"
#include "data/DataFolder.h"
#include "data/UnitData.h"
#include "number/Error.h"
#include "number/Extended.h"
#include "text/Separators.h"
#include "text/Text.h"

namespace quorvan::cli {

// A name that is unknown or ambiguous; the CLI gives it an exit status of its own.
struct NameError : Error {
    using Error::Error;
};

// The third field of a dimension line that keeps the dimension out of the
// guessing ("Number and SI prefixes, Number.txt, apart"): its one-letter
// prefix symbols would otherwise compete with every physical unit. The
// window reads only the first two fields.
inline constexpr const char* kApartMark = "apart";

struct Dimension {
    Text name;
    UnitTable table;
    // A word is read here only when no dimension without the mark reads it.
    bool apart = false;
};

// Whether a cleaned dimension line carries the apart mark.
bool MarkedApart(std::string_view cleanedLine);

// Loads the unit tables of the named dimension (exact name first, then
// ignoring case), or of every dimension whose unit file can be read when no
// name is given. An unknown or ambiguous dimension raises NameError, a named
// one whose unit file cannot be read Error. Without a name, the files that
// cannot be read are left out, and `unreadable` (when given) receives one
// text for each, naming it and why, or one for the whole unit folder when it
// is missing.
std::vector<Dimension> LoadDimensions(const DataPaths& paths, const Separators& seps,
                                      const std::optional<std::string>& wanted,
                                      std::vector<std::string>* unreadable = nullptr);

// "Kilometre (km)" is known as "Kilometre" and as "km" too. The symbol is
// the last parenthesised part, nested parentheses kept ("lb/(ft s)").
struct NameParts {
    std::string base, symbol;
};
NameParts SplitName(const std::string& name);

// The steps of the lookup, strongest first. In one dimension the first step
// that finds any unit decides; across dimensions the steps of both words are
// compared (FindReadings). Symbols, aliases and names as written keep their
// case: SI prefixes differ only by case ("mPa" is not "MPa").
enum MatchTier {
    kExactName = 0,
    // A symbol or an alias, blanks not counted; or a name as written: the
    // name without its symbol, or one of its names split at " / " ("mil" in
    // "Thou / mil (th)"). A symbol of one unit and a name of another are
    // found together.
    kSymbol = 1,
    kNameIgnoringCase = 2,
    kBaseIgnoringCase = 3,  // a name without the symbol, or one of its " / " names
    // A spelling by rule: the plural of a name or alias ("pints" reads as
    // "pint" does), or ASCII for a symbol's signs ("m2", "cm^3", "uF", "kohm",
    // "degC", "N*m").
    kDerived = 4,
    // One word of a qualified symbol ("PS" in "metric PS / CV", "hp" in
    // "mechanical hp"), of a unit whose name it shares with others of its
    // dimension, where no other unit of the dimension has the word.
    kSymbolWord = 5,
    kPrefix = 6,  // the start of names: a suggestion, never a reading
};
// Units are the indices of the real units found at the winning tier; -1 none.
struct Match {
    int tier = -1;
    std::vector<size_t> units;
    // For each unit: read by default, one of several units the word could
    // mean (by an alias or a symbol word, where the unit shares its name
    // with others: "gallon", "mpg", "hp").
    std::vector<bool> byDefault;
};
// The aliases that count in this table (see AliasesFor).
Match MatchUnit(const UnitTable& table, const std::string& name, const std::vector<const Alias*>& aliases = {});

// The symbols of a name, without blanks: the whole text in its parentheses
// and each part of it split at " / " ("pt DTP" and "PostScript" in
// "Point (pt DTP / PostScript)").
std::vector<std::string> SymbolsOf(const std::string& name);

// A typed word in the signs the unit files use: ² and ³ for "2", "3", "^2",
// "^3" after a letter, µ for "u" before a letter at the start of a symbol, Ω
// for "ohm", ° for "deg", no product sign ("*", "·"). The word itself when
// nothing changes.
std::string AsciiSpelling(const std::string& word);

// The singular forms a plural may have: "inches" -> "inch", "centuries" ->
// "century", "degrees Celsius" -> "degree Celsius". Empty for a word that
// does not end like an English plural.
std::vector<std::string> Singulars(const std::string& word);

// The units that an alias's unit name finds in a table: by the names and
// symbols as written, without aliases or derived spellings. An alias counts
// where it finds exactly one.
Match MatchAliasTarget(const UnitTable& table, const std::string& unit);
std::optional<size_t> AliasTarget(const UnitTable& table, const std::string& unit);

// The aliases that count in the named dimension.
std::vector<const Alias*> AliasesFor(const std::vector<Alias>& aliases, const std::string& dimension);

// Up to five unit names closest to `name`, each with its dimension, for a
// hint; an alias close to it is offered with its unit ("feet = Foot (ft)
// (Length)"). Names, symbols, symbol words and aliases are compared; units
// of the dimensions in `first` come before the others.
std::string Closest(const std::vector<Dimension>& dims, const std::string& name,
                    const std::vector<Alias>& aliases = {}, const std::vector<const Dimension*>& first = {});

// One way to read FROM and TO: a dimension and a unit for each name.
struct Reading {
    const Dimension* dimension = nullptr;
    size_t from = 0, to = 0;
};
struct Readings {
    // In the order of the dimension list, and of the units in each.
    std::vector<Reading> readings;
    // Every reading takes each name at the strongest step at which that name
    // reads anywhere; otherwise the readings may only be listed, and
    // `stronger` tells what the names read more plainly as.
    bool plain = true;
    std::vector<std::string> stronger;  // "'watt' reads more plainly as Watt (W) (Power)"
    // For the first reading: "read 'mpg' as Miles per gallon (US mpg)" for a
    // name read by default.
    std::vector<std::string> notes;
};
// The readings of FROM and TO. In each dimension both names are read at
// their strongest steps; a dimension whose reading is weaker for one name
// than another dimension's reading is dropped only when that one is at least
// as strong for both names. NameError when a name reads nowhere (with
// suggestions or a hint) or no dimension holds both.
Readings FindReadings(const std::vector<Dimension>& dims, const std::string& from, const std::string& to,
                      const std::vector<Alias>& aliases = {});

// The same over many pairs of names: the dimensions are indexed once. The
// dimensions and aliases must outlive it.
class Lookup {
public:
    Lookup(const std::vector<Dimension>& dims, const std::vector<Alias>& aliases);
    // A temporary would be gone before the first Find.
    Lookup(std::vector<Dimension>&&, const std::vector<Alias>&) = delete;
    Lookup(const std::vector<Dimension>&, std::vector<Alias>&&) = delete;
    Lookup(std::vector<Dimension>&&, std::vector<Alias>&&) = delete;
    ~Lookup();
    Readings Find(const std::string& from, const std::string& to) const;
    // How one name reads in each dimension, in their order, prefixes
    // included; a dimension kept apart included too.
    const std::vector<Match>& Matches(const std::string& word) const;
    // Where the word counts as read, in the order of the dimensions: the tier
    // of its match, or -1 where it is a prefix or nothing, or where the
    // dimension is kept apart and another one reads it.
    std::vector<int> Reads(const std::string& word) const;

private:
    struct Index;
    std::unique_ptr<Index> index_;
};

// One reading converted: the value, or the fault that ended it.
struct ReadingValue {
    bool ok = false;
    Extended value = 0;
    std::string fault;
};
ReadingValue ConvertWithReading(const Reading& r, Extended x, const Separators& seps);

// Two results are one answer when they agree to 15 significant digits (two
// routes through different base units differ in the last digits), or fail
// alike.
bool Agree(const ReadingValue& a, const ReadingValue& b);

// Whether the readings give one answer at these values (one ReadingValue a
// reading, in order): plain readings whose results agree. The answer is then
// the first reading's.
bool Answers(const Readings& r, const std::vector<ReadingValue>& values);

}  // namespace quorvan::cli
