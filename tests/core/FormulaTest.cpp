// The conversion formula, the raising to a power, and its faults.
#include <gtest/gtest.h>

#include <cmath>

#include "convert/Formula.h"

using namespace quorvan;

namespace {
// Checks the conversion formula, the raising to a power and the checked arithmetic, with exact
// comparison wherever the result can be worked out the same way. The cases fix the formula as t =
// (x - b1) / a1, then t^k * a2 + b2, with k = c2 / c1, where 1 is the source and 2 the target. The
// helper leaves b at 0 and c at 1, so a plain factor needs one argument.
Coefficients C(Extended a, Extended b = 0, Extended c = 1) { return Coefficients{a, b, c}; }
}  // namespace

TEST(ConvertValue, LinearBranchInItsOrder) {
    // The division comes before the multiplication; another order can round differently and break
    // the exact comparison.
    EXPECT_EQ(ConvertValue(2, C(1), C(3.280839895L)), (2.0L / 1) * 3.280839895L);
    EXPECT_EQ(ConvertValue(100, C(1), C(1.8L, 32)), 212);
    EXPECT_EQ(ConvertValue(212, C(1.8L, 32), C(1)), (212.0L - 32) / 1.8L);
}

TEST(ConvertValue, PowerBranch) {
    EXPECT_EQ(ConvertValue(10, C(1), C(235.214583L, 0, -1)), (1 / 10.0L) * 235.214583L);
    EXPECT_LT(ConvertValue(-5, C(1), C(235.214583L, 0, -1)), 0) << "whole exponent: no logarithm";
    // k = 1/3 is not whole, so the root goes through the logarithm and is compared within a
    // tolerance.
    EXPECT_NEAR(static_cast<double>(ConvertValue(8, C(1, 0, 3), C(1))), 2.0, 1e-15);
    EXPECT_EQ(ConvertValue(-3, C(1, 0, 2), C(2, 0, 2)), -6) << "equal powers: k is exactly 1";
    EXPECT_EQ(ConvertValue(5, C(1, 5, 3), C(2, 7, 1)), 7) << "t = 0 with k > 0 gives B2";
}

struct FaultCase {
    const char* name;
    Extended x;
    Coefficients from, to;
    ArithmeticFault fault;
};
class ConvertFaultTest : public testing::TestWithParam<FaultCase> {};
TEST_P(ConvertFaultTest, Raises) {
    const auto& c = GetParam();
    try {
        ConvertValue(c.x, c.from, c.to);
        FAIL() << "no fault";
    } catch (const ArithmeticError& e) {
        EXPECT_EQ(e.fault(), c.fault) << e.what();
    }
}
// 1e4000 * 1e1000 would be 1e5000, beyond the extended range of about 1.2e4932, and 1e300 to the
// power 100 would be 1e30000. Zero faults for k = -1 as for k = -1/3, and -8 has no logarithm for
// k = 1/3.
INSTANTIATE_TEST_SUITE_P(
    Faults, ConvertFaultTest,
    testing::Values(FaultCase{"reciprocalOfZero", 0, C(1), C(235.214583L, 0, -1), ArithmeticFault::DivisionByZero},
                    FaultCase{"rootOfNegative", -8, C(1, 0, 3), C(1), ArithmeticFault::InvalidOperation},
                    FaultCase{"zeroToNegativeFraction", 0, C(1, 0, 3), C(1, 0, -1), ArithmeticFault::DivisionByZero},
                    FaultCase{"overflow", 1e4000L, C(1), C(1e1000L), ArithmeticFault::Overflow},
                    FaultCase{"powerOverflow", 1e300L, C(1), C(1, 0, 100), ArithmeticFault::Overflow}),
    [](const auto& info) { return info.param.name; });

TEST(RaiseToPower, Rules) {
    EXPECT_EQ(RaiseToPower(0, 0), 1);
    EXPECT_EQ(RaiseToPower(-7, 0), 1);
    EXPECT_EQ(RaiseToPower(0, 2.5L), 0);
    EXPECT_EQ(RaiseToPower(3, 5), 243);
    EXPECT_EQ(RaiseToPower(-2, 3), -8);
    EXPECT_EQ(RaiseToPower(2, -2), 0.25L);
    EXPECT_THROW(RaiseToPower(2, 2147483647.0L), ArithmeticError) << "largest whole exponent, squared to overflow";
    EXPECT_EQ(RaiseToPower(1, 2147483648.0L), 1) << "beyond the whole range: exp(k ln 1)";
}

TEST(RaiseToPower, FaultsAndTinyResults) {
    EXPECT_THROW(RaiseToPower(0, -1), ArithmeticError);
    EXPECT_THROW(RaiseToPower(-2, 0.5L), ArithmeticError);
    EXPECT_EQ(RaiseToPower(1e-3000L, 2), 0) << "underflow is silent";
}

TEST(CheckedOperations, DecideFaultsFromOperandsAndResults) {
    EXPECT_THROW(Div(1, 0), ArithmeticError);
    EXPECT_THROW(Div(0, 0), ArithmeticError);
    EXPECT_THROW(Mul(1e4000L, 1e4000L), ArithmeticError);
    EXPECT_THROW(Ln(0), ArithmeticError);
    EXPECT_THROW(Ln(-1), ArithmeticError);
    EXPECT_THROW(Exp(20000), ArithmeticError);
    EXPECT_EQ(Exp(-20000), 0);
    // A tiny negative quotient is no fault; times 0 it gives a negative zero, which compares equal
    // to 0.
    EXPECT_EQ(Div(-1, 1e4000L) * 0, 0);
}
