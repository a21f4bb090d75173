// The x87 80-bit extended format done in software: a 64-bit significand with an
// explicit integer bit, a 15-bit biased exponent and a sign, rounded to nearest
// (ties to even) with subnormals, infinities and quiet NaNs. Every result is
// the one the x87 unit gives for the same operands, so the program shows the
// same digits on machines whose long double is narrower. It is compiled in
// every build, so the hardware type can check it on machines that have both.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "number/Wide.h"

namespace quorvan {

template <class T>
concept Arithmetic = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

class SoftExtended {
public:
    constexpr SoftExtended() = default;

    template <std::integral T>
    requires(!std::is_same_v<T, bool>) constexpr SoftExtended(T v) {  // NOLINT: converts like a built-in number
        const bool negative = v < 0;
        std::uint64_t m = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        *this = FromWhole(negative, m);
    }
    template <std::floating_point T>
    SoftExtended(T v) : SoftExtended(FromLongDouble(static_cast<long double>(v))) {}  // NOLINT

    static constexpr SoftExtended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
        SoftExtended x;
        x.signExponent_ = signExponent;
        x.significand_ = significand;
        return x;
    }
    constexpr std::uint16_t SignExponent() const { return signExponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }

    // negative? -1 : 1 times significand * 2^exponent, rounded to nearest.
    static SoftExtended Round(bool negative, Uint128 significand, int exponent);
    // The same, for a significand that fits exactly (its top bit set, or zero).
    static constexpr SoftExtended Exact(bool negative, std::uint64_t significand, int exponent) {
        if (significand == 0) return FromBits(negative ? 0x8000 : 0, 0);
        const int shift = std::countl_zero(significand);
        return FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (exponent - shift + 16446)),
                        significand << shift);
    }

    // Exact in both directions where long double is the same format.
    static SoftExtended FromLongDouble(long double v);
    explicit operator long double() const;
    explicit operator double() const { return static_cast<double>(static_cast<long double>(*this)); }
    // Truncates toward zero; defined only where the value fits.
    template <std::integral T>
    explicit operator T() const {
        if constexpr (std::is_signed_v<T>) {
            const std::uint64_t m = WholeMagnitude();
            return static_cast<T>(SignBit() ? -static_cast<long long>(m) : static_cast<long long>(m));
        } else {
            return static_cast<T>(WholeMagnitude());
        }
    }

    constexpr bool SignBit() const { return (signExponent_ & 0x8000) != 0; }
    constexpr int BiasedExponent() const { return signExponent_ & 0x7fff; }
    constexpr bool IsNan() const { return BiasedExponent() == 0x7fff && (significand_ << 1) != 0; }
    constexpr bool IsInf() const { return BiasedExponent() == 0x7fff && (significand_ << 1) == 0; }
    constexpr bool IsFinite() const { return BiasedExponent() != 0x7fff; }
    constexpr bool IsZero() const { return BiasedExponent() == 0 && significand_ == 0; }
    constexpr bool IsDenormal() const {
        return BiasedExponent() == 0 && significand_ != 0 && (significand_ >> 63) == 0;
    }

    friend SoftExtended operator+(SoftExtended a, SoftExtended b) { return Add(a, b); }
    friend SoftExtended operator-(SoftExtended a, SoftExtended b) { return Add(a, b, true); }
    friend SoftExtended operator*(SoftExtended a, SoftExtended b) { return Mul(a, b); }
    friend SoftExtended operator/(SoftExtended a, SoftExtended b) { return Div(a, b); }
    friend constexpr SoftExtended operator-(SoftExtended a) {
        return FromBits(static_cast<std::uint16_t>(a.signExponent_ ^ 0x8000), a.significand_);
    }
    friend constexpr SoftExtended operator+(SoftExtended a) { return a; }
    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    // Unordered with a NaN; -0 equals +0.
    friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
        if (a.IsNan() || b.IsNan()) return false;
        return a.OrderKey() == b.OrderKey();
    }
    friend constexpr std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
        if (a.IsNan() || b.IsNan()) return std::partial_ordering::unordered;
        return a.OrderKey() <=> b.OrderKey();
    }
    // Mixed with built-in numbers exactly as between two built-in numbers.
    template <Arithmetic T>
    friend bool operator==(SoftExtended a, T b) {
        return a == SoftExtended(b);
    }
    template <Arithmetic T>
    friend std::partial_ordering operator<=>(SoftExtended a, T b) {
        return a <=> SoftExtended(b);
    }
    template <Arithmetic T>
    friend SoftExtended operator+(SoftExtended a, T b) {
        return a + SoftExtended(b);
    }
    template <Arithmetic T>
    friend SoftExtended operator+(T a, SoftExtended b) {
        return SoftExtended(a) + b;
    }
    template <Arithmetic T>
    friend SoftExtended operator-(SoftExtended a, T b) {
        return a - SoftExtended(b);
    }
    template <Arithmetic T>
    friend SoftExtended operator-(T a, SoftExtended b) {
        return SoftExtended(a) - b;
    }
    template <Arithmetic T>
    friend SoftExtended operator*(SoftExtended a, T b) {
        return a * SoftExtended(b);
    }
    template <Arithmetic T>
    friend SoftExtended operator*(T a, SoftExtended b) {
        return SoftExtended(a) * b;
    }
    template <Arithmetic T>
    friend SoftExtended operator/(SoftExtended a, T b) {
        return a / SoftExtended(b);
    }
    template <Arithmetic T>
    friend SoftExtended operator/(T a, SoftExtended b) {
        return SoftExtended(a) / b;
    }

    // Toward zero, as std::trunc.
    SoftExtended Trunc() const;

