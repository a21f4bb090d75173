// The aliases file: other spellings that quorvan-cli accepts for units
// ("feet", "ml", "degF"). Users add their own; the window never reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/DataFolder.h"
#include "text/Text.h"

namespace quorvan::cli {

inline constexpr const char* kAliasesFile = "Aliases.txt";

// One line "alias = unit name [, dimension]". The unit is named as the
// lookup finds it without prefixes (best in full, as its unit file writes it);
// without a dimension the alias counts in every dimension where that name
// finds exactly one unit.
struct Alias {
    Text name, unit, dimension;
    size_t line = 0;  // 1-based, for check
};

struct AliasLineProblem {
    size_t line;
    std::string reason;
};

// Lines that are not an alias are left out, and told in `problems` when given.
std::vector<Alias> ParseAliases(const Lines& lines, std::vector<AliasLineProblem>* problems = nullptr);

// The data folder's aliases; none when the file is absent or unreadable.
std::vector<Alias> LoadAliases(const DataPaths& paths);

// A symbol or an alias as it is compared: blanks inside do not count, so that
// "L/100km" is "L/100 km".
Text WithoutBlanks(std::string_view s);

}  // namespace quorvan::cli
