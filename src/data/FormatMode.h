// The four result formats, and the letters that name them in the options file.
#pragma once

#include <optional>
#include <string_view>

namespace quorvan {

// In the order of the window's start-format numbers: 0 Auto, 1 Scientific,
// 2 Fixed, 3 Grouped.
enum class FormatMode { Auto, Scientific, Fixed, Grouped };

// "A", "S", "F" or "G" in either case; nothing for any other text.
std::optional<FormatMode> FormatModeFromLetter(std::string_view letter);

// The upper-case letter that Save writes for the mode.
char FormatModeLetter(FormatMode mode);

}  // namespace quorvan