private:
    static constexpr SoftExtended FromWhole(bool negative, std::uint64_t m) { return Exact(negative, m, 0); }
    static SoftExtended Add(SoftExtended a, SoftExtended b, bool subtract = false);
    static SoftExtended Mul(SoftExtended a, SoftExtended b);
    static SoftExtended Div(SoftExtended a, SoftExtended b);
    std::uint64_t WholeMagnitude() const;

    // A signed whole number in the order of the values (not for NaNs). An
    // exponent field of 0 with the integer bit set (a pseudo-denormal, which
    // no operation gives) is worth the same as exponent field 1.
    constexpr Int128 OrderKey() const {
        int biased = BiasedExponent();
        if (biased == 0 && (significand_ >> 63) != 0) biased = 1;
        const Int128 magnitude = (static_cast<Int128>(biased) << 64) | significand_;
        return SignBit() ? -magnitude : magnitude;
    }

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

}  // namespace quorvan

template <>
class std::numeric_limits<quorvan::SoftExtended> {
    using T = quorvan::SoftExtended;

public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = true;
    static constexpr bool is_iec559 = true;
    static constexpr bool is_bounded = true;
    static constexpr bool is_modulo = false;
    static constexpr int radix = 2;
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr int min_exponent = -16381;
    static constexpr int max_exponent = 16384;
    static constexpr int min_exponent10 = -4931;
    static constexpr int max_exponent10 = 4932;
    static constexpr std::float_round_style round_style = std::round_to_nearest;
    static constexpr T min() noexcept { return T::FromBits(0x0001, 0x8000000000000000u); }
    static constexpr T max() noexcept { return T::FromBits(0x7ffe, 0xffffffffffffffffu); }
    static constexpr T lowest() noexcept { return T::FromBits(0xfffe, 0xffffffffffffffffu); }
    static constexpr T epsilon() noexcept { return T::FromBits(16383 - 63, 0x8000000000000000u); }
    static constexpr T round_error() noexcept { return T::FromBits(16382, 0x8000000000000000u); }
    static constexpr T infinity() noexcept { return T::FromBits(0x7fff, 0x8000000000000000u); }
    static constexpr T quiet_NaN() noexcept { return T::FromBits(0x7fff, 0xc000000000000000u); }
    static constexpr T signaling_NaN() noexcept { return T::FromBits(0x7fff, 0xa000000000000000u); }
    static constexpr T denorm_min() noexcept { return T::FromBits(0, 1); }
};
