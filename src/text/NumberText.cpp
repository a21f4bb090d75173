#include "text/NumberText.h"

#include <algorithm>
#include <limits>
#include <string>

#include "number/Error.h"
#include "number/Extended.h"

namespace quorvan {

namespace {

// One more digit of the mantissa: two rounded operations, exactly as written.
// The whole text and the streamed reader share it, so they give the same bits.
inline void AccumulateDigit(Extended& v, char c) {
    v = RawMul(v, 10);
    v = RawAdd(v, c - '0');
}

// The digits read as a whole number v, scaled by 10^(exponent - fractionDigits)
// in three steps by nearest powers of ten.
bool ScaleDigits(Extended v, bool negative, long long fractionDigits, int exponent, Extended& value) {
    // fractionDigits is bounded only by the text's length; keep the sum in range.
    const long long scale = static_cast<long long>(exponent) - fractionDigits;
    const long long mag = scale < 0 ? -scale : scale;
    if (mag != 0) {
        const Extended steps[3] = {
            PowerOfTen(static_cast<int>(mag % 32)),
            PowerOfTen(static_cast<int>(32 * ((mag / 32) % 16))),
            mag / 512 >= 10 ? std::numeric_limits<Extended>::infinity() : PowerOfTen(static_cast<int>(512 * (mag / 512))),
        };
        for (const Extended p : steps) {
            if (p == 1) continue;
            v = scale > 0 ? RawMul(v, p) : RawDiv(v, p);
        }
    }
    if (negative) v = -v;
    if (IsNan(v) || IsInf(v)) return false;
    value = v;
    return true;
}

}  // namespace

bool TryTextToNumber(std::string_view s, const Separators& seps, Extended& value) {
    const std::string_view point = seps.decimal.empty() ? std::string_view(".") : std::string_view(seps.decimal);
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && s[i] == ' ') ++i;

    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

    Extended v = 0;
    long long fractionDigits = 0;
    bool mantissa = false;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        AccumulateDigit(v, s[i]);
        mantissa = true;
        ++i;
    }
    if (s.substr(i, point.size()) == point) {
        i += point.size();
        mantissa = true;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            AccumulateDigit(v, s[i]);
            ++fractionDigits;
            ++i;
        }
    }
    if (!mantissa) return false;

    int exponent = 0;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        while (i < n && s[i] >= '0' && s[i] <= '9' && exponent < 500) exponent = exponent * 10 + (s[i++] - '0');
        if (expNegative) exponent = -exponent;
    }
    while (i < n && s[i] == ' ') ++i;
    if (i != n) return false;  // includes a digit left over after the exponent limit

    return ScaleDigits(v, negative, fractionDigits, exponent, value);
}

Extended TextToNumber(std::string_view text, const Separators& seps) {
    Extended v = 0;
    if (!TryTextToNumber(text, seps, v)) throw Error("'" + std::string(text) + "' is not a valid floating point value");
    return v;
}

bool IsNumber(std::string_view text, const Separators& seps) {
    Extended v = 0;
    return TryTextToNumber(text, seps, v);
}

namespace {

// Beyond this many fraction digits the scale is below -5120 whatever the
// exponent (at most 4999), so its last step divides by infinity and the value
// is 0, or not a number when the digits overflowed: counting further changes
// nothing.
constexpr long long kFractionDigitsEnough = 1000000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

NumberReader::NumberReader(const Separators& seps) : point_(seps.decimal.empty() ? "." : seps.decimal) {}

void NumberReader::Feed(std::string_view piece) {
    for (const char c : piece) Byte(c);
}

void NumberReader::Byte(char c) {
    if (static_cast<unsigned char>(c) <= 32) {
        if (state_ == State::Lead) return;
        if (startSize_ + blanks_ < kStartSize && length_ == startSize_) start_[startSize_ + blanks_] = c;
        ++blanks_;
        return;
    }
    if (state_ == State::Lead) state_ = State::Sign;
    if (blanks_) {
        // Not trailing after all: the parser meets it inside the text and stops there.
        if (length_ == startSize_) startSize_ = std::min<size_t>(kStartSize, startSize_ + blanks_);
        length_ += blanks_;
        blanks_ = 0;
        state_ = State::Failed;
    }
    if (startSize_ < kStartSize && length_ == startSize_) start_[startSize_++] = c;
    ++length_;

    switch (state_) {
        case State::Sign:
            state_ = State::Whole;
            if (c == '+' || c == '-') {
                negative_ = c == '-';
                return;
            }
            [[fallthrough]];
        case State::Whole:
            if (IsDigit(c)) {
                AccumulateDigit(v_, c);
                mantissa_ = true;
            } else if (c == point_[0]) {
                pointMatched_ = 1;
                state_ = State::Point;
                if (point_.size() == 1) {
                    state_ = State::Fraction;
                    mantissa_ = true;
                }
            } else {
                state_ = mantissa_ && (c == 'E' || c == 'e') ? State::ExponentSign : State::Failed;
            }
            return;
        case State::Point:
            if (c != point_[pointMatched_]) {
                state_ = State::Failed;
            } else if (++pointMatched_ == point_.size()) {
                state_ = State::Fraction;
                mantissa_ = true;
            }
            return;
        case State::Fraction:
            if (IsDigit(c)) {
                AccumulateDigit(v_, c);
                if (fractionDigits_ < kFractionDigitsEnough) ++fractionDigits_;
            } else {
                state_ = c == 'E' || c == 'e' ? State::ExponentSign : State::Failed;
            }
            return;
        case State::ExponentSign:
            state_ = State::Exponent;
            if (c == '+' || c == '-') {
                exponentNegative_ = c == '-';
                return;
            }
            [[fallthrough]];
        case State::Exponent:
            // Digits past the exponent limit are left over, which fails the text.
            if (IsDigit(c) && exponent_ < 500) exponent_ = exponent_ * 10 + (c - '0');
            else state_ = State::Failed;
            return;
        case State::Lead:
        case State::Failed: return;
    }
}

bool NumberReader::Blank() const {
    return length_ == 0 || (length_ == 1 && (start_[0] == '-' || start_[0] == '+'));
}

bool NumberReader::Value(Extended& value) const {
    switch (state_) {
        case State::Whole:
        case State::Fraction:
        case State::ExponentSign:
        case State::Exponent: break;
        default: return false;
    }
    if (!mantissa_) return false;
    return ScaleDigits(v_, negative_, fractionDigits_, exponentNegative_ ? -exponent_ : exponent_, value);
}

}  // namespace quorvan
