#include "text/NumberText.h"

#include <limits>
#include <string>

#include "text/Error.h"
#include "text/Extended.h"

namespace quorvan {

bool TryTextToNumber(std::string_view s, const Separators& seps, Extended& value) {
    const std::string_view point = seps.decimal.empty() ? std::string_view(".") : std::string_view(seps.decimal);
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && s[i] == ' ') ++i;

    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

    Extended v = 0;
    int fractionDigits = 0;
    bool mantissa = false;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        // Two rounded operations per digit, exactly as written.
        v = RawMul(v, 10);
        v = RawAdd(v, s[i] - '0');
        mantissa = true;
        ++i;
    }
    if (s.substr(i, point.size()) == point) {
        i += point.size();
        mantissa = true;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            v = RawMul(v, 10);
            v = RawAdd(v, s[i] - '0');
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

Extended TextToNumber(std::string_view text, const Separators& seps) {
    Extended v = 0;
    if (!TryTextToNumber(text, seps, v)) throw Error("'" + std::string(text) + "' is not a valid floating point value");
    return v;
}

bool IsNumber(std::string_view text, const Separators& seps) {
    Extended v = 0;
    return TryTextToNumber(text, seps, v);
}

}  // namespace quorvan
