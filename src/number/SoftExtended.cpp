/*
 * Add, Mul and Div settle unsupported encodings, NaNs, infinities and zeros with a fixed result
 * first, then unpack the operands into sign, 64-bit whole number and power of two. They form a
 * 128-bit result and pass it to Round, which rounds, handles overflow and underflow and packs the
 * bits. Where low bits are lost before Round, a sticky bit stands in for them, so the result is
 * rounded once, as if exact. The long double conversions copy bits where the layouts match.
 */
#include "number/SoftExtended.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>

namespace quorvan {

namespace {

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
// |x| = significand * 2^exponent; these are the exponents of field values 0/1
// and 0x7ffe.
constexpr int kLowestExponent = -16445;
constexpr int kHighestExponent = 16320;
// The bias 16383 plus the 63 places below the integer bit: 1.0 has field 16383 and significand
// 2^63, so its exponent is -63.
constexpr int kExponentOffset = 16446;

// The long double of this compiler has the x87 layout (little-endian, 10 bytes).
constexpr bool kLongDoubleIsX87 = LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384;

// The NaN the x87 unit makes for an invalid operation ("real indefinite").
constexpr SoftExtended DefaultNan() { return SoftExtended::FromBits(0xffff, 0xc000000000000000u); }
constexpr SoftExtended Infinity(bool negative) {
    return SoftExtended::FromBits(negative ? 0xffff : 0x7fff, kIntegerBit);
}
constexpr SoftExtended Zero(bool negative) { return SoftExtended::FromBits(negative ? 0x8000 : 0, 0); }

// Encodings the x87 unit refuses as operands: an exponent without the integer
// bit (unnormals, pseudo-infinities, pseudo-NaNs). They give the default NaN.
bool Unsupported(SoftExtended x) { return x.BiasedExponent() != 0 && (x.Significand() & kIntegerBit) == 0; }

SoftExtended Quiet(SoftExtended x) { return SoftExtended::FromBits(x.SignExponent(), x.Significand() | kQuietBit); }

// Which NaN operand comes out: a quiet one before a signalling one, otherwise
// the larger significand.
SoftExtended PropagateNan(SoftExtended a, SoftExtended b) {
    if (!a.IsNan()) return Quiet(b);
    if (!b.IsNan()) return Quiet(a);
    const bool aQuiet = (a.Significand() & kQuietBit) != 0, bQuiet = (b.Significand() & kQuietBit) != 0;
    if (aQuiet != bQuiet) return aQuiet ? a : b;
    if (a.Significand() != b.Significand()) return Quiet(a.Significand() > b.Significand() ? a : b);
    return Quiet(a.SignBit() ? b : a);
}

struct Parts {
    bool negative;
    std::uint64_t significand;
    int exponent;
};

Parts Unpack(SoftExtended x) {
    const int biased = x.BiasedExponent();
    // Field 0 shares the exponent of field 1 (1 - 16446 = -16445).
    return {x.SignBit(), x.Significand(), biased == 0 ? kLowestExponent : biased - kExponentOffset};
}

// Top bit of the significand at 63, for division.
Parts Normalize(Parts p) {
    // p must not be zero, since a shift by 64 would be undefined.
    const int shift = std::countl_zero(p.significand);
    p.significand <<= shift;
    p.exponent -= shift;
    return p;
}

}  // namespace

SoftExtended SoftExtended::Round(bool negative, Uint128 m, int exponent) {
    if (m == 0) return Zero(negative);
    const int top = 127 - CountLeadingZeros(m);
    int e = exponent + top - 63;
    // A result too small for a normal number is held at the lowest exponent and loses more low
    // bits instead, so it turns subnormal in a single rounding.
    if (e < kLowestExponent) e = kLowestExponent;
    const int shift = e - exponent;
    std::uint64_t q = 0;
    if (shift <= 0) {
        q = static_cast<std::uint64_t>(m << -shift);
    } else if (shift < 128) {
        q = static_cast<std::uint64_t>(m >> shift);
        const Uint128 rest = m & ((Uint128{1} << shift) - 1);
        const Uint128 half = Uint128{1} << (shift - 1);
        // Ties go to even: m = 2^64 + 1 gives q = 2^63 with rest = half = 1 and stays, 2^64 + 3
        // gives the odd 2^63 + 1 and goes up.
        if (rest > half || (rest == half && (q & 1) != 0)) {
            // An all-ones q wraps to 0; the true 2^64 is 2^63 with the exponent one higher.
            if (++q == 0) {
                q = kIntegerBit;
                ++e;
            }
        }
    } else if (shift == 128 && m > (Uint128{1} << 127)) {
        // Half is 2^127 here: more rounds up to 1, an exact half goes to the even 0, and larger
        // shifts leave less than half.
        q = 1;
    }
    // Tested after rounding, because the carry can push e past the limit.
    if (e > kHighestExponent) return Infinity(negative);
    // The integer bit is clear only at the lowest exponent. A subnormal rounded up to 2^63 gets
    // field 1 by the same sum.
    const int biased = (q & kIntegerBit) != 0 ? e + kExponentOffset : 0;
    return FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), q);
}

