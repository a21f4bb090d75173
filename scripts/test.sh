#!/bin/sh
# Sets up, builds everything and runs every test: the whole suite in Release,
# with the install and the .deb made from that build (scripts/test-install.sh,
# a ctest test a stage), the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer with the software extended type, then a short
# run of every fuzz target (findings are kept in build/fuzz/fuzz-findings)
# and, beside it, the Windows build and its tests under Wine
# (scripts/test-windows.sh). Benchmarks are built, not run.
# Stops at the first stage that fails, with a non-zero status.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
jobs="$(nproc)"

# ccache keeps the compiled units between runs. With the base folder set, the
# paths in a compile are taken relative to this checkout, so a fresh clone
# anywhere finds what an earlier clone compiled; the Windows stage and the Qt
# build inherit it.
launcher=""
if command -v ccache >/dev/null; then
  CCACHE_BASEDIR="$(pwd)"
  export CCACHE_BASEDIR
  launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
fi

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
cmake --preset test $launcher >/dev/null
cmake --build --preset test -j"$jobs"
ctest --preset test -j"$jobs" --output-log "$release_log"

# The sanitized build also computes with the software extended type, so the
# whole suite runs on both number types without a third build.
echo "== Sanitized build and tests (software extended type)"
cmake --preset sanitize $launcher >/dev/null
cmake --build --preset sanitize -j"$jobs"
ctest --preset sanitize -j"$jobs"

# The Windows stage shares no build with the fuzzing: it runs beside it, with
# its output kept until the fuzzing is done so the two do not interleave.
# Each gets half the jobs (at least one), so that the two together ask for
# the machine's cores and not twice as many.
side_jobs=$((jobs / 2))
[ "$side_jobs" -ge 1 ] || side_jobs=1
echo "== Windows build and tests under Wine (beside the fuzzing; output below)"
windows_log="build/windows-stage.log"
mkdir -p build
windows_start=$(date +%s)
QUORVAN_JOBS="$side_jobs" sh scripts/test-windows.sh build/test >"$windows_log" 2>&1 &
windows_pid=$!

echo "== Fuzzing, a short pass of every target"
fuzz_status=0
{
  cmake --preset fuzz $launcher >/dev/null &&
    cmake --build --preset fuzz -j"$side_jobs" &&
    sh fuzz/run.sh build/fuzz "${QUORVAN_FUZZ_SECONDS:-10}"
} || fuzz_status=$?

windows_status=0
wait "$windows_pid" || windows_status=$?
echo "== Windows stage ($(($(date +%s) - windows_start)) s)"
cat "$windows_log"
if [ "$fuzz_status" -ne 0 ]; then echo "The fuzzing failed"; exit "$fuzz_status"; fi
if [ "$windows_status" -ne 0 ]; then echo "The Windows stage failed"; exit "$windows_status"; fi
