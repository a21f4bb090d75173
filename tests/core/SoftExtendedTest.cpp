// The software extended type against the x87 unit, bit for bit: every operation
// on a large random set across the whole range and on the edge cases, the
// faults included; and the logarithm and exponential that both types share,
// against correctly rounded references.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "number/Extended.h"

using namespace quorvan;

namespace {

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384

// Operand pairs of the random comparison; the sanitizers slow each one down.
#ifndef QUORVAN_DIFFERENTIAL_PAIRS
#define QUORVAN_DIFFERENTIAL_PAIRS 1500000
#endif

struct Bits {
    std::uint16_t signExponent = 0;
    std::uint64_t significand = 0;
    bool operator==(const Bits&) const = default;
};

Bits Of(long double x) {
    Bits b;
    std::memcpy(&b.significand, &x, 8);
    std::memcpy(&b.signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return b;
}
Bits Of(SoftExtended x) { return {x.SignExponent(), x.Significand()}; }
long double Hard(Bits b) {
    long double x = 0;
    std::memcpy(&x, &b.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &b.signExponent, 2);
    return x;
}
SoftExtended Soft(Bits b) { return SoftExtended::FromBits(b.signExponent, b.significand); }

std::string Show(Bits b) {
    char s[40];
    std::snprintf(s, sizeof s, "%04x:%016llx", b.signExponent, static_cast<unsigned long long>(b.significand));
    return s;
}

bool IsNanBits(Bits b) { return (b.signExponent & 0x7fff) == 0x7fff && (b.significand << 1) != 0; }

// A value's bits, or the fault raised instead.
struct Outcome {
    bool faulted = false;
    ArithmeticFault fault{};
    Bits bits;
};
template <class F>
Outcome Attempt(F f) {
    Outcome o;
    try {
        o.bits = Of(f());
    } catch (const ArithmeticError& e) {
        o.faulted = true;
        o.fault = e.fault();
    }
    return o;
}

// Two NaN operands with the same significand but different signs leave the
// choice to the order in which the compiler loads them: any NaN will do.
bool SameOutcome(const Outcome& h, const Outcome& s, Bits a, Bits b) {
    if (h.faulted || s.faulted) return h.faulted == s.faulted && h.fault == s.fault;
    const std::uint64_t quiet = std::uint64_t{1} << 62;
    if (IsNanBits(a) && IsNanBits(b) && (a.significand | quiet) == (b.significand | quiet))
        return IsNanBits(h.bits) && IsNanBits(s.bits);
    return h.bits == s.bits;
}

const char* const kOperationNames[] = {"+", "-", "*", "/"};

// Compares everything the program does with one pair; returns a description
// of the first difference, or an empty text.
std::string Compare(Bits a, Bits b) {
    const long double ha = Hard(a), hb = Hard(b);
    const SoftExtended sa = Soft(a), sb = Soft(b);
    const Outcome hard[4] = {Attempt([&] { return CheckedAdd(ha, hb); }), Attempt([&] { return CheckedSub(ha, hb); }),
                             Attempt([&] { return CheckedMul(ha, hb); }), Attempt([&] { return CheckedDiv(ha, hb); })};
    const Outcome soft[4] = {Attempt([&] { return CheckedAdd(sa, sb); }), Attempt([&] { return CheckedSub(sa, sb); }),
                             Attempt([&] { return CheckedMul(sa, sb); }), Attempt([&] { return CheckedDiv(sa, sb); })};
    for (int op = 0; op < 4; ++op) {
        if (!SameOutcome(hard[op], soft[op], a, b)) {
            auto text = [](const Outcome& o) {
                return o.faulted ? "fault " + std::to_string(static_cast<int>(o.fault)) : Show(o.bits);
            };
            return Show(a) + " " + kOperationNames[op] + " " + Show(b) + ": x87 " + text(hard[op]) + ", soft " +
                   text(soft[op]);
        }
    }
    const bool hardOrder[6] = {ha == hb, ha != hb, ha < hb, ha <= hb, ha > hb, ha >= hb};
    const bool softOrder[6] = {sa == sb, sa != sb, sa < sb, sa <= sb, sa > sb, sa >= sb};
    for (int i = 0; i < 6; ++i)
        if (hardOrder[i] != softOrder[i]) return Show(a) + " vs " + Show(b) + ": comparison " + std::to_string(i);
    return {};
}

// The program's other uses of one value.
std::string CompareOne(Bits a) {
    const long double h = Hard(a);
    const SoftExtended s = Soft(a);
    const std::string name = Show(a) + ": ";
    if (IsNan(h) != IsNan(s) || IsInf(h) != IsInf(s) || IsFiniteValue(h) != IsFiniteValue(s) ||
        SignBit(h) != SignBit(s) || IsDenormal(h) != IsDenormal(s))
        return name + "classification";
    if (Of(-h) != Of(-s)) return name + "negation";
    if (IsNan(h)) return {};
    if (Of(Trunc(h)) != Of(Trunc(s))) return name + "truncation";
    if (Of(Abs(h)) != Of(Abs(s))) return name + "absolute value";
    const Decomposed dh = Decompose(h), ds = Decompose(s);
    if (dh.negative != ds.negative || dh.significand != ds.significand || dh.exponent != ds.exponent)
        return name + "decomposition";
    if (Abs(h) < 9.2e18L) {
        if (static_cast<long long>(h) != static_cast<long long>(s)) return name + "to long long";
        if (Abs(h) < 2.1e9L && static_cast<int>(h) != static_cast<int>(s)) return name + "to int";
    }
    return {};
}

// Operands over the whole range, with many of the values where rounding and
// faults are decided.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    Bits Any() {
        const std::uint64_t r = random_();
        const std::uint16_t sign = (r & 1) ? 0x8000 : 0;
        int exponent = static_cast<int>((r >> 1) % 0x7fff);
        switch ((r >> 20) % 16) {
            case 0: return Denormal(sign);
            case 1: exponent = 0x7ffe - static_cast<int>((r >> 30) % 4); break;     // near overflow
            case 2: exponent = 1 + static_cast<int>((r >> 30) % 4); break;          // near the denormals
            case 3: case 4: exponent = 16383 - 64 + static_cast<int>((r >> 30) % 128); break;  // everyday
            case 5: return Special(r >> 30);
            default: break;
        }
        std::uint64_t m = random_() | (std::uint64_t{1} << 63);
        if ((r >> 40) % 4 == 0) m &= ~((std::uint64_t{1} << ((r >> 42) % 64)) - 1);  // few bits: ties
        return {static_cast<std::uint16_t>(sign | exponent), m};
    }

