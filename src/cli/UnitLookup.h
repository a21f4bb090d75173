// How quorvan-cli finds the units that a user names: by full name, symbol,
// alias or prefix, in one dimension or across all of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/Aliases.h"
#include "data/DataFolder.h"
#include "data/UnitData.h"
#include "text/Error.h"
#include "text/Separators.h"
#include "text/Text.h"

namespace quorvan::cli {

// A name that is unknown or ambiguous; the CLI gives it an exit status of its own.
struct NameError : Error {
    using Error::Error;
};

struct Dimension {
    Text name;
    UnitTable table;
};

// Loads the unit tables of the named dimension (exact name first, then
// ignoring case), or of every dimension whose unit file can be read when no
// name is given. An unknown or ambiguous dimension raises NameError.
std::vector<Dimension> LoadDimensions(const DataPaths& paths, const Separators& seps,
                                      const std::optional<std::string>& wanted);

// "Kilometre (km)" is known as "Kilometre" and as "km" too.
struct NameParts {
    std::string base, symbol;
};
NameParts SplitName(const std::string& name);

// The steps of the lookup, strongest first; the first step that finds any
// unit decides. Symbols and aliases keep their case: SI prefixes differ only
// by case ("mPa" is not "MPa"), so lower-case spellings come from aliases.
enum MatchTier {
    kExactName = 0,
    kSymbol = 1,             // a symbol (SymbolsOf) or an alias, blanks not counted
    kNameIgnoringCase = 2,
    kBaseIgnoringCase = 3,   // the name without its parenthesised part
    kPrefix = 4,             // of the full name, ignoring case
};
// Units are the indices of the real units found at the winning tier; -1 none.
struct Match {
    int tier = -1;
    std::vector<size_t> units;
};
// The aliases that count in this table (see AliasesFor).
Match MatchUnit(const UnitTable& table, const std::string& name, const std::vector<const Alias*>& aliases = {});

// The symbols of a name, without blanks: the whole text in its parentheses
// and each part of it split at " / " ("pt DTP" and "PostScript" in
// "Point (pt DTP / PostScript)").
std::vector<std::string> SymbolsOf(const std::string& name);

// The units that an alias's unit name finds in a table: by every step but the
// prefix, and without aliases. An alias counts where it finds exactly one.
Match MatchAliasTarget(const UnitTable& table, const std::string& unit);
std::optional<size_t> AliasTarget(const UnitTable& table, const std::string& unit);

// The aliases that count in the named dimension.
std::vector<const Alias*> AliasesFor(const std::vector<Alias>& aliases, const std::string& dimension);

// Up to five unit names closest to `name`, each with its dimension, for a
// hint; an alias close to it is offered with its unit ("feet = Foot (ft)
// (Length)").
std::string Closest(const std::vector<Dimension>& dims, const std::string& name,
                    const std::vector<Alias>& aliases = {});

// One way to read FROM and TO: a dimension and a unit for each name.
struct Reading {
    const Dimension* dimension = nullptr;
    size_t from = 0, to = 0;
};
// Every reading at the best fit: the dimensions where both names match at the
// strongest steps, and in each every pair of units that a name fits equally
// ("cup" fits five cups). NameError when a name is unknown, when a prefix
// fits several units, or when no dimension holds both names.
std::vector<Reading> FindReadings(const std::vector<Dimension>& dims, const std::string& from, const std::string& to,
                                  const std::vector<Alias>& aliases = {});

}  // namespace quorvan::cli
