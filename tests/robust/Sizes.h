// The sizes of the big and hostile inputs, shared by the core, CLI and
// window tests. Under the sanitizers everything runs several times slower:
// the big sizes shrink there, the shapes stay the same.
#pragma once

#include <cstddef>

namespace quorvan::test {

#ifdef QUORVAN_ROBUST_SMALL
inline constexpr size_t kBigFileBytes = 10'000'000;
inline constexpr size_t kLongLineBytes = 2'000'000;
inline constexpr size_t kDimensionCount = 20'000;
#else
inline constexpr size_t kBigFileBytes = 100'000'000;
inline constexpr size_t kLongLineBytes = 10'000'000;
inline constexpr size_t kDimensionCount = 100'000;
#endif
inline constexpr size_t kLongNameLength = 10'000;

}  // namespace quorvan::test
