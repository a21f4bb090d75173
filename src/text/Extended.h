// The one number type of the program and the few checked operations that all
// arithmetic goes through. Today it is the x87 80-bit long double (64-bit
// significand, 15-bit exponent, round to nearest); a software type can take its
// place on platforms where long double is narrower without touching callers.
//
// Faults are decided from operands and results, never from the floating-point
// status flags: compilers move divisions across flag tests, and some C
// libraries' logl/expl set no flags at all.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "text/Error.h"

namespace quorvan {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Quorvan needs a 64-bit significand; provide a software extended type here");

enum class ArithmeticFault { InvalidOperation, DivisionByZero, Overflow };

class ArithmeticError : public Error {
public:
    explicit ArithmeticError(ArithmeticFault fault);
    ArithmeticFault fault() const { return fault_; }

private:
    ArithmeticFault fault_;
};

inline bool IsNan(Extended x) { return std::isnan(x); }
inline bool IsInf(Extended x) { return std::isinf(x); }
inline bool IsFiniteValue(Extended x) { return std::isfinite(x); }

// Each raises ArithmeticError on an invalid operation, a division by zero or an
// overflow; underflow and inexact results pass in silence.
Extended Add(Extended a, Extended b);
Extended Sub(Extended a, Extended b);
Extended Mul(Extended a, Extended b);
Extended Div(Extended a, Extended b);
Extended Ln(Extended x);
Extended Exp(Extended x);

// Unchecked steps of the text-to-number conversion, whose faults are judged
// once on the final result.
inline Extended RawMul(Extended a, Extended b) { return a * b; }
inline Extended RawDiv(Extended a, Extended b) { return a / b; }
inline Extended RawAdd(Extended a, Extended b) { return a + b; }

// The extended value nearest to 10^n for 0 <= n; infinite beyond the range.
Extended PowerOfTen(int n);

// The 64-bit significand and binary exponent: |x| = significand * 2^exponent,
// with the significand's top bit set for normal numbers.
struct Decomposed {
    bool negative = false;
    std::uint64_t significand = 0;
    int exponent = 0;
};
Decomposed Decompose(Extended x);
bool IsDenormal(Extended x);

}  // namespace quorvan
