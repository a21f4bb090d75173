#!/bin/sh
# The Windows stage of the test command: builds the Qt for Windows once per
# machine (scripts/build-qt-windows.sh; cached afterwards), cross-builds
# everything with mingw-w64 (build/windows), runs its test programs under Wine
# (each program once; the window's on the windows platform, on a virtual
# display of its own), compares the Windows quorvan-cli with the Linux one byte for
# byte, and makes and checks the Windows zip, starting the window from it.
# Prints the time of each step.
#
#   sh scripts/test-windows.sh [LINUX_BUILD]
# LINUX_BUILD (default build/test) holds the Linux quorvan-cli to compare with.
# QUORVAN_JOBS, when set, is the number of parallel jobs for the builds and
# the tests (default: one a core).
set -eu
cd "$(dirname "$0")/.."
# The whole stage runs on a virtual display of its own: Wine starts on it, so
# everything Wine shows goes there, and its screen file gives the screenshot.
if [ -z "${QUORVAN_WINDOWS_STAGE_DISPLAY:-}" ]; then
  QUORVAN_WINDOWS_STAGE_DISPLAY=1 exec sh tests/support/with-xvfb.sh sh scripts/test-windows.sh "$@"
fi
root="$(pwd)"
build="build/windows" # the windows preset's folder
linux_build="${1:-build/test}"
jobs="${QUORVAN_JOBS:-$(nproc)}"
export QUORVAN_JOBS="$jobs"

now() { date +%s; }
step_start=$(now)
step_done() {
  echo "-- $1: $(($(now) - step_start)) s"
  step_start=$(now)
}

qt="$(sh scripts/build-qt-windows.sh)"
step_done "Qt for Windows"

launcher=""
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
# The windows preset (build/windows) computes with the software extended
# type: mingw's long double is the 80-bit format, so this build is where it
# meets the hardware type's results.
# shellcheck disable=SC2086
QUORVAN_WINDOWS_QT="$qt" cmake --preset windows $launcher >/dev/null
cmake --build --preset windows -j"$jobs" >/dev/null
step_done "cross build"

# Debian's wine64 puts its programs in /usr/lib/wine; another package may add
# them to PATH.
wine="$(command -v wine64 || true)"
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
wineserver="$(command -v wineserver || true)"
[ -n "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

# A Wine of our own: a private prefix, no debug output, no .NET or browser
# set-up. The prefix is made once; one wineserver stays up for all the runs
# (without it every program start costs seconds) and is shut down whatever
# happens.
export WINEPREFIX="$root/$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap '"$wineserver" -k 2>/dev/null || true' EXIT

mkdir -p "$WINEPREFIX"
"$wineserver" -p 120
# The services Wine starts here must not hold our output open.
"$wine" wineboot -u </dev/null >/dev/null 2>&1
# Wine's own fonts (Tahoma for "MS Shell Dlg", MS Sans Serif...) go where
# Windows keeps its fonts: Debian's Wine looks for them in /usr/share/fonts,
# not where fonts-wine puts them, and without them every family falls back to
# the first one Wine knows (DejaVu Math TeX Gyre here), whose Windows text
# metrics are four times its height: a QLineEdit then places its text line
# outside its box and shows none.
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
step_done "Wine start"

ctest --preset windows -j"$jobs"
step_done "tests under Wine"

python3 tests/windows/compare_cli.py "$linux_build/bin/quorvan-cli" "$build/bin/quorvan-cli.exe" \
  dist/QuorvanData "$root/$linux_build/locales" >"$build/compare-cli.log" || {
  cat "$build/compare-cli.log"
  exit 1
}
tail -n 1 "$build/compare-cli.log"
step_done "byte comparison with the Linux CLI"

zip_file="$(sh scripts/windows-zip.sh "$build")"
sh tests/windows/check_zip.sh "$zip_file" "$wine" "$root/$build/window-under-wine.png"
step_done "zip and the window from it"
