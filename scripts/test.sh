#!/bin/sh
# Sets up, builds everything and runs every test: the whole suite in Release,
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a short run of every fuzz target. Benchmarks are built, not run.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
jobs="$(nproc)"

echo "== Release build and tests"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/test -j"$jobs"
(cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

echo "== Sanitized build and tests"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1" -DQUORVAN_SANITIZE=ON -DQUORVAN_BUILD_BENCH=OFF >/dev/null
cmake --build build/sanitize -j"$jobs"
(cd build/sanitize && QT_QPA_PLATFORM=offscreen \
   ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
   UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
   LSAN_OPTIONS="suppressions=$(pwd)/../../tests/lsan-system.supp" \
   ctest --output-on-failure -j"$jobs")

echo "== Fuzzing, a short pass of every target"
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVAN_FUZZ=ON -DBUILD_TESTING=OFF -DQUORVAN_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$jobs" --target fuzz_all
sh fuzz/run.sh build/fuzz "${QUORVAN_FUZZ_SECONDS:-10}"

# The last word is ctest's summary of the whole suite, for CI.
echo "== Summary"
(cd build/test && QT_QPA_PLATFORM=offscreen ctest -j"$jobs" 2>&1 | tail -3)
