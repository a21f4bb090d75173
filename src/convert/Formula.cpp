#include "convert/Formula.h"

namespace quorvan {

Extended RaiseToPower(Extended base, Extended exponent) {
    if (exponent == 0) return 1;
    if (base == 0 && exponent > 0) return 0;
    if (Trunc(exponent) == exponent && Abs(exponent) <= 2147483647) {
        const long long n = static_cast<long long>(exponent);
        unsigned long long bits = static_cast<unsigned long long>(n < 0 ? -n : n);
        Extended r = 1;
        Extended b = base;
        while (bits != 0) {
            if (bits & 1u) r = Mul(r, b);
            bits >>= 1;
            if (bits != 0) b = Mul(b, b);
        }
        return n < 0 ? Div(1, r) : r;
    }
    return Exp(Mul(exponent, Ln(base)));
}

Extended ConvertValue(Extended x, const Coefficients& from, const Coefficients& to) {
    Extended t = Sub(x, from.offset);
    t = Div(t, from.factor);
    if (from.power == 1 && to.power == 1) {
        t = Mul(t, to.factor);
        return Add(t, to.offset);
    }
    const Extended k = Div(to.power, from.power);
    Extended p = RaiseToPower(t, k);
    p = Mul(p, to.factor);
    return Add(p, to.offset);
}

}  // namespace quorvan
