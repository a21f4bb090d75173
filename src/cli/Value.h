// What quorvan-cli takes for a value. The data files and the window read the
// number syntax that accepts "." and "5e" (in the window, the start of what
// someone is typing); a script that gives them means no number, and a real 0
// or 5 in its output would hide that. So a value also needs a digit in its
// mantissa and, after an exponent mark, a digit in its exponent.
#pragma once

#include <cstdint>
#include <string_view>

#include "number/Extended.h"
#include "text/NumberText.h"
#include "text/Separators.h"

namespace quorvan::cli {

// The digits of a text that the number syntax accepts, seen in pieces.
class ValueDigits {
public:
    void Feed(std::string_view piece) {
        for (const char c : piece) {
            if (c == 'E' || c == 'e') exponentMark_ = true;
            else if (c >= '0' && c <= '9') (exponentMark_ ? exponent_ : mantissa_) = true;
        }
    }
    bool Enough() const { return mantissa_ && (!exponentMark_ || exponent_); }

private:
    bool exponentMark_ = false, mantissa_ = false, exponent_ = false;
};

// Whether a text that the number syntax accepts has the digits a value needs.
inline bool HasValueDigits(std::string_view numberText) {
    ValueDigits d;
    d.Feed(numberText);
    return d.Enough();
}

// TryTextToNumber with the CLI's rule for digits.
inline bool TryValueText(std::string_view text, const Separators& seps, Extended& value) {
    return TryTextToNumber(text, seps, value) && HasValueDigits(text);
}

// NumberReader with the CLI's rule for digits, for a line never held whole.
class ValueReader {
public:
    explicit ValueReader(const Separators& seps) : number_(seps) {}
    void Feed(std::string_view piece) {
        number_.Feed(piece);
        digits_.Feed(piece);
    }
    bool Blank() const { return number_.Blank(); }
    bool Value(Extended& value) const { return number_.Value(value) && digits_.Enough(); }
    std::uint64_t Length() const { return number_.Length(); }
    std::string_view Start() const { return number_.Start(); }

private:
    NumberReader number_;
    ValueDigits digits_;
};

}  // namespace quorvan::cli
