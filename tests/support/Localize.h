// Expected number texts are written with "." and ","; a test under other
// separators turns them into the set's own.
#pragma once

#include <string>

#include "text/Separators.h"

namespace quorvan::test {

// "." becomes the set's decimal separator and "," its thousands separator.
inline std::string Localize(const std::string& text, const Separators& seps) {
    std::string out;
    for (char c : text) {
        if (c == '.') out += seps.decimal;
        else if (c == ',') out += seps.thousands;
        else out += c;
    }
    return out;
}

}  // namespace quorvan::test
