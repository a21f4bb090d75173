// The text-to-number conversion of the data files and of the input box.
// Deliberately not strtold: the syntax, the exponent limit and the rounding
// (digit by digit, then three scaling steps by nearest powers of ten) are ours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "number/Extended.h"
#include "text/Separators.h"

namespace quorvan {

// Raises "'<text>' is not a valid floating point value" on any failure.
Extended TextToNumber(std::string_view text, const Separators& seps);

// Whether TextToNumber accepts the text; never raises.
bool IsNumber(std::string_view text, const Separators& seps);

// Same as IsNumber, giving the value when it succeeds.
bool TryTextToNumber(std::string_view text, const Separators& seps, Extended& value);

// TryTextToNumber(TrimmedView(text)) for a text that comes in pieces and is
// never held whole, such as a line of a column too long to keep in memory:
// the same syntax and the same value, in constant memory.
class NumberReader {
public:
    explicit NumberReader(const Separators& seps);
    void Feed(std::string_view piece);

    // Whether the trimmed text is empty, "-" or "+".
    bool Blank() const;
    // Whether the trimmed text is a number, giving its value when it is.
    bool Value(Extended& value) const;
    // The trimmed text's length in bytes, and its first bytes, for a message.
    std::uint64_t Length() const { return length_; }
    std::string_view Start() const { return {start_, startSize_}; }

    static constexpr size_t kStartSize = 40;

private:
    enum class State { Lead, Sign, Whole, Point, Fraction, ExponentSign, Exponent, Failed };
    void Byte(char c);

    std::string point_;
    State state_ = State::Lead;
    size_t pointMatched_ = 0;
    bool negative_ = false, mantissa_ = false, exponentNegative_ = false;
    Extended v_ = 0;
    long long fractionDigits_ = 0;
    int exponent_ = 0;
    std::uint64_t length_ = 0, blanks_ = 0;  // blanks_: bytes of code 32 or less not yet known to be trailing
    char start_[kStartSize] = {};
    size_t startSize_ = 0;
};

}  // namespace quorvan