    // A second operand: unrelated, or close to the first one in a way that
    // makes for cancellations, halfway cases and exponent edges.
    Bits Partner(Bits a) {
        const std::uint64_t r = random_();
        if (IsNanBits(a) || (a.signExponent & 0x7fff) == 0x7fff || (r & 3) == 0) return Any();
        Bits b = a;
        const int exponent = a.signExponent & 0x7fff;
        switch ((r >> 2) % 8) {
            case 0: b.signExponent ^= 0x8000; break;  // exact cancellation
            case 1: b.significand += static_cast<std::uint64_t>((r >> 8) % 5) - 2; break;
            case 2:
            case 3: {  // a small distance below: sticky and halfway bits
                const int shift = static_cast<int>((r >> 8) % 70);
                b.signExponent = static_cast<std::uint16_t>((a.signExponent & 0x8000) | std::max(exponent - shift, 0));
                if ((r >> 16) & 1) b.signExponent ^= 0x8000;
                if ((r >> 17) & 1) b.significand = (std::uint64_t{1} << 63) | (random_() & 0xff);
                if ((b.signExponent & 0x7fff) == 0) b.significand &= ~(std::uint64_t{1} << 63);
                break;
            }
            case 4:  // product or quotient near the edges of the range
                b.signExponent = static_cast<std::uint16_t>((r & 0x8000) | ((32766 - exponent + 16383 + (r >> 8) % 9 - 4) % 0x7fff));
                b.significand = random_() | (std::uint64_t{1} << 63);
                if ((b.signExponent & 0x7fff) == 0) b.significand >>= 1;
                break;
            case 5: b.significand = random_() | (std::uint64_t{1} << 63); break;
            default: return Any();
        }
        if ((b.signExponent & 0x7fff) != 0) b.significand |= std::uint64_t{1} << 63;
        return b;
    }

private:
    Bits Denormal(std::uint16_t sign) {
        const std::uint64_t m = random_() >> (1 + random_() % 63);
        return {sign, m};
    }
    Bits Special(std::uint64_t r) {
        const std::uint16_t sign = (r & 1) ? 0x8000 : 0;
        const std::uint64_t top = std::uint64_t{1} << 63, quiet = std::uint64_t{1} << 62;
        switch ((r >> 1) % 10) {
            case 0: return {sign, 0};
            case 1: return {static_cast<std::uint16_t>(sign | 0x7fff), top};
            case 2: return {static_cast<std::uint16_t>(sign | 0x7fff), top | quiet | (random_() >> 2)};
            case 3: return {static_cast<std::uint16_t>(sign | 0x7fff), top | (random_() >> 2) | 1};  // signalling
            case 4: return {static_cast<std::uint16_t>(sign | 0x7ffe), ~std::uint64_t{0}};             // largest
            case 5: return {static_cast<std::uint16_t>(sign | 1), top};                                // smallest normal
            case 6: return {sign, 1};                                                                  // smallest
            case 7: return {static_cast<std::uint16_t>(sign | 16383), top};                            // one
            case 8: return {sign, top - 1};                                                            // largest denormal
            default: return {static_cast<std::uint16_t>(sign | 0x7fff), top | quiet};                  // default NaN
        }
    }

