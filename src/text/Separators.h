// The user's regional separators. One character each, which in UTF-8 may take
// several bytes (U+202F is the thousands separator of some locales). The core
// never reads the locale itself: the window (or the CLI) fills this object and
// hands it to every routine that reads or writes numbers.
#pragma once

#include <string>

namespace quorvan {

struct Separators {
    std::string decimal = ".";
    std::string thousands = ",";

    // Builds the object from the locale's settings, falling back to "." and ","
    // where a setting is empty. Only the first character (code point) counts.
    static Separators From(std::string_view decimalSetting, std::string_view thousandsSetting);
};

// The first UTF-8 character of s (or its first byte when s is no valid UTF-8).
std::string FirstCharacter(std::string_view s);

}  // namespace quorvan
