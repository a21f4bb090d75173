#include "convert/FormatValue.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <boost/multiprecision/cpp_int.hpp>

#include "number/Wide.h"

namespace quorvan {

namespace {

constexpr std::uint64_t kTen17 = 100000000000000000ULL;
constexpr std::uint64_t kTen18 = 1000000000000000000ULL;
constexpr int kFigures = 18;

constexpr Uint128 Pow10(int n) {
    Uint128 r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}
constexpr int kMaxPow10 = 38;  // 10^38 < 2^127
struct Pow10Table {
    Uint128 v[kMaxPow10 + 1];
    constexpr Pow10Table() : v() {
        for (int i = 0; i <= kMaxPow10; ++i) v[i] = Pow10(i);
    }
};
constexpr Pow10Table kPow10;

// The exact value m * 2^e * 10^s as a whole part q and where the dropped rest
// lies against one half: -1 below, 0 exactly a half, +1 above.
struct Scaled {
    bool fits = false;  // q below 2^64; otherwise the caller's estimate was far off
    std::uint64_t q = 0;
    int rest = 0;
};

// 10^n for n up to 76 in four 64-bit limbs, lowest first: the powers that
// keep values down to about 1E-58 out of big-integer arithmetic, which
// allocates.
constexpr int kMaxWidePow10 = 76;  // 10^76 < 2^253
struct WidePow10Table {
    std::uint64_t v[kMaxWidePow10 + 1][4];
    constexpr WidePow10Table() : v() {
        v[0][0] = 1;
        for (int n = 1; n <= kMaxWidePow10; ++n) {
            Uint128 carry = 0;
            for (int l = 0; l < 4; ++l) {
                const Uint128 t = static_cast<Uint128>(v[n - 1][l]) * 10 + carry;
                v[n][l] = Low64(t);
                carry = High64(t);
            }
        }
    }
};
constexpr WidePow10Table kWidePow10;

// A 320-bit whole number (five 64-bit limbs, lowest first), divided by a
// power of two by reading its bits.
struct Uint320 {
    static constexpr int kLimbs = 5;
    std::uint64_t limb[kLimbs] = {};
    bool Bit(int i) const { return (limb[i / 64] >> (i % 64)) & 1; }
    bool AnyBelow(int i) const {  // any bit below position i set
        for (int l = 0; l < kLimbs; ++l) {
            if (i >= 64 * (l + 1)) {
                if (limb[l]) return true;
            } else {
                const int bits = i - 64 * l;
                if (bits > 0 && (limb[l] & ((std::uint64_t{1} << bits) - 1))) return true;
                break;
            }
        }
        return false;
    }
    bool AnyFrom(int i) const {  // any bit at position i or above set
        for (int l = kLimbs - 1; l >= 0 && 64 * (l + 1) > i; --l) {
            const int bits = i - 64 * l;
            if (bits <= 0 ? limb[l] != 0 : (limb[l] >> bits) != 0) return true;
        }
        return false;
    }
    Uint128 ShiftedDown(int shift) const {  // bits [shift, shift + 128)
        Uint128 r = 0;
        for (int b = 0; b < 128; b += 64) {
            const int at = shift + b;
            std::uint64_t word = 0;
            const int l = at / 64, off = at % 64;
            if (l < kLimbs) word = limb[l] >> off;
            if (off && l + 1 < kLimbs) word |= limb[l + 1] << (64 - off);
            r |= static_cast<Uint128>(word) << b;
        }
        return r;
    }
};

Scaled FromQuotient(Uint128 q, int rest) {
    Scaled r;
    r.fits = High64(q) == 0;
    r.q = Low64(q);
    r.rest = rest;
    return r;
}

// The everyday range (about 1E-58 to 1E38) in 128 and 320 bits.
bool ScaleFast(std::uint64_t m, int e, int s, Scaled& out) {
    if (s >= 0 && e < 0 && s <= kMaxWidePow10) {
        // m * 10^s / 2^-e: a product of up to 320 bits, cut by a shift.
        const int shift = -e;
        if (shift >= 64 * Uint320::kLimbs) return false;
        Uint320 n;
        Uint128 carry = 0;
        for (int l = 0; l < 4; ++l) {
            const Uint128 t = static_cast<Uint128>(m) * kWidePow10.v[s][l] + carry;
            n.limb[l] = Low64(t);
            carry = High64(t);
        }
        n.limb[4] = static_cast<std::uint64_t>(carry);
        if (n.AnyFrom(shift + 64)) return false;
        const int rest = !n.Bit(shift - 1) ? -1 : (n.AnyBelow(shift - 1) ? 1 : 0);
        out = FromQuotient(n.ShiftedDown(shift), rest);
        return true;
    }
    if (s < 0 && -s <= kMaxPow10) {
        // m * 2^e / 10^-s with a whole numerator or a denominator carrying 2^-e.
        Uint128 num = m, den = kPow10.v[-s];
        if (e >= 0) {
            if (e > 63) return false;
            num <<= e;
        } else {
            if (-e > 126 || den > (~Uint128{0} >> (-e + 1))) return false;
            den <<= -e;
        }
        const Uint128 q = num / den, r = num % den;
        const Uint128 other = den - r;
        out = FromQuotient(q, r < other ? -1 : (r == other ? 0 : 1));
        return true;
    }
    return false;
}

using boost::multiprecision::cpp_int;

// 10^(16 j) for every j that the extended range can ask for, built once on
// first use, so a far-out value costs a few linear steps instead of a power.
constexpr int kPowerStep = 16;
constexpr int kPowerSteps = 5100 / kPowerStep;
const cpp_int& PowerOfTenStep(int j) {
    static const std::vector<cpp_int> table = [] {
        std::vector<cpp_int> t;
        t.reserve(kPowerSteps);
        cpp_int p = 1;
        for (int i = 0; i < kPowerSteps; ++i) {
            t.push_back(p);
            p *= static_cast<std::uint64_t>(kPow10.v[kPowerStep]);
        }
        return t;
    }();
    return table[static_cast<size_t>(j)];
}

// v * 10^n exactly, for a 64-bit v.
cpp_int TimesPowerOfTen(std::uint64_t v, int n) {
    const Uint128 small = static_cast<Uint128>(v) * kPow10.v[n % kPowerStep];  // below 2^114
    cpp_int r = High64(small);
    r <<= 64;
    r += Low64(small);
    if (n / kPowerStep < kPowerSteps) return r * PowerOfTenStep(n / kPowerStep);
    return r * boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(n - n % kPowerStep));
}

// Any finite value, however far out: exact big-integer arithmetic.
Scaled ScaleExact(std::uint64_t m, int e, int s) {
    using boost::multiprecision::bit_test;
    using boost::multiprecision::lsb;
    using boost::multiprecision::msb;
    Scaled out;
    cpp_int q;
    if (s >= 0) {
        // A power-of-two denominator: the rest is read off the dropped bits.
        cpp_int num = TimesPowerOfTen(m, s);
        out.rest = -1;
        if (e >= 0) {
            num <<= e;
        } else {
            const unsigned shift = static_cast<unsigned>(-e);
            if (num != 0 && bit_test(num, shift - 1)) out.rest = lsb(num) < shift - 1 ? 1 : 0;
            num >>= shift;
        }
        q = std::move(num);
    } else {
        cpp_int num = m;
        cpp_int den = TimesPowerOfTen(1, -s);
        if (e > 0) num <<= e;
        if (e < 0) den <<= -e;
        cpp_int r;
        boost::multiprecision::divide_qr(num, den, q, r);
        r <<= 1;
        out.rest = r < den ? -1 : (r == den ? 0 : 1);
    }
    out.fits = q == 0 || msb(q) < 64;
    if (out.fits) out.q = static_cast<std::uint64_t>(q);
    return out;
}

Scaled Scale(std::uint64_t m, int e, int s) {
    Scaled out;
    if (ScaleFast(m, e, s, out)) return out;
    return ScaleExact(m, e, s);
}

// The decimal form of stage 1: the value is 0.d1d2... times 10^exponent.
struct Decimal {
    bool negative = false;
    char digits[kFigures + 1] = {};
    int count = 0;     // 0 for zero
    int exponent = 0;  // D
};

// floor(n * log10(2)), at most one below the true figure count's need.
int FloorLog10Pow2(int n) { return (n * 78913) >> 18; }

// |value| rounded exactly to 18 significant digits, ties to even.
Decimal RoundTo18(Extended value) {
    Decimal d;
    if (value == 0 || IsDenormal(value)) return d;
    const Decomposed parts = Decompose(value);
    d.negative = parts.negative;
    const std::uint64_t m = parts.significand;
    const int e = parts.exponent;
    // |value| lies in [2^(e+63), 2^(e+64)), so this guess of D is right or one short.
    int D = FloorLog10Pow2(e + 63) + 1;
    Scaled sc;
    for (int attempt = 0; attempt < 4; ++attempt) {
        sc = Scale(m, e, kFigures - D);
        if (!sc.fits || sc.q >= kTen18) ++D;
        else if (sc.q < kTen17) --D;
        else break;
    }
    std::uint64_t q = sc.q;
    if (sc.rest > 0 || (sc.rest == 0 && (q & 1))) ++q;
    if (q == kTen18) {
        q = kTen17;
        ++D;
    }
    for (int i = kFigures - 1; i >= 0; --i) {
        d.digits[i] = static_cast<char>('0' + q % 10);
        q /= 10;
    }
    d.count = kFigures;
    d.exponent = D;
    return d;
}

void MakeZero(Decimal& d) {
    d.negative = false;
    d.count = 0;
    d.exponent = 0;
}

// Keeps k digits, rounding half up on the first dropped digit (k may be 0).
void KeepDigits(Decimal& d, int k) {
    if (k >= d.count) return;
    const bool up = d.digits[k] >= '5';
    d.count = k;
    if (!up) return;
    int i = k - 1;
    while (i >= 0 && d.digits[i] == '9') --i;
    if (i < 0) {
        d.digits[0] = '1';
        d.count = 1;
        ++d.exponent;
    } else {
        ++d.digits[i];
        d.count = i + 1;
    }
}

void DropTrailingZeros(Decimal& d) {
    while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
    if (d.count == 0) MakeZero(d);
}

void AppendDigits(Text& out, const Decimal& d, int from, int to) {  // digits [from, to), "0" past the end
    for (int i = from; i < to; ++i) out += i < d.count ? d.digits[i] : '0';
}

void AppendNumber(Text& out, unsigned value, int minFigures) {
    char buf[16];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    for (int i = n; i < minFigures; ++i) out += '0';
    while (n) out += buf[--n];
}

void GeneralForm(Text& out, const Decimal& d, int p, const Separators& seps) {
    if (d.negative) out += '-';
    const int D = d.exponent;
    if (D > p || D < -3) {
        out += d.digits[0];
        if (d.count > 1) {
            out += seps.decimal;
            AppendDigits(out, d, 1, d.count);
        }
        out += 'E';
        if (D - 1 < 0) out += '-';
        AppendNumber(out, static_cast<unsigned>(std::abs(D - 1)), 1);
    } else if (D > 0) {
        AppendDigits(out, d, 0, D);
        if (d.count > D) {
            out += seps.decimal;
            AppendDigits(out, d, D, d.count);
        }
    } else if (d.count == 0) {
        out += '0';
    } else {
        out += '0';
        out += seps.decimal;
        out.append(static_cast<size_t>(-D), '0');
        AppendDigits(out, d, 0, d.count);
    }
}

void ScientificForm(Text& out, const Decimal& d, int p, int digits, const Separators& seps) {
    if (d.negative) out += '-';
    out += d.count ? d.digits[0] : '0';
    out += seps.decimal;
    AppendDigits(out, d, 1, p);
    const int exponent = d.count ? d.exponent - 1 : 0;
    out += 'E';
    out += exponent >= 0 ? '+' : '-';
    AppendNumber(out, static_cast<unsigned>(std::abs(exponent)), digits >= 0 && digits <= 3 ? digits : 0);
}

void FixedForm(Text& out, const Decimal& d, int digits, bool grouped, const Separators& seps) {
    if (d.negative) out += '-';
    const int D = d.exponent;
    if (D <= 0) {
        out += '0';
    } else if (!grouped) {
        AppendDigits(out, d, 0, D);
    } else {
        int group = (D - 1) % 3 + 1;
        for (int i = 0; i < D; i += group, group = 3) {
            if (i) out += seps.thousands;
            AppendDigits(out, d, i, i + group);
        }
    }
    if (digits == 0) return;
    const int f = digits < 0 || digits > kFigures ? kFigures : digits;
    out += seps.decimal;
    int written = 0;
    if (D < 0) {
        const int zeros = std::min(-D, f);
        out.append(static_cast<size_t>(zeros), '0');
        written = zeros;
    }
    for (int i = std::max(D, 0); written < f; ++i, ++written) out += i < d.count ? d.digits[i] : '0';
}

}  // namespace

