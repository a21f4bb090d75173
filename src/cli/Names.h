// The names quorvan-cli accepts, one a line, for shell completion: they come
// from the data folder in use, so a user's own dimensions, units and aliases
// complete too.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "data/DataFolder.h"
#include "text/Separators.h"

namespace quorvan::cli {

// kind "dimensions": every dimension name (separator entries left out).
// kind "units": every unit's full name, each of its symbols as written and
// every alias that finds a unit, in the one dimension when given, else in all.
// Sorted, each name once. An unknown kind raises Error. A unit file that
// cannot be read gets a warning on err.
void PrintNames(const std::string& kind, const std::optional<std::string>& dimension, const DataPaths& paths,
                const Separators& seps, std::ostream& out, std::ostream& err);

}  // namespace quorvan::cli
