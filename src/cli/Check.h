// The data-folder check: every line that a reader passes over in silence or
// reads otherwise than it looks (a separator name cut at a comma, a repeated
// unit, an overridden default mark or option, an option value read as off),
// every unit file the readers make nothing of, and every alias line that
// names no unit or several, reported as FILE:LINE: reason so that editors can
// jump to it.
// Hints (FILE:LINE: hint: text) tell of data that reads as written but may
// trip a user; they are not findings.
#pragma once

#include <iosfwd>

#include "data/DataFolder.h"
#include "text/Separators.h"

namespace quorvan::cli {

// Writes one line per finding or hint and returns how many findings there were.
size_t CheckDataFolder(const DataPaths& paths, const Separators& seps, std::ostream& out);

}  // namespace quorvan::cli