void AppendFormattedValue(Text& out, Extended value, FormatMode mode, int precision, int digits,
                          const Separators& seps) {
    if (IsNan(value)) {
        out += "NAN";
        return;
    }
    if (IsInf(value)) {
        out += "INF";
        return;
    }
    const int p = std::clamp(precision, 2, kFigures);

    Decimal d = RoundTo18(value);
    int k = p;
    if (mode == FormatMode::Fixed || mode == FormatMode::Grouped) {
        const long long wanted = static_cast<long long>(d.exponent) + digits;
        if (wanted < 0) {
            MakeZero(d);
            k = 0;
        } else {
            k = static_cast<int>(std::min<long long>(wanted, p));
        }
    }
    if (k < kFigures) KeepDigits(d, k);
    DropTrailingZeros(d);

    switch (mode) {
        case FormatMode::Scientific: ScientificForm(out, d, p, digits, seps); return;
        case FormatMode::Auto: GeneralForm(out, d, p, seps); return;
        case FormatMode::Fixed:
        case FormatMode::Grouped:
            if (d.exponent > p) GeneralForm(out, d, p, seps);
            else FixedForm(out, d, digits, mode == FormatMode::Grouped, seps);
            return;
    }
    GeneralForm(out, d, p, seps);
}

Text FormatValue(Extended value, FormatMode mode, int precision, int digits, const Separators& seps) {
    Text out;
    AppendFormattedValue(out, value, mode, precision, digits, seps);
    return out;
}

}  // namespace quorvan
