// FormatValue over every 80-bit pattern with every mode, precision and digits
// count: never an empty text, in Fixed and Grouped exactly the figures asked
// after the separator, and the same text as an independent reference built on
// the C library's correctly rounded "%.17Le" (the fuzzer runs in the C locale).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "FuzzSupport.h"
#include "convert/FormatValue.h"

using namespace quorvan;

namespace {

const Separators kSeps[] = {
    Separators::From(".", ","),
    Separators::From(",", "."),
    Separators::From(",", "\xe2\x80\xaf"),  // narrow no-break space, three bytes
};

struct RefDecimal {
    bool negative = false;
    std::string digits;  // significant digits, no trailing zeros
    int exponent = 0;    // value = 0.digits * 10^exponent
};

RefDecimal Stage1(long double x, FormatMode mode, int p, int digits) {
    RefDecimal d;
    if (x == 0 || std::fpclassify(x) == FP_SUBNORMAL) return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(x));  // d.ddd...e±X, ties to even
    d.negative = std::signbit(x);
    d.digits = std::string(1, buf[0]) + std::string(buf + 2, 17);
    d.exponent = std::atoi(buf + 20) + 1;
    long long k = p;
    if (mode == FormatMode::Fixed || mode == FormatMode::Grouped) {
        const long long wanted = static_cast<long long>(d.exponent) + digits;
        if (wanted < 0) return RefDecimal{};
        k = std::min<long long>(wanted, p);
    }
    if (k < 18) {
        const bool up = d.digits[static_cast<size_t>(k)] >= '5';
        d.digits.resize(static_cast<size_t>(k));
        if (up) {
            // Add one to the kept figures as a decimal number.
            int i = static_cast<int>(k) - 1;
            while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
            if (i < 0) {
                d.digits = "1";
                ++d.exponent;
            } else {
                ++d.digits[static_cast<size_t>(i)];
            }
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) return RefDecimal{};
    return d;
}

std::string Figure(const RefDecimal& d, int i) { return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits.substr(static_cast<size_t>(i), 1) : "0"; }

std::string Reference(long double x, FormatMode mode, int precision, int digits, const Separators& s) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return "INF";
    const int p = std::clamp(precision, 2, 18);
    const RefDecimal d = Stage1(x, mode, p, digits);
    const int D = d.exponent;
    const int n = static_cast<int>(d.digits.size());
    std::string out = d.negative ? "-" : "";
    const bool general = mode == FormatMode::Auto || ((mode == FormatMode::Fixed || mode == FormatMode::Grouped) && D > p);
    if (general) {
        if (D > p || D < -3) {
            out += d.digits.substr(0, 1);
            if (n > 1) out += s.decimal + d.digits.substr(1);
            out += "E" + std::to_string(D - 1);
        } else if (D > 0) {
            for (int i = 0; i < D; ++i) out += Figure(d, i);
            if (n > D) out += s.decimal + d.digits.substr(static_cast<size_t>(D));
        } else if (n == 0) {
            out += "0";
        } else {
            out += "0" + s.decimal + std::string(static_cast<size_t>(-D), '0') + d.digits;
        }
        return out;
    }
    if (mode == FormatMode::Scientific) {
        out += n ? d.digits.substr(0, 1) : "0";
        out += s.decimal;
        for (int i = 1; i < p; ++i) out += Figure(d, i);
        const int e = n ? D - 1 : 0;
        std::string figures = std::to_string(std::abs(e));
        const int width = digits >= 0 && digits <= 3 ? digits : 0;
        if (static_cast<int>(figures.size()) < width) figures.insert(0, static_cast<size_t>(width) - figures.size(), '0');
        return out + "E" + (e >= 0 ? "+" : "-") + figures;
    }
    // Fixed and Grouped.
    if (D <= 0) {
        out += "0";
    } else {
        for (int i = 0; i < D; ++i) {
            if (mode == FormatMode::Grouped && i > 0 && (D - i) % 3 == 0) out += s.thousands;
            out += Figure(d, i);
        }
    }
    if (digits == 0) return out;
    const int f = digits < 0 || digits > 18 ? 18 : digits;
    out += s.decimal;
    for (int i = 0; i < f; ++i) out += Figure(d, D + i);  // a negative index is a leading zero
    return out;
}

int Parameter(uint8_t b) {
    if (b == 0x80) return INT_MIN;
    if (b == 0x7f) return INT_MAX;
    return static_cast<int8_t>(b);
}

// The value of an encoding as the x87 unit computes with it. The unnormals,
// pseudo-infinities and pseudo-NaNs that it refuses as invalid operands count
// as NaN for std::isnan too. A pseudo-denormal (exponent field 0, integer bit
// set) is worth significand * 2^-16445, a normal value, which the C library's
// printf misreads (it drops the integer bit), so the reference gets it rebuilt.
long double ValueOf(const uint8_t* b, long double x) {
    const unsigned exponent = (b[8] | (b[9] << 8)) & 0x7fff;
    if (exponent != 0 || !(b[7] & 0x80)) return x;
    std::uint64_t significand = 0;
    std::memcpy(&significand, b, 8);
    const long double v = std::ldexp(static_cast<long double>(significand), -16445);
    return (b[9] & 0x80) ? -v : v;
}

void Check(long double x, long double value, FormatMode mode, int precision, int digits, const Separators& s) {
    const Text text = FormatValue(x, mode, precision, digits, s);
    FUZZ_CHECK(!text.empty());
    const std::string ref = Reference(value, mode, precision, digits, s);
    if (text != ref) {
        std::fprintf(stderr, "value %.20Lg mode %d precision %d digits %d: got '%s', expected '%s'\n", x,
                     static_cast<int>(mode), precision, digits, text.c_str(), ref.c_str());
        FUZZ_CHECK(text == ref);
    }
    if ((mode == FormatMode::Fixed || mode == FormatMode::Grouped) && std::isfinite(x) && text.find('E') == Text::npos) {
        const size_t sep = text.find(s.decimal);
        const size_t after = sep == Text::npos ? 0 : text.size() - sep - s.decimal.size();
        const size_t asked = digits == 0 ? 0 : (digits < 0 || digits > 18 ? 18 : static_cast<size_t>(digits));
        FUZZ_CHECK(after == asked);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 13) return 0;
    const long double x = ExtendedFromBytes(data);
    const long double value = ValueOf(data, x);
        const int precision = Parameter(data[10]);
    const int digits = Parameter(data[11]);
    const Separators& s = kSeps[data[12] % 3];

    for (FormatMode mode : {FormatMode::Auto, FormatMode::Scientific, FormatMode::Fixed, FormatMode::Grouped})
        Check(x, value, mode, precision, digits, s);
    // What Calculate passes: Scientific with 1 to 18 digits (and a step
    // beyond), Fixed and Grouped with 0 to 18 decimals.
    for (int p = 1; p <= 19; ++p) Check(x, value, FormatMode::Scientific, p, 1, s);
    for (int f = -1; f <= 19; ++f) {
        Check(x, value, FormatMode::Fixed, 18, f, s);
        Check(x, value, FormatMode::Grouped, 18, f, s);
    }
    return 0;
}
