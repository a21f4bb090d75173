// Turning a value into the text of the result box, in the four format modes.
#pragma once

#include "data/FormatMode.h"
#include "number/Extended.h"
#include "text/Separators.h"
#include "text/Text.h"

namespace quorvan {

// Stage 1 rounds |value| exactly to 18 significant digits (ties to even), then
// to the kept digits (ties away from zero); stage 2 writes the general,
// scientific, fixed or grouped form with the given separators. Never fails.
Text FormatValue(Extended value, FormatMode mode, int precision, int digits, const Separators& seps);

// The same text appended to `out`, for callers that format value after value
// into one buffer: once the buffer's capacity has grown to a result's length,
// formatting a value from about 1E-58 to 1E38 allocates nothing (farther out
// the exact rounding takes big integers).
void AppendFormattedValue(Text& out, Extended value, FormatMode mode, int precision, int digits,
                          const Separators& seps);

}  // namespace quorvan
