// How quorvan-cli finds the units that a user names: by full name, symbol or
// prefix, in one dimension or across all of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// Lower tiers win: 0 exact name, 1 name ignoring case, 2 exact symbol,
// 3 name without its symbol ignoring case, 4 symbol ignoring case,
// 5 prefix ignoring case; -1 none. Units are the indices of the real units
// found at the winning tier.
struct Match {
    int tier = -1;
    std::vector<size_t> units;
};
Match MatchUnit(const UnitTable& table, const std::string& name);

// Up to five unit names closest to `name`, each with its dimension, for a hint.
std::string Closest(const std::vector<Dimension>& dims, const std::string& name);

struct Resolved {
    const Dimension* dimension = nullptr;
    size_t from = 0, to = 0;
};
// The one dimension where both names match best; NameError when a name is
// unknown or ambiguous, or when several dimensions fit equally.
Resolved ResolveUnits(const std::vector<Dimension>& dims, const std::string& from, const std::string& to);

}  // namespace quorvan::cli