    std::mt19937_64 random_;
};

TEST(SoftExtendedDifferential, EveryOperationAgreesWithTheX87UnitOnRandomOperands) {
    Operands operands(20261216);
    int differences = 0;
    for (long i = 0; i < QUORVAN_DIFFERENTIAL_PAIRS && differences < 10; ++i) {
        const Bits a = operands.Any();
        const Bits b = operands.Partner(a);
        std::string d = Compare(a, b);
        if (d.empty()) d = Compare(b, a);
        if (d.empty()) d = CompareOne(a);
        if (!d.empty()) {
            ADD_FAILURE() << d;
            ++differences;
        }
    }
}

TEST(SoftExtendedDifferential, EdgeCasesAgreeWithTheX87Unit) {
    const std::uint64_t top = std::uint64_t{1} << 63;
    const Bits one{16383, top}, two{16384, top}, half{16382, top}, zero{0, 0}, minusZero{0x8000, 0};
    const Bits inf{0x7fff, top}, minusInf{0xffff, top}, qnan{0x7fff, top | (top >> 1) | 5}, snan{0x7fff, top | 7};
    const Bits largest{0x7ffe, ~std::uint64_t{0}}, smallestNormal{1, top}, smallest{0, 1}, largestDenormal{0, top - 1};
    const Bits pseudoDenormal{0, top | 12345};  // no operation makes one, but the x87 unit reads it
    const Bits cases[][2] = {
        {one, {16383 - 64, top}},              // 1 + half an ulp: a tie, stays even
        {{16383, top | 1}, {16383 - 64, top}},  // a tie that rounds up to even
        {{16383, top | 1}, {0x8000 | (16383 - 65), top}},  // just below: down
        {one, {0x8000 | (16383 - 65), top}},                // 1 - 2^-65: a tie below one
        {one, {0x8000 | (16383 - 66), top | 1}},
        {largest, largest},
        {largest, {0x8000 | 0x7ffe, ~std::uint64_t{0}}},
        {largest, {16383 - 64 + 0x7ffe - 16383, top}},  // rounds up to overflow
        {zero, zero},
        {minusZero, minusZero},
        {zero, minusZero},
        {minusZero, zero},
        {one, {0x8000 | 16383, top}},
        {smallestNormal, {0x8000, 1}},
        {smallestNormal, half},
        {smallest, half},
        {{0, 3}, half},
        {{0, 5}, {16382, top | (top >> 1)}},
        {largestDenormal, {0, 1}},
        {largestDenormal, two},
        {smallestNormal, smallestNormal},
        {largest, two},
        {largest, half},
        {one, {16383 + 3, top | (top >> 2)}},  // 1 / 10
        {{16384, top | (top >> 1)}, {16385, top | (top >> 2)}},
        {inf, inf},
        {inf, minusInf},
        {inf, zero},
        {inf, one},
        {one, zero},
        {{0x8000 | 16383, top}, zero},
        {zero, zero},
        {qnan, one},
        {one, qnan},
        {snan, one},
        {qnan, snan},
        {snan, qnan},
        {{0x7fff, top | 9}, snan},
        {{0xffff, top | (top >> 1) | 9}, qnan},
        {pseudoDenormal, zero},
        {pseudoDenormal, smallestNormal},
        {pseudoDenormal, one},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Compare(c[0], c[1]), "");
        EXPECT_EQ(Compare(c[1], c[0]), "");
        if (!(c[0] == pseudoDenormal)) EXPECT_EQ(CompareOne(c[0]), "");
    }
}