SoftExtended SoftExtended::Add(SoftExtended a, SoftExtended b, bool subtract) {
    if (Unsupported(a) || Unsupported(b)) return DefaultNan();
    if (a.IsNan() || b.IsNan()) return PropagateNan(a, b);
    // Only after the NaN test, so that a propagated NaN keeps its sign.
    if (subtract) b = -b;
    if (a.IsInf()) return b.IsInf() && a.SignBit() != b.SignBit() ? DefaultNan() : a;
    if (b.IsInf()) return b;
    if (a.IsZero() && b.IsZero()) return Zero(a.SignBit() && b.SignBit());
    Parts x = Unpack(a), y = Unpack(b);
    if (x.exponent < y.exponent) std::swap(x, y);
    // Two bits of headroom for the carry, 62 below for the bits shifted out;
    // what falls off the end is kept as a sticky bit.
    const Uint128 big = static_cast<Uint128>(x.significand) << 62;
    Uint128 small = static_cast<Uint128>(y.significand) << 62;
    const int d = x.exponent - y.exponent;
    if (d >= 127) {
        // A shift of 128 or more would be undefined, and from 127 on nothing but the sticky bit is
        // left.
        small = small != 0 ? 1 : 0;
    } else if (d > 0) {
        // For 1 + 2^-64 * (1 + 2^-63), d is 64 and the last bit falls off; without the sticky bit
        // the sum would look like a tie and round down to 1.
        const bool sticky = (small & ((Uint128{1} << d) - 1)) != 0;
        small = (small >> d) | (sticky ? 1 : 0);
    }
    if (x.negative == y.negative) return Round(x.negative, big + small, x.exponent - 62);
    if (big == small) return Zero(false);
    if (big > small) return Round(x.negative, big - small, x.exponent - 62);
    // Reached only with equal exponents: otherwise x has its integer bit set and big is the
    // larger.
    return Round(y.negative, small - big, x.exponent - 62);
}

SoftExtended SoftExtended::Mul(SoftExtended a, SoftExtended b) {
    if (Unsupported(a) || Unsupported(b)) return DefaultNan();
    if (a.IsNan() || b.IsNan()) return PropagateNan(a, b);
    const bool negative = a.SignBit() != b.SignBit();
    if (a.IsInf() || b.IsInf()) return a.IsZero() || b.IsZero() ? DefaultNan() : Infinity(negative);
    if (a.IsZero() || b.IsZero()) return Zero(negative);
    const Parts x = Unpack(a), y = Unpack(b);
    // The product fits in 128 bits, and subnormals need no Normalize, as Round finds the top bit
    // itself.
    return Round(negative, static_cast<Uint128>(x.significand) * y.significand, x.exponent + y.exponent);
}

