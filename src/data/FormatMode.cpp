#include "data/FormatMode.h"

namespace quorvan {

std::optional<FormatMode> FormatModeFromLetter(std::string_view letter) {
    if (letter.size() != 1) return std::nullopt;
    switch (letter[0]) {
    case 'A': case 'a': return FormatMode::Auto;
    case 'S': case 's': return FormatMode::Scientific;
    case 'F': case 'f': return FormatMode::Fixed;
    case 'G': case 'g': return FormatMode::Grouped;
    default: return std::nullopt;
    }
}

char FormatModeLetter(FormatMode mode) {
    switch (mode) {
    case FormatMode::Auto: return 'A';
    case FormatMode::Scientific: return 'S';
    case FormatMode::Fixed: return 'F';
    case FormatMode::Grouped: return 'G';
    }
    return 'A';
}

}  // namespace quorvan
