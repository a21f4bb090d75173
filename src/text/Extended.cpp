/*
 * Does extended-precision arithmetic that throws where plain floating point would quietly produce
 * a NaN or an infinity out of ordinary operands. The basic operations compute first and let one
 * shared check judge the result against its operands, while division and logarithm first test the
 * operands whose fault that check would misname. NaNs and infinities that come in as operands may
 * pass through without an exception. The power-of-ten lookup and the split into sign, significand
 * and exponent throw nothing themselves. No state is kept between calls.
 */
#include "text/Extended.h"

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
Extended Checked(Extended r, Extended a, Extended b) {
    if (IsNan(r) && !IsNan(a) && !IsNan(b)) throw ArithmeticError(ArithmeticFault::InvalidOperation);
    // An infinite operand may yield an infinite result, so only finite operands count as overflow.
    // Underflow to zero or a denormal is not reported.
    if (IsInf(r) && IsFiniteValue(a) && IsFiniteValue(b)) throw ArithmeticError(ArithmeticFault::Overflow);
    return r;
}

}  // namespace

ArithmeticError::ArithmeticError(ArithmeticFault fault) : Error(FaultMessage(fault)), fault_(fault) {}

Extended Add(Extended a, Extended b) { return Checked(a + b, a, b); }
Extended Sub(Extended a, Extended b) { return Checked(a - b, a, b); }
Extended Mul(Extended a, Extended b) { return Checked(a * b, a, b); }

Extended Div(Extended a, Extended b) {
    // Tested before dividing, because 5 / 0 gives an infinity from finite operands, which Checked
    // would report as Overflow. An infinite dividend over zero throws nothing here.
    if (b == 0 && !IsNan(a)) {
        if (a == 0) throw ArithmeticError(ArithmeticFault::InvalidOperation);
        if (IsFiniteValue(a)) throw ArithmeticError(ArithmeticFault::DivisionByZero);
    }
    return Checked(a / b, a, b);
}

Extended Ln(Extended x) {
    // Comes before the sign test, so negative zero also counts as division by zero.
    if (x == 0) throw ArithmeticError(ArithmeticFault::DivisionByZero);
    if (!IsNan(x) && std::signbit(x)) throw ArithmeticError(ArithmeticFault::InvalidOperation);
    return Checked(std::log(x), x, x);
}

Extended Exp(Extended x) { return Checked(std::exp(x), x, x); }

Extended PowerOfTen(int n) {
    // Nearest extended values (ties to even) of 10^k, 10^(32 j) and 10^(512 m),
    // computed exactly once and written out, so no library rounding enters.
    static constexpr Extended kSmall[32] = {
        0x8000000000000000p-63L, 0xa000000000000000p-60L, 0xc800000000000000p-57L, 0xfa00000000000000p-54L,
        0x9c40000000000000p-50L, 0xc350000000000000p-47L, 0xf424000000000000p-44L, 0x9896800000000000p-40L,
        0xbebc200000000000p-37L, 0xee6b280000000000p-34L, 0x9502f90000000000p-30L, 0xba43b74000000000p-27L,
        0xe8d4a51000000000p-24L, 0x9184e72a00000000p-20L, 0xb5e620f480000000p-17L, 0xe35fa931a0000000p-14L,
        0x8e1bc9bf04000000p-10L, 0xb1a2bc2ec5000000p-7L,  0xde0b6b3a76400000p-4L,  0x8ac7230489e80000p+0L,
        0xad78ebc5ac620000p+3L,  0xd8d726b7177a8000p+6L,  0x878678326eac9000p+10L, 0xa968163f0a57b400p+13L,
        0xd3c21bcecceda100p+16L, 0x84595161401484a0p+20L, 0xa56fa5b99019a5c8p+23L, 0xcecb8f27f4200f3ap+26L,
        0x813f3978f8940984p+30L, 0xa18f07d736b90be5p+33L, 0xc9f2c9cd04674edfp+36L, 0xfc6f7c4045812296p+39L,
    };
    static constexpr Extended kMid[16] = {
        0x8000000000000000p-63L,  0x9dc5ada82b70b59ep+43L,  0xc2781f49ffcfa6d5p+149L, 0xefb3ab16c59b14a3p+255L,
        0x93ba47c980e98ce0p+362L, 0xb616a12b7fe617aap+468L, 0xe070f78d3927556bp+574L, 0x8a5296ffe33cc930p+681L,
        0xaa7eebfb9df9de8ep+787L, 0xd226fc195c6a2f8cp+893L, 0x81842f29f2cce376p+1000L, 0x9fa42700db900ad2p+1106L,
        0xc4c5e310aef8aa17p+1212L, 0xf28a9c07e9b09c59p+1318L, 0x957a4ae1ebf7f3d4p+1425L, 0xb83ed8dc0795a262p+1531L,
    };
    static constexpr Extended kBig[10] = {
        0x8000000000000000p-63L,    0xe319a0aea60e91c7p+1637L,  0xc976758681750c17p+3338L,
        0xb2b8353b3993a7e4p+5039L,  0x9e8b3b5dc53d5de5p+6740L,  0x8ca554c020a1f0a6p+8441L,
        0xf9895d25d88b5a8bp+10141L, 0xdd5dc8a2bf27f3f8p+11842L, 0xc46052028a20979bp+13543L,
        0xae3511626ed559f0p+15244L,
    };
    // A negative exponent gives 0, not a fraction.
    if (n < 0) return 0;
    if (n < 32) return kSmall[n];
    // 96 is 3 * 32, so it reads kMid[3]. 100 is no table entry and becomes kSmall[4] times kMid[3]
    // times PowerOfTen(0), which is 1.
    if (n < 512 && n % 32 == 0) return kMid[n / 32];
    if (n % 512 == 0 && n / 512 < 10) return kBig[n / 512];
    // Reached from 5120 upwards. The recursive call below passes a multiple of 512, so it ends
    // here or at a table after one level.
    if (n % 512 == 0) return std::numeric_limits<Extended>::infinity();
    // Other exponents are not table entries; callers combine the three tables.
    return RawMul(RawMul(kSmall[n % 32], kMid[(n / 32) % 16]), PowerOfTen(512 * (n / 512)));
}

bool IsDenormal(Extended x) { return x != 0 && std::fpclassify(x) == FP_SUBNORMAL; }

Decomposed Decompose(Extended x) {
    Decomposed d;
    d.negative = std::signbit(x);
    // Zero, infinities and NaNs return with only the sign filled in.
    if (x == 0 || !IsFiniteValue(x)) return d;
    int e = 0;
    Extended m = std::frexp(std::fabs(x), &e);  // m in [0.5, 1): exact
    // Scale the fraction to a 64-bit whole number; exact for every extended value.
    m = std::ldexp(m, 64);
    d.significand = static_cast<std::uint64_t>(m);
    // The value is significand * 2^exponent. For 10, frexp gives 0.625 and e = 4, so the
    // significand is 0xa000000000000000 and the exponent -60.
    d.exponent = e - 64;
    return d;
}

}  // namespace quorvan