TEST(SoftExtendedDifferential, ConversionsAgreeWithTheX87Unit) {
    std::mt19937_64 random(3);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t u = random() >> (random() % 64);
        const long long n = static_cast<long long>(random()) >> (random() % 64);
        ASSERT_EQ(Of(static_cast<long double>(u)), Of(SoftExtended(u))) << u;
        ASSERT_EQ(Of(static_cast<long double>(n)), Of(SoftExtended(n))) << n;
        ASSERT_EQ(Of(static_cast<long double>(static_cast<int>(n))), Of(SoftExtended(static_cast<int>(n)))) << n;
        const double d = std::ldexp(static_cast<double>(n), static_cast<int>(random() % 2200) - 1100);
        ASSERT_EQ(Of(static_cast<long double>(d)), Of(SoftExtended(d))) << d;
        ASSERT_EQ(static_cast<double>(Hard(Of(SoftExtended(d)))), d);
    }
}

TEST(SoftExtendedDifferential, PowersOfTenAgreeWithTheX87Unit) {
    for (int n = -1; n <= 5200; ++n) ASSERT_EQ(Of(PowerOfTenIn<long double>(n)), Of(PowerOfTenIn<SoftExtended>(n))) << n;
}

TEST(SoftExtendedDifferential, LimitsAreThoseOfTheX87Format) {
    using H = std::numeric_limits<long double>;
    using S = std::numeric_limits<SoftExtended>;
    EXPECT_EQ(Of(H::max()), Of(S::max()));
    EXPECT_EQ(Of(H::min()), Of(S::min()));
    EXPECT_EQ(Of(H::lowest()), Of(S::lowest()));
    EXPECT_EQ(Of(H::denorm_min()), Of(S::denorm_min()));
    EXPECT_EQ(Of(H::epsilon()), Of(S::epsilon()));
    EXPECT_EQ(Of(H::infinity()), Of(S::infinity()));
    EXPECT_EQ(Of(H::quiet_NaN()), Of(S::quiet_NaN()));
    volatile long double zero = 0;
    EXPECT_EQ(Of(zero / zero), Of(SoftExtended(0) / SoftExtended(0))) << "the default NaN of an invalid operation";
}

// Units in the last place between two finite values of one sign, counted over
// the encodings so that the step from the largest subnormal to the smallest
// normal is one unit too.
long long UlpDistance(Bits x, Bits y) {
    auto index = [](Bits b) -> __int128 {
        const int exponent = b.signExponent & 0x7fff;
        if (exponent == 0) return b.significand;
        return (static_cast<__int128>(exponent - 1) << 63) + b.significand;
    };
    const __int128 d = index(x) - index(y);
    return static_cast<long long>(d < 0 ? -d : d);
}

// glibc's ln and exp are within an ulp of ours. mingw-w64's expl has been seen
// two ulps away and flushes subnormal results to zero, so there only the faults
// and the kinds of result are compared.
#ifdef __GLIBC__
constexpr bool kLibraryIsClose = true;
#else
constexpr bool kLibraryIsClose = false;
#endif

// The hardware type keeps the C library's ln and exp and the software type has
// its own: the same faults, NaNs and infinities, and results close in ulps.
bool CloseOutcome(const Outcome& h, const Outcome& s) {
    if (h.faulted || s.faulted) return h.faulted == s.faulted && h.fault == s.fault;
    if (IsNanBits(h.bits) || IsNanBits(s.bits)) return IsNanBits(h.bits) && IsNanBits(s.bits);
    if ((h.bits.signExponent & 0x7fff) == 0x7fff || (s.bits.signExponent & 0x7fff) == 0x7fff) return h.bits == s.bits;
    if ((h.bits.signExponent ^ s.bits.signExponent) & 0x8000) return false;
    return !kLibraryIsClose || UlpDistance(h.bits, s.bits) <= 1;
}

