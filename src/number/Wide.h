// The 128-bit whole numbers, unsigned and signed, that the software extended
// type, the logarithm and exponential and the formatter compute with. g++ and
// clang (mingw-w64 included) have them built in as __int128. A compiler
// without it (MSVC) needs more than another header: the two names must become
// class types with every operator their users apply (+ - * / %, shifts, & |,
// comparisons, conversions from and to the 64-bit types), usable in constant
// expressions, since tables of them are computed at compile time.
#pragma once

#include <bit>
#include <cstdint>

namespace quorvan {

using Uint128 = unsigned __int128;
using Int128 = __int128;

inline constexpr Uint128 MakeUint128(std::uint64_t high, std::uint64_t low) {
    return (static_cast<Uint128>(high) << 64) | low;
}

inline constexpr std::uint64_t High64(Uint128 x) { return static_cast<std::uint64_t>(x >> 64); }
inline constexpr std::uint64_t Low64(Uint128 x) { return static_cast<std::uint64_t>(x); }

// Number of leading zero bits; 128 for zero.
inline constexpr int CountLeadingZeros(Uint128 x) {
    return High64(x) != 0 ? std::countl_zero(High64(x)) : 64 + std::countl_zero(Low64(x));
}

// The top 128 bits of the 256-bit product.
inline constexpr Uint128 MulHigh(Uint128 a, Uint128 b) {
    const Uint128 ll = static_cast<Uint128>(Low64(a)) * Low64(b);
    const Uint128 lh = static_cast<Uint128>(Low64(a)) * High64(b);
    const Uint128 hl = static_cast<Uint128>(High64(a)) * Low64(b);
    const Uint128 hh = static_cast<Uint128>(High64(a)) * High64(b);
    const Uint128 mid = (ll >> 64) + Low64(lh) + Low64(hl);
    return hh + (lh >> 64) + (hl >> 64) + (mid >> 64);
}

}  // namespace quorvan
