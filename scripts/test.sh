#!/bin/sh
# Sets up, builds everything and runs every test: the whole suite in Release,
# the install and the .deb made from that Release build (scripts/test-install.sh),
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# with the software extended type,
# then a short run of every fuzz target (findings are kept in
# build/fuzz/fuzz-findings) and, beside it, the Windows build (everything but
# the window, with mingw-w64) and its tests under Wine
# (scripts/test-windows.sh). Benchmarks are built, not run.
# Stops at the first stage that fails, with a non-zero status.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
jobs="$(nproc)"

# The last word is ctest's summary of the whole Release suite, for CI: the
# Release run keeps its output here and the summary is printed from it on the
# way out, whether a later stage failed or not. No log, no summary: a summary
# of an earlier run would mislead.
release_log="build/test/ctest-release.log"
rm -f "$release_log"
print_summary() {
  status=$?
  if [ -f "$release_log" ]; then
    if [ "$status" -eq 0 ]; then echo "== Summary"; else echo "== Summary (a stage failed with status $status, see above)"; fi
    sed -n '/tests passed, .* tests failed out of/,$p' "$release_log" | grep -v '^\[[A-Z_]*\] *$' || true
  fi
  exit $status
}
trap print_summary EXIT

echo "== Release build and tests"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/test -j"$jobs"
(cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" --output-log ctest-release.log)

echo "== Install layout, desktop integration and the Debian package"
sh scripts/test-install.sh build/test

# The sanitized build also computes with the software extended type, so the
# whole suite runs on both number types without a third build.
echo "== Sanitized build and tests (software extended type)"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1" -DQUORVAN_SANITIZE=ON \
  -DQUORVAN_SOFT_EXTENDED=ON -DQUORVAN_BUILD_BENCH=OFF >/dev/null
cmake --build build/sanitize -j"$jobs"
(cd build/sanitize && QT_QPA_PLATFORM=offscreen \
   ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
   UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
   LSAN_OPTIONS="suppressions=$(pwd)/../../tests/lsan-system.supp" \
   ctest --output-on-failure -j"$jobs")

# The Windows stage shares no build with the fuzzing: it runs beside it, with
# its output kept until the fuzzing is done so the two do not interleave.
echo "== Windows build and tests under Wine (beside the fuzzing; output below)"
windows_log="build/windows-stage.log"
mkdir -p build
windows_start=$(date +%s)
sh scripts/test-windows.sh build/test >"$windows_log" 2>&1 &
windows_pid=$!

echo "== Fuzzing, a short pass of every target"
fuzz_status=0
{
  cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVAN_FUZZ=ON -DBUILD_TESTING=OFF -DQUORVAN_BUILD_BENCH=OFF >/dev/null &&
    cmake --build build/fuzz -j"$jobs" --target fuzz_all &&
    sh fuzz/run.sh build/fuzz "${QUORVAN_FUZZ_SECONDS:-10}"
} || fuzz_status=$?

windows_status=0
wait "$windows_pid" || windows_status=$?
echo "== Windows stage ($(($(date +%s) - windows_start)) s)"
cat "$windows_log"
if [ "$fuzz_status" -ne 0 ]; then echo "The fuzzing failed"; exit "$fuzz_status"; fi
if [ "$windows_status" -ne 0 ]; then echo "The Windows stage failed"; exit "$windows_status"; fi
