// The conversion between two units of one dimension. A unit with factor A,
// offset B and power C expresses the base quantity q as A * q^C + B.
#pragma once

#include "number/Extended.h"

namespace quorvan {

struct Coefficients {
    Extended factor = 1;
    Extended offset = 0;
    Extended power = 1;
};

// Raises base to exponent by the four rules (0 exponent, 0 base, whole
// exponent by repeated squaring, otherwise exp(e * ln b)). Faults raise
// ArithmeticError.
Extended RaiseToPower(Extended base, Extended exponent);

// x in the From unit to the To unit, one rounded operation at a time in the
// fixed order; faults raise ArithmeticError.
Extended ConvertValue(Extended x, const Coefficients& from, const Coefficients& to);

}  // namespace quorvan
