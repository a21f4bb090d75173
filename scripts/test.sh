#!/bin/sh
# Sets up, builds everything and runs every test, in stages:
#   release   the whole suite in the Release build (test preset), the
#             install checks aside;
#   install   the install and the .deb made from that build
#             (scripts/test-install.sh, one ctest test a step);
#   sanitize  the whole suite again under AddressSanitizer and
#             UndefinedBehaviorSanitizer, with the software extended type;
#   fuzz      a short run of every fuzz target (findings are kept in
#             build/fuzz/fuzz-findings);
#   windows   the Windows build and its tests under Wine
#             (scripts/test-windows.sh).
# Benchmarks are built, not run.
#
#   sh scripts/test.sh           every stage, in that order (what CI runs)
#   sh scripts/test.sh STAGE...  only those stages, each building what it needs
#
# Stops at the first stage that fails, with a non-zero status. Every stage runs
# alone and takes every core: two stages side by side on a small machine each
# get half of it for their whole run, and the long one (the Windows stage's
# first build of Qt) then takes twice as long as it needs.
set -eu
cd "$(dirname "$0")/.."
all_stages="release install sanitize fuzz windows"
stages="${*:-$all_stages}"
for stage in $stages; do
  case " $all_stages " in
    *" $stage "*) ;;
    *) echo "unknown stage '$stage' (the stages: $all_stages)" >&2; exit 2 ;;
  esac
done
sh scripts/install-deps.sh
jobs="$(nproc)"

# ccache keeps the compiled units between runs. With the base folder set, the
# paths in a compile are taken relative to this checkout, and without the
# working folder in the hash (which only the debug information's compile
# folder records: the sanitized build's -g1), a fresh clone anywhere finds
# what an earlier clone compiled. The Windows stage and the Qt build inherit
# it.
launcher=""
if command -v ccache >/dev/null; then
  CCACHE_BASEDIR="$(pwd)"
  CCACHE_NOHASHDIR=1
  export CCACHE_BASEDIR CCACHE_NOHASHDIR
  launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
fi

# The last word is ctest's summary of the Release suite and of the install
# checks, for CI: those stages keep their output here and the summaries are
# printed from it on the way out, whether a later stage failed or not. No log,
# no summary: a summary of an earlier run would mislead.
release_log="build/test/ctest-release.log"
install_log="build/test/ctest-install.log"
rm -f "$release_log" "$install_log"
print_summary() {
  status=$?
  for log in "$release_log" "$install_log"; do
    [ -f "$log" ] || continue
    if [ "$status" -eq 0 ]; then echo "== Summary ($(basename "$log" .log))"; else echo "== Summary ($(basename "$log" .log); a stage failed with status $status, see above)"; fi
    sed -n '/tests passed, .* tests failed out of/,$p' "$log" | grep -v '^\[[A-Z_]*\] *$' || true
  done
  exit $status
}
trap print_summary EXIT

run_start=$(date +%s)
stage_start=$run_start
stage_done() { echo "-- stage $1: $(($(date +%s) - stage_start)) s (run so far: $(($(date +%s) - run_start)) s)"; }

build_release() {
  # shellcheck disable=SC2086
  cmake --preset test $launcher >/dev/null
  cmake --build --preset test -j"$jobs"
}

for stage in $stages; do
  stage_start=$(date +%s)
  echo "== Stage $stage"
  case "$stage" in
    release)
      build_release
      ctest --preset test -j"$jobs" --label-exclude install --output-log "$release_log"
      ;;
    install)
      build_release
      ctest --preset test -j"$jobs" --label-regex install --output-log "$install_log"
      ;;
    sanitize)
      # The sanitized build also computes with the software extended type,
      # so the whole suite runs on both number types without a third build.
      # shellcheck disable=SC2086
      cmake --preset sanitize $launcher >/dev/null
      cmake --build --preset sanitize -j"$jobs"
      ctest --preset sanitize -j"$jobs"
      ;;
    fuzz)
      # shellcheck disable=SC2086
      cmake --preset fuzz $launcher >/dev/null
      cmake --build --preset fuzz -j"$jobs"
      sh fuzz/run.sh build/fuzz "${QUORVAN_FUZZ_SECONDS:-10}"
      ;;
    windows)
      # It compares the Windows quorvan-cli with the Linux one of the test build.
      build_release
      QUORVAN_JOBS="$jobs" sh scripts/test-windows.sh build/test
      ;;
  esac
  stage_done "$stage"
done