SoftExtended SoftExtended::Div(SoftExtended a, SoftExtended b) {
    if (Unsupported(a) || Unsupported(b)) return DefaultNan();
    if (a.IsNan() || b.IsNan()) return PropagateNan(a, b);
    const bool negative = a.SignBit() != b.SignBit();
    if (a.IsInf()) return b.IsInf() ? DefaultNan() : Infinity(negative);
    if (b.IsInf()) return Zero(negative);
    if (b.IsZero()) return a.IsZero() ? DefaultNan() : Infinity(negative);
    if (a.IsZero()) return Zero(negative);
    // Without this a subnormal dividend could give too few quotient bits to round correctly.
    const Parts x = Normalize(Unpack(a)), y = Normalize(Unpack(b));
    // 65 or 66 quotient bits, two more, and a sticky bit for the remainder.
    const Uint128 dividend = static_cast<Uint128>(x.significand) << 64;
    const Uint128 q1 = dividend / y.significand;
    const Uint128 r1 = dividend % y.significand;
    const Uint128 r1x4 = r1 << 2;
    // r1 is below the divisor, so r1x4 / y.significand is at most 3 and fills just the two freed
    // bits.
    const Uint128 q = (q1 << 2) | (r1x4 / y.significand) | (r1x4 % y.significand != 0 ? 1 : 0);
    // 66 undoes the shifts by 64 and 2: for 1 / 2, q is 2^66 and the exponent -63 + 62 - 66 = -67,
    // giving 2^-1.
    return Round(negative, q, x.exponent - y.exponent - 66);
}

SoftExtended SoftExtended::Trunc() const {
    if (!IsFinite() || IsZero()) return *this;
    const Parts p = Unpack(*this);
    if (p.exponent >= 0) return *this;
    if (p.exponent <= -64) return Zero(p.negative);
    // Clears the fraction bits: 2.5 has exponent -62 and significand 5 * 2^61, which becomes 2^63,
    // worth 2.
    const std::uint64_t whole = p.significand >> -p.exponent << -p.exponent;
    return FromBits(SignExponent(), whole);  // the integer bit stays: |x| >= 1 here
}

// The sign is left to the integer conversion that calls this.
std::uint64_t SoftExtended::WholeMagnitude() const {
    if (!IsFinite() || IsZero()) return 0;
    const Parts p = Unpack(*this);
    if (p.exponent <= -64) return 0;
    if (p.exponent < 0) return p.significand >> -p.exponent;
    return p.exponent == 0 ? p.significand : 0;  // beyond 2^64: out of range
}

SoftExtended SoftExtended::FromLongDouble(long double v) {
    if constexpr (kLongDoubleIsX87) {
        unsigned char bytes[sizeof(long double)];
        std::memcpy(bytes, &v, sizeof v);
        std::uint64_t m = 0;
        std::uint16_t se = 0;
        std::memcpy(&m, bytes, 8);
        std::memcpy(&se, bytes + 8, 2);
        return FromBits(se, m);
    } else {
        const bool negative = std::signbit(v);
        if (std::isnan(v)) return FromBits(negative ? 0xffff : 0x7fff, 0xc000000000000000u);
        if (std::isinf(v)) return Infinity(negative);
        if (v == 0) return Zero(negative);
        int e = 0;
        const long double m = std::frexp(std::fabs(v), &e);  // exact in [0.5, 1)
        // 1.0 gives m = 0.5 and e = 1, hence 2^63 and exponent -63.
        return Round(negative, static_cast<std::uint64_t>(std::ldexp(m, 64)), e - 64);
    }
}

SoftExtended::operator long double() const {
    if constexpr (kLongDoubleIsX87) {
        long double v = 0;
        // Zeroed, because the type can be larger than its 10 value bytes.
        unsigned char bytes[sizeof(long double)] = {};
        std::memcpy(bytes, &significand_, 8);
        std::memcpy(bytes + 8, &signExponent_, 2);
        std::memcpy(&v, bytes, sizeof v);
        return v;
    } else {
        const long double sign = SignBit() ? -1.0L : 1.0L;
        if (IsNan()) return sign * std::numeric_limits<long double>::quiet_NaN();
        if (IsInf()) return sign * std::numeric_limits<long double>::infinity();
        const Parts p = Unpack(*this);
        // Zero needs no case of its own: the multiplication gives -0 its sign back.
        return sign * std::ldexp(static_cast<long double>(p.significand), p.exponent);
    }
}

}  // namespace quorvan
