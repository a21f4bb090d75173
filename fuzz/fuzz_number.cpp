// The text-to-number conversion: it accepts exactly the texts that an
// independent reading of the syntax (with the range limits) accepts, agrees
// with IsNumber and TryTextToNumber, and reads back the 18-digit scientific
// text of FormatValue to within one unit of the 18th digit. The streamed
// reader of the batch mode, fed the same bytes in pieces, says what the parser
// says of the trimmed text: blank or not, the same value or the same refusal.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "FuzzSupport.h"
#include "convert/FormatValue.h"
#include "number/Error.h"
#include "text/NumberText.h"
#include "text/Text.h"

using namespace quorvan;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What the syntax says about a text, read without the conversion's code.
struct Reading {
    bool syntax = false;
    long long significant = 0;  // digits of the mantissa as a whole number, leading zeros dropped
    long long magnitude = 0;    // the value lies in [10^magnitude, 10^(magnitude+1)) unless zero
};

Reading ReadSyntax(std::string_view s, std::string_view point) {
    Reading r;
    size_t i = s.find_first_not_of(' ');
    if (i == std::string_view::npos) return r;
    s.remove_prefix(i);
    const size_t end = s.find_last_not_of(' ');
    s = s.substr(0, end + 1);
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);

    std::string whole, fraction;
    while (!s.empty() && IsDigit(s[0])) whole += s[0], s.remove_prefix(1);
    bool hasPoint = false;
    if (s.substr(0, point.size()) == point) {
        hasPoint = true;
        s.remove_prefix(point.size());
        while (!s.empty() && IsDigit(s[0])) fraction += s[0], s.remove_prefix(1);
    }
    if (whole.empty() && fraction.empty() && !hasPoint) return r;

    long long exponent = 0;
    if (!s.empty() && (s[0] == 'E' || s[0] == 'e')) {
        s.remove_prefix(1);
        bool negative = false;
        if (!s.empty() && (s[0] == '+' || s[0] == '-')) negative = s[0] == '-', s.remove_prefix(1);
        std::string digits;
        while (!s.empty() && IsDigit(s[0])) digits += s[0], s.remove_prefix(1);
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
        // Digits are taken while the value so far is below 500: a fourth
        // significant digit only after a prefix below 500, never a fifth.
        if (digits.size() > 4 || (digits.size() == 4 && std::stoi(digits.substr(0, 3)) >= 500)) return r;
        exponent = digits.empty() ? 0 : std::stoll(digits);
        if (negative) exponent = -exponent;
    }
    if (!s.empty()) return r;  // anything left over, spaces before the exponent included

    r.syntax = true;
    const std::string all = whole + fraction;
    const size_t first = all.find_first_not_of('0');
    r.significant = first == std::string::npos ? 0 : static_cast<long long>(all.size() - first);
    r.magnitude = r.significant - 1 + exponent - static_cast<long long>(fraction.size());
    return r;
}

const Separators kSeps[] = {
    Separators::From(".", ","),
    Separators::From(",", "."),
    Separators::From("\xd9\xab", "\xd9\xac"),  // Arabic decimal separator, two bytes
};

void CheckAcceptance(std::string_view text, const Separators& seps) {
    Extended v = 0;
    const bool accepted = TryTextToNumber(text, seps, v);
    FUZZ_CHECK(accepted == IsNumber(text, seps));
    bool threw = false;
    try {
        const Extended w = TextToNumber(text, seps);
        FUZZ_CHECK(accepted && (w == v || (std::isnan(w) && std::isnan(v))));
    } catch (const Error& e) {
        threw = true;
        // what() is a C string: a text with a byte 0 shows up to that byte.
        const std::string message = "'" + std::string(text) + "' is not a valid floating point value";
        FUZZ_CHECK(std::string(e.what()) == message.c_str());
    }
    FUZZ_CHECK(threw == !accepted);
    if (accepted) FUZZ_CHECK(std::isfinite(v));

    const Reading r = ReadSyntax(text, seps.decimal);
    if (!r.syntax) {
        FUZZ_CHECK(!accepted);
        return;
    }
    // The mantissa read as a whole number overflows from about 4933 digits;
    // the value from about 10^4932. Between the sure limits lies a grey band
    // where rounding decides.
    if (r.significant >= 4934) {
        FUZZ_CHECK(!accepted);
    } else if (r.significant == 0 || (r.significant <= 4931 && r.magnitude <= 4930)) {
        FUZZ_CHECK(accepted);
    } else if (r.significant <= 4931 && r.magnitude >= 4933) {
        FUZZ_CHECK(!accepted);
    }
}

// The 18-digit scientific text of a value reads back to within one unit of its 18th digit.
void CheckRoundTrip(Extended x, const Separators& seps) {
    if (!std::isfinite(x)) return;
    const Text text = FormatValue(x, FormatMode::Scientific, 18, 1, seps);
    Extended back = 0;
    const bool ok = TryTextToNumber(text, seps, back);
    const size_t e = text.rfind('E');
    FUZZ_CHECK(e != Text::npos);
    const int exponent = std::stoi(text.substr(e + 1));
    if (!ok) {
        // Only a value that rounds above the largest extended value may fail.
        FUZZ_CHECK(exponent == 4932);
        return;
    }
    if (std::fpclassify(x) == FP_SUBNORMAL) {
        FUZZ_CHECK(back == 0);
        return;
    }
    const Extended unit = std::pow(10.0L, static_cast<Extended>(exponent - 17));
    const Extended diff = std::fabs(back - x);
    FUZZ_CHECK(diff <= unit * 1.000001L + std::numeric_limits<Extended>::denorm_min() * 4);
}

// NumberReader over the text in pieces whose sizes follow from `seed`:
// mostly a few bytes, sometimes none, sometimes the rest at once.
void CheckReader(std::string_view text, const Separators& seps, uint64_t seed) {
    NumberReader reader(seps);
    uint64_t state = seed | 1;
    for (size_t at = 0; at < text.size();) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const size_t choice = state % 16;
        const size_t piece = std::min(text.size() - at, choice == 15 ? text.size() : choice);
        reader.Feed(text.substr(at, piece));
        at += piece;
    }
    const std::string_view trimmed = TrimmedView(text);
    const bool blank = trimmed.empty() || trimmed == "-" || trimmed == "+";
    FUZZ_CHECK(reader.Blank() == blank);
    FUZZ_CHECK(reader.Length() == trimmed.size());
    FUZZ_CHECK(reader.Start() == trimmed.substr(0, NumberReader::kStartSize));
    if (blank) return;
    Extended whole = -99, pieces = -99;
    const bool number = TryTextToNumber(trimmed, seps, whole);
    FUZZ_CHECK(reader.Value(pieces) == number);
    // The same value to the bit, zero's sign included: both step through the
    // same digit and scaling code.
    if (number) FUZZ_CHECK(pieces == whole && SignBit(pieces) == SignBit(whole));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const uint8_t first = in.Byte();
    const Separators& seps = kSeps[first % 3];
    if (in.size() >= 10) {
        // The first ten bytes also make an 80-bit value for the round trip.
        CheckRoundTrip(ExtendedFromBytes(data + 1), seps);
    }
    const std::string text = in.Rest();
    CheckAcceptance(text, seps);
    // The pieces' sizes come from the whole input, so every input still
    // means the same text as before.
    uint64_t seed = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 0x100000001b3ull;
    CheckReader(text, seps, seed);
    return 0;
}
