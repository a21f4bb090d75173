// The one number type of the program and the few checked operations that all
// arithmetic goes through. It is the x87 80-bit long double (64-bit
// significand, 15-bit exponent, round to nearest) where the compiler has it, and
// SoftExtended, the same format done in software, where long double is
// narrower (or when QUORVAN_SOFT_EXTENDED asks for it). Callers only use the
// operators and the functions below, which both types provide.
//
// Faults are decided from operands and results, never from the floating-point
// status flags: compilers move divisions across flag tests, and some C
// libraries' logl/expl set no flags at all.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "number/Error.h"
#include "number/SoftExtended.h"

namespace quorvan {

#ifdef QUORVAN_SOFT_EXTENDED
using Extended = SoftExtended;
#else
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64 && std::numeric_limits<Extended>::max_exponent == 16384,
              "long double is not the x87 extended format here: build with -DQUORVAN_SOFT_EXTENDED=ON");
#endif

enum class ArithmeticFault { InvalidOperation, DivisionByZero, Overflow };

class ArithmeticError : public Error {
public:
    explicit ArithmeticError(ArithmeticFault fault);
    ArithmeticFault fault() const { return fault_; }

private:
    ArithmeticFault fault_;
};

// Both number types have these, so that the two can be compared on machines
// that have both; callers pass Extended.
inline bool IsNan(long double x) { return std::isnan(x); }
inline bool IsInf(long double x) { return std::isinf(x); }
inline bool IsFiniteValue(long double x) { return std::isfinite(x); }
inline bool SignBit(long double x) { return std::signbit(x); }
inline long double Trunc(long double x) { return std::trunc(x); }
inline long double Abs(long double x) { return std::fabs(x); }

inline bool IsNan(SoftExtended x) { return x.IsNan(); }
inline bool IsInf(SoftExtended x) { return x.IsInf(); }
inline bool IsFiniteValue(SoftExtended x) { return x.IsFinite(); }
inline bool SignBit(SoftExtended x) { return x.SignBit(); }
inline SoftExtended Trunc(SoftExtended x) { return x.Trunc(); }
inline SoftExtended Abs(SoftExtended x) { return x.SignBit() ? -x : x; }

// significand * 2^exponent, negated if asked, for a significand with its top
// bit set (or zero) and a result in the normal range: exact, and usable in
// constant tables.
template <class T>
constexpr T MakeNumber(bool negative, std::uint64_t significand, int exponent) {
    if constexpr (std::is_same_v<T, SoftExtended>) {
        return SoftExtended::Exact(negative, significand, exponent);
    } else {
        T power = 1, factor = exponent < 0 ? T(0.5) : T(2);
        for (unsigned n = exponent < 0 ? -exponent : exponent; n != 0; n >>= 1) {
            if (n & 1) power *= factor;
            if (n > 1) factor *= factor;
        }
        const T v = static_cast<T>(significand) * power;
        return negative ? -v : v;
    }
}
constexpr Extended MakeExtended(bool negative, std::uint64_t significand, int exponent) {
    return MakeNumber<Extended>(negative, significand, exponent);
}

// Each raises ArithmeticError on an invalid operation, a division by zero or an
// overflow; underflow and inexact results pass in silence.
Extended Add(Extended a, Extended b);
Extended Sub(Extended a, Extended b);
Extended Mul(Extended a, Extended b);
Extended Div(Extended a, Extended b);
Extended Ln(Extended x);
Extended Exp(Extended x);

// The same for either type (long double or SoftExtended).
template <class T>
T CheckedAdd(T a, T b);
template <class T>
T CheckedSub(T a, T b);
template <class T>
T CheckedMul(T a, T b);
template <class T>
T CheckedDiv(T a, T b);
template <class T>
T CheckedLn(T x);
template <class T>
T CheckedExp(T x);

// Unchecked steps of the text-to-number conversion, whose faults are judged
// once on the final result.
inline Extended RawMul(Extended a, Extended b) { return a * b; }
inline Extended RawDiv(Extended a, Extended b) { return a / b; }
inline Extended RawAdd(Extended a, Extended b) { return a + b; }

// 10^n, from tables of the extended values nearest (ties to even) to 10^k for
// k below 32, to 10^(32 j) below 10^512 and to 10^(512 m) below 10^5120: for
// those n it is the nearest value. For any other n it is the product of one
// entry of each table, rounded at each step, which can miss the nearest value
// by up to two units in the last place (the conversion scales by the entries
// one at a time and never asks for such an n). Infinite from n = 4933 on,
// beyond the largest extended value; 0 for n < 0.
Extended PowerOfTen(int n);
template <class T>
T PowerOfTenIn(int n);  // either type

// The 64-bit significand and binary exponent: |x| = significand * 2^exponent,
// with the significand's top bit set for normal numbers.
struct Decomposed {
    bool negative = false;
    std::uint64_t significand = 0;
    int exponent = 0;
};
Decomposed Decompose(long double x);
Decomposed Decompose(SoftExtended x);
bool IsDenormal(long double x);
bool IsDenormal(SoftExtended x);

}  // namespace quorvan
