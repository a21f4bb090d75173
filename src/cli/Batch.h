// quorvan-cli's batch mode: `convert - FROM TO` converts a column of values,
// one a line, streaming from any input to any output in constant memory.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <new>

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

// A line of this many bytes or more is read piece by piece as it streams past
// and never held whole; it converts exactly as a shorter one, but a message
// quotes only its start, with its length: "LINE: 'start...' (N bytes) is not
// a number (...)".
inline constexpr size_t kLongLine = 64 * 1024;

// Memory ran out converting a line: the run stops there, what came before it
// written out. Its message is made without allocating.
class OutOfMemory : public std::bad_alloc {
public:
    explicit OutOfMemory(size_t line);
    const char* what() const noexcept override { return text_; }

private:
    char text_[80];
};

// Converts each line of `in` as `convert VALUE` converts VALUE and writes one
// line per input line to `out`, in order, ending in LF. A line that does not
// convert gives an empty line and "LINE: reason" on `err`; an empty or blank
// line, "-" or "+" gives an empty line and no message. CR LF input is read as
// LF; a UTF-8 byte-order mark at the very start is skipped. Memory stays the same whatever the lines' length. After the first
// lines a line allocates nothing unless its result lies beyond about 1E-58 to
// 1E38 (the exact rounding then takes big integers) or its conversion fails
// (the error carries its message). What is converted goes out before the input
// is waited for. Returns how many lines did not convert. Memory that runs out
// converting a line raises OutOfMemory: an empty line in its place would pass
// for a value that is no number.
size_t ConvertLines(std::istream& in, std::ostream& out, std::ostream& err, const BatchConversion& c);

}  // namespace quorvan::cli
