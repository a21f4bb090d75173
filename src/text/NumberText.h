// The text-to-number conversion of the data files and of the input box.
// Deliberately not strtold: the syntax, the exponent limit and the rounding
// (digit by digit, then three scaling steps by nearest powers of ten) are ours.
#pragma once

#include <string_view>

#include "text/Extended.h"
#include "text/Separators.h"

namespace quorvan {

// Raises "'<text>' is not a valid floating point value" on any failure.
Extended TextToNumber(std::string_view text, const Separators& seps);

// Whether TextToNumber accepts the text; never raises.
bool IsNumber(std::string_view text, const Separators& seps);

// Same as IsNumber, giving the value when it succeeds.
bool TryTextToNumber(std::string_view text, const Separators& seps, Extended& value);

}  // namespace quorvan
