#include "number/Extended.h"

#include <bit>
#include <cmath>

#include "number/Wide.h"

namespace quorvan {

namespace {

const char* FaultMessage(ArithmeticFault f) {
    switch (f) {
        case ArithmeticFault::InvalidOperation: return "Invalid floating point operation";
        case ArithmeticFault::DivisionByZero: return "Floating point division by zero";
        case ArithmeticFault::Overflow: return "Floating point overflow";
    }
    return "Floating point error";
}

// A NaN from non-NaN operands is an invalid operation; an infinity from finite
// operands is an overflow.
template <class T>
T Checked(T r, T a, T b) {
    if (IsNan(r) && !IsNan(a) && !IsNan(b)) throw ArithmeticError(ArithmeticFault::InvalidOperation);
    if (IsInf(r) && IsFiniteValue(a) && IsFiniteValue(b)) throw ArithmeticError(ArithmeticFault::Overflow);
    return r;
}

template <class T>
T FromSoft(SoftExtended x) {
    if constexpr (std::is_same_v<T, SoftExtended>) {
        return x;
    } else {
        return static_cast<T>(x);
    }
}

// The logarithm and the exponential are computed here in 128-bit fixed point,
// the same way for the hardware and the software type, so both give the same
// bits on every platform; the error is far below a unit of the 64-bit
// significand, so the results are correctly rounded but for the rarest cases.

// ln 2 * 2^112, and the next 64 bits of it.
constexpr Uint128 kLn2High = MakeUint128(0xb17217f7d1cfu, 0x79abc9e3b39803f2u);
constexpr std::uint64_t kLn2Low = 0xf6af40f343267298u;

// |k| ln 2 in units of 2^-112, within one unit.
Uint128 MultipleOfLn2(std::uint64_t k) { return k * kLn2High + ((static_cast<Uint128>(k) * kLn2Low) >> 64); }

constexpr int kFractionBits = 126;  // of the series' fixed point
constexpr Uint128 kOne = Uint128{1} << kFractionBits;

// 1/(2j + 1) and 1/n!, in units of 2^-126.
constexpr int kAtanhTerms = 27;
constexpr int kExpTerms = 33;
struct SeriesTables {
    Uint128 oddReciprocal[kAtanhTerms];
    Uint128 factorialReciprocal[kExpTerms];
};
constexpr SeriesTables MakeSeriesTables() {
    SeriesTables t{};
    for (int j = 0; j < kAtanhTerms; ++j) t.oddReciprocal[j] = kOne / static_cast<unsigned>(2 * j + 1);
    Uint128 f = kOne;
    for (int n = 0; n < kExpTerms; ++n) {
        if (n > 1) f /= static_cast<unsigned>(n);
        t.factorialReciprocal[n] = f;
    }
    return t;
}
constexpr SeriesTables kSeries = MakeSeriesTables();

// a * b for two numbers in units of 2^-126 (each below 2).
Uint128 FixedMul(Uint128 a, Uint128 b) { return MulHigh(a, b) << (128 - kFractionBits); }

// ln x for a positive finite x.
template <class T>
SoftExtended LogOf(T x) {
    if (IsInf(x)) return std::numeric_limits<SoftExtended>::infinity();
    const Decomposed d = Decompose(x);
    // x = m 2^e with m = significand / 2^63 in [sqrt(1/2), sqrt(2)), and
    // ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172.
    int e = d.exponent + 63;
    Uint128 one = Uint128{1} << 63;
    if (d.significand > 0xb504f333f9de6484u) {
        one <<= 1;
        ++e;
    }
    const bool below = d.significand < one;
    const Uint128 num = below ? one - d.significand : d.significand - one;
    const Uint128 den = one + d.significand;
    if (num == 0) {
        if (e == 0) return 0;
        return SoftExtended::Round(e < 0, MultipleOfLn2(e < 0 ? -e : e), -112);
    }
    // s = q 2^-(127 + z) with q in [2^127, 2^128), by long division.
    int z = CountLeadingZeros(num) - CountLeadingZeros(den);
    Uint128 rest = z >= 0 ? num << z : num >> -z;  // num >= 1 and den < 2^66: z > 0
    if (rest < den) {
        rest <<= 1;
        ++z;
    }
    rest -= den;
    Uint128 q = 1;
    for (int bits : {60, 60, 7}) {
        rest <<= bits;
        q = (q << bits) | (rest / den);
        rest %= den;
    }
    // atanh(s) / s = sum of s^(2j) / (2j + 1).
    const Uint128 s2 = 2 * z < 128 ? MulHigh(q, q) >> (2 * z) : 0;  // units of 2^-126
    Uint128 t = kSeries.oddReciprocal[kAtanhTerms - 1];
    for (int j = kAtanhTerms - 2; j >= 0; --j) t = kSeries.oddReciprocal[j] + FixedMul(t, s2);
    const Uint128 lnM = MulHigh(q, t);  // ln m = lnM 2^-(124 + z)
    if (e == 0) return SoftExtended::Round(below, lnM, -124 - z);
    // In units of 2^-112: e ln 2 + ln m, where |ln m| < |e ln 2|.
    const Uint128 whole = MultipleOfLn2(e < 0 ? -e : e);
    const Uint128 part = lnM >> (12 + z);
    if ((e < 0) == below) return SoftExtended::Round(below, whole + part, -112);
    return SoftExtended::Round(e < 0, whole - part, -112);
}

// e^x for a non-NaN x.
template <class T>
SoftExtended ExpOf(T x) {
    if (IsInf(x)) return SignBit(x) ? SoftExtended(0) : std::numeric_limits<SoftExtended>::infinity();
    if (x == 0) return 1;
    const Decomposed d = Decompose(x);
    // |x| >= 2^14 is far beyond the range either way.
    if (d.exponent + 63 >= 14) return d.negative ? SoftExtended(0) : std::numeric_limits<SoftExtended>::infinity();
    // x in units of 2^-112 (what falls off is below the result's precision).
    const int shift = d.exponent + 112;
    const Uint128 magnitude = shift >= 0     ? static_cast<Uint128>(d.significand) << shift
                              : shift > -128 ? static_cast<Uint128>(d.significand) >> -shift
                                             : 0;
    const Int128 fixedX = d.negative ? -static_cast<Int128>(magnitude) : static_cast<Int128>(magnitude);
    // x = k ln 2 + r with 0 <= r < ln 2.
    const double approximate = std::ldexp(static_cast<double>(d.significand), d.exponent) * (d.negative ? -1 : 1);
    long long k = static_cast<long long>(std::floor(approximate * 1.4426950408889634));
    auto kLn2 = [](long long n) {
        const Int128 m = static_cast<Int128>(MultipleOfLn2(static_cast<std::uint64_t>(n < 0 ? -n : n)));
        return n < 0 ? -m : m;
    };
    Int128 r = fixedX - kLn2(k);
    while (r < 0) r = fixedX - kLn2(--k);
    while (r >= static_cast<Int128>(MultipleOfLn2(1))) r = fixedX - kLn2(++k);
    const Uint128 r126 = static_cast<Uint128>(r) << (kFractionBits - 112);
    Uint128 sum = kSeries.factorialReciprocal[kExpTerms - 1];
    for (int n = kExpTerms - 2; n >= 0; --n) sum = kSeries.factorialReciprocal[n] + FixedMul(sum, r126);
    return SoftExtended::Round(false, sum, static_cast<int>(k) - kFractionBits);
}

}  // namespace

ArithmeticError::ArithmeticError(ArithmeticFault fault) : Error(FaultMessage(fault)), fault_(fault) {}

template <class T>
T CheckedAdd(T a, T b) {
    return Checked<T>(a + b, a, b);
}
template <class T>
T CheckedSub(T a, T b) {
    return Checked<T>(a - b, a, b);
}
template <class T>
T CheckedMul(T a, T b) {
    return Checked<T>(a * b, a, b);
}

template <class T>
T CheckedDiv(T a, T b) {
    if (b == 0 && !IsNan(a)) {
        if (a == 0) throw ArithmeticError(ArithmeticFault::InvalidOperation);
        if (IsFiniteValue(a)) throw ArithmeticError(ArithmeticFault::DivisionByZero);
    }
    return Checked<T>(a / b, a, b);
}

// The hardware type keeps the C library's logl and expl: the shown texts of
// non-integer powers have always come from them, and users' own units rely on
// those digits. Our own ln and exp serve the software type, where no such
// library exists; they are correctly rounded on the reference values and
// within an ulp of the C library's, so powers there can differ from the
// hardware build in the last bit (and then sometimes in the last shown digit).
template <class T>
T LnOf(T x) {
    if constexpr (std::is_same_v<T, long double>) return std::log(x);
    else return FromSoft<T>(LogOf(x));
}

template <class T>
T ExpOfValue(T x) {
    if constexpr (std::is_same_v<T, long double>) return std::exp(x);
    else return FromSoft<T>(ExpOf(x));
}

template <class T>
T CheckedLn(T x) {
    if (x == 0) throw ArithmeticError(ArithmeticFault::DivisionByZero);
    if (IsNan(x)) return x + x;
    if (SignBit(x)) throw ArithmeticError(ArithmeticFault::InvalidOperation);
    return Checked<T>(LnOf(x), x, x);
}

template <class T>
T CheckedExp(T x) {
    if (IsNan(x)) return x + x;
    return Checked<T>(ExpOfValue(x), x, x);
}

Extended Add(Extended a, Extended b) { return CheckedAdd(a, b); }
Extended Sub(Extended a, Extended b) { return CheckedSub(a, b); }
Extended Mul(Extended a, Extended b) { return CheckedMul(a, b); }
Extended Div(Extended a, Extended b) { return CheckedDiv(a, b); }
Extended Ln(Extended x) { return CheckedLn(x); }
Extended Exp(Extended x) { return CheckedExp(x); }

namespace {

template <class T>
constexpr T P(std::uint64_t significand, int exponent) {
    return MakeNumber<T>(false, significand, exponent);
}

}  // namespace

template <class T>
T PowerOfTenIn(int n) {
    // Nearest extended values (ties to even) of 10^k, 10^(32 j) and 10^(512 m),
    // computed exactly once and written out, so no library rounding enters.
    static constexpr T kSmall[32] = {
        P<T>(0x8000000000000000, -63), P<T>(0xa000000000000000, -60), P<T>(0xc800000000000000, -57),
        P<T>(0xfa00000000000000, -54), P<T>(0x9c40000000000000, -50), P<T>(0xc350000000000000, -47),
        P<T>(0xf424000000000000, -44), P<T>(0x9896800000000000, -40), P<T>(0xbebc200000000000, -37),
        P<T>(0xee6b280000000000, -34), P<T>(0x9502f90000000000, -30), P<T>(0xba43b74000000000, -27),
        P<T>(0xe8d4a51000000000, -24), P<T>(0x9184e72a00000000, -20), P<T>(0xb5e620f480000000, -17),
        P<T>(0xe35fa931a0000000, -14), P<T>(0x8e1bc9bf04000000, -10), P<T>(0xb1a2bc2ec5000000, -7),
        P<T>(0xde0b6b3a76400000, -4),  P<T>(0x8ac7230489e80000, 0),   P<T>(0xad78ebc5ac620000, 3),
        P<T>(0xd8d726b7177a8000, 6),   P<T>(0x878678326eac9000, 10),  P<T>(0xa968163f0a57b400, 13),
        P<T>(0xd3c21bcecceda100, 16),  P<T>(0x84595161401484a0, 20),  P<T>(0xa56fa5b99019a5c8, 23),
        P<T>(0xcecb8f27f4200f3a, 26),  P<T>(0x813f3978f8940984, 30),  P<T>(0xa18f07d736b90be5, 33),
        P<T>(0xc9f2c9cd04674edf, 36),  P<T>(0xfc6f7c4045812296, 39),
    };
    static constexpr T kMid[16] = {
        P<T>(0x8000000000000000, -63),  P<T>(0x9dc5ada82b70b59e, 43),   P<T>(0xc2781f49ffcfa6d5, 149),
        P<T>(0xefb3ab16c59b14a3, 255),  P<T>(0x93ba47c980e98ce0, 362),  P<T>(0xb616a12b7fe617aa, 468),
        P<T>(0xe070f78d3927556b, 574),  P<T>(0x8a5296ffe33cc930, 681),  P<T>(0xaa7eebfb9df9de8e, 787),
        P<T>(0xd226fc195c6a2f8c, 893),  P<T>(0x81842f29f2cce376, 1000), P<T>(0x9fa42700db900ad2, 1106),
        P<T>(0xc4c5e310aef8aa17, 1212), P<T>(0xf28a9c07e9b09c59, 1318), P<T>(0x957a4ae1ebf7f3d4, 1425),
        P<T>(0xb83ed8dc0795a262, 1531),
    };
    static constexpr T kBig[10] = {
        P<T>(0x8000000000000000, -63),   P<T>(0xe319a0aea60e91c7, 1637),  P<T>(0xc976758681750c17, 3338),
        P<T>(0xb2b8353b3993a7e4, 5039),  P<T>(0x9e8b3b5dc53d5de5, 6740),  P<T>(0x8ca554c020a1f0a6, 8441),
        P<T>(0xf9895d25d88b5a8b, 10141), P<T>(0xdd5dc8a2bf27f3f8, 11842), P<T>(0xc46052028a20979b, 13543),
        P<T>(0xae3511626ed559f0, 15244),
    };
    if (n < 0) return 0;
    if (n < 32) return kSmall[n];
    if (n < 512 && n % 32 == 0) return kMid[n / 32];
    if (n % 512 == 0 && n / 512 < 10) return kBig[n / 512];
    if (n % 512 == 0) return std::numeric_limits<T>::infinity();
    // Other exponents are not table entries; callers combine the three tables.
    return kSmall[n % 32] * kMid[(n / 32) % 16] * PowerOfTenIn<T>(512 * (n / 512));
}

Extended PowerOfTen(int n) { return PowerOfTenIn<Extended>(n); }

bool IsDenormal(SoftExtended x) { return x.IsDenormal(); }

Decomposed Decompose(SoftExtended x) {
    Decomposed d;
    d.negative = x.SignBit();
    if (x.IsZero() || !x.IsFinite()) return d;
    const int biased = x.BiasedExponent();
    const int shift = std::countl_zero(x.Significand());
    d.significand = x.Significand() << shift;
    d.exponent = (biased == 0 ? -16445 : biased - 16446) - shift;
    return d;
}

bool IsDenormal(long double x) { return x != 0 && std::fpclassify(x) == FP_SUBNORMAL; }

Decomposed Decompose(long double x) {
    Decomposed d;
    d.negative = std::signbit(x);
    if (x == 0 || !IsFiniteValue(x)) return d;
    int e = 0;
    long double m = std::frexp(std::fabs(x), &e);  // m in [0.5, 1): exact
    // Scale the fraction to a 64-bit whole number; exact for every extended value.
    m = std::ldexp(m, 64);
    d.significand = static_cast<std::uint64_t>(m);
    d.exponent = e - 64;
    return d;
}

template long double CheckedAdd(long double, long double);
template long double CheckedSub(long double, long double);
template long double CheckedMul(long double, long double);
template long double CheckedDiv(long double, long double);
template long double CheckedLn(long double);
template long double CheckedExp(long double);
template long double PowerOfTenIn(int);
template SoftExtended CheckedAdd(SoftExtended, SoftExtended);
template SoftExtended CheckedSub(SoftExtended, SoftExtended);
template SoftExtended CheckedMul(SoftExtended, SoftExtended);
template SoftExtended CheckedDiv(SoftExtended, SoftExtended);
template SoftExtended CheckedLn(SoftExtended);
template SoftExtended CheckedExp(SoftExtended);
template SoftExtended PowerOfTenIn(int);

}  // namespace quorvan