// ln and exp of both types: the same faults, and results within an ulp or so.
TEST(SoftExtendedLogExp, BothTypesGiveTheSameFaultsAndCloseResults) {
    Operands operands(99);
    std::mt19937_64 random(5);
    for (int i = 0; i < 100000; ++i) {
        Bits a = operands.Any();
        if (i % 2) {  // mostly where exp is finite and not zero
            const long double x = std::ldexp(static_cast<long double>(random() >> 1), -63) *
                                  std::ldexp(1.0L, static_cast<int>(random() % 15)) * ((random() & 1) ? -1 : 1);
            a = Of(x);
        }
        const Outcome hl = Attempt([&] { return CheckedLn(Hard(a)); }), sl = Attempt([&] { return CheckedLn(Soft(a)); });
        const Outcome he = Attempt([&] { return CheckedExp(Hard(a)); }), se = Attempt([&] { return CheckedExp(Soft(a)); });
        ASSERT_TRUE(CloseOutcome(hl, sl)) << "ln " << Show(a) << ": x87 " << Show(hl.bits) << ", soft " << Show(sl.bits);
        ASSERT_TRUE(CloseOutcome(he, se)) << "exp " << Show(a) << ": x87 " << Show(he.bits) << ", soft " << Show(se.bits);
    }
    EXPECT_THROW(CheckedLn(SoftExtended(0)), ArithmeticError);
    try {
        CheckedLn(SoftExtended(-2));
        ADD_FAILURE();
    } catch (const ArithmeticError& e) {
        EXPECT_EQ(e.fault(), ArithmeticFault::InvalidOperation);
    }
    try {
        CheckedLn(-SoftExtended(0));
        ADD_FAILURE();
    } catch (const ArithmeticError& e) {
        EXPECT_EQ(e.fault(), ArithmeticFault::DivisionByZero);
    }
    try {
        CheckedExp(SoftExtended(11357));
        ADD_FAILURE();
    } catch (const ArithmeticError& e) {
        EXPECT_EQ(e.fault(), ArithmeticFault::Overflow);
    }
    EXPECT_EQ(Of(CheckedExp(SoftExtended(-11400))), Of(SoftExtended(0))) << "underflow passes in silence";
    EXPECT_TRUE(IsDenormal(CheckedExp(SoftExtended(-11390))));
    EXPECT_EQ(Of(CheckedExp(SoftExtended(0))), Of(SoftExtended(1)));
    EXPECT_EQ(Of(CheckedLn(SoftExtended(1))), Of(SoftExtended(0)));
    EXPECT_EQ(Of(CheckedExp(-std::numeric_limits<SoftExtended>::infinity())), Of(SoftExtended(0)));
    EXPECT_TRUE(IsInf(CheckedLn(std::numeric_limits<SoftExtended>::infinity())));
}

struct Reference {
    bool negative;
    std::uint64_t significand;
    int exponent;
    bool resultNegative;
    std::uint64_t resultSignificand;
    int resultExponent;
};

// Correctly rounded results, from 90-digit decimal arithmetic
// (tools/ln_exp_reference.py), and the ends of the range.
const Reference kLnReferences[] = {
#include "LnReference.inc"
};
const Reference kExpReferences[] = {
#include "ExpReference.inc"
};

TEST(SoftExtendedLogExp, CorrectlyRoundedOnReferenceValues) {
    for (const Reference& r : kLnReferences) {
        const SoftExtended x = SoftExtended::Round(r.negative, r.significand, r.exponent);
        const SoftExtended expected = SoftExtended::Round(r.resultNegative, r.resultSignificand, r.resultExponent);
        EXPECT_EQ(Of(CheckedLn(x)), Of(expected)) << "ln " << Show(Of(x));
    }
    for (const Reference& r : kExpReferences) {
        const SoftExtended x = SoftExtended::Round(r.negative, r.significand, r.exponent);
        const SoftExtended expected = SoftExtended::Round(r.resultNegative, r.resultSignificand, r.resultExponent);
        EXPECT_EQ(Of(CheckedExp(x)), Of(expected)) << "exp " << Show(Of(x));
    }
}

// The C library's logl and expl are good to about an ulp: a cross-check on
// many more values than the references hold.
TEST(SoftExtendedLogExp, WithinAnUlpOfTheCLibrary) {
    std::mt19937_64 random(11);
    long different = 0, count = 0;
    for (int i = 0; i < 100000; ++i) {
        const long double x = std::ldexp(static_cast<long double>(random() | (std::uint64_t{1} << 63)),
                                         static_cast<int>(random() % 32000) - 16000 - 63);
        const long double ln = Hard(Of(CheckedLn(Soft(Of(x)))));
        ASSERT_LE(UlpDistance(Of(ln), Of(std::log(x))), 1) << Show(Of(x));
        different += Of(ln) != Of(std::log(x));
        const long double y = std::ldexp(static_cast<long double>(random() >> 1), static_cast<int>(random() % 76) - 125) *
                              ((random() & 1) ? -1 : 1);
        const long double e = Hard(Of(CheckedExp(Soft(Of(y)))));
        ASSERT_LE(UlpDistance(Of(e), Of(std::exp(y))), 1) << Show(Of(y));
        different += Of(e) != Of(std::exp(y));
        count += 2;
    }
    std::printf("ln and exp differ from the C library's in the last bit for %ld of %ld values\n", different, count);
}

#endif

}  // namespace
