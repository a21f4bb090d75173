// quorvan-cli's batch mode: `convert - FROM TO` converts a column of values,
// one a line, streaming from any input to any output in constant memory.
#pragma once

#include <iosfwd>

#include "convert/Calculate.h"
#include "text/Separators.h"

namespace quorvan::cli {

// One conversion, decided once for the whole column.
struct BatchConversion {
    Coefficients from, to;
    ModeSetting setting;
    Separators seps;
    size_t resultMaxLength = kResultMaxLength;
};

// Converts each line of `in` as `convert VALUE` converts VALUE and writes one
// line per input line to `out`, in order, ending in LF. A line that does not
// convert gives an empty line and "LINE: reason" on `err`; an empty or blank
// line, "-" or "+" gives an empty line and no message. CR LF input is read as
// LF. Returns how many lines did not convert.
size_t ConvertLines(std::istream& in, std::ostream& out, std::ostream& err, const BatchConversion& c);

}  // namespace quorvan::cli
