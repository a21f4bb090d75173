#!/bin/sh
# Makes quorvan-<version>-win64.zip, the portable folder for Windows users:
# quorvan.exe (the window, with Qt linked in statically), quorvan-cli.exe,
# the shipped data folder beside them as QuorvanData (where both programs look
# for it), README.txt (how to start it, the licence, where the source is:
# ours, and Debian's qt6-base with the options the Qt was built with) and
# COPYING.txt. Text files get CR LF line ends, for Notepad.
#
# Builds the programs with mingw-w64 in BUILD (default build/windows; the test
# command's Windows build is reused) unless they are there and up to date, and
# the Qt for Windows with scripts/build-qt-windows.sh unless it is cached.
# Prints the zip's path.
#
#   sh scripts/windows-zip.sh [BUILD]
# QUORVAN_JOBS, when set, is the number of parallel build jobs (default: one a core).
set -eu
cd "$(dirname "$0")/.."
build="${1:-build/windows}"

qt="$(sh scripts/build-qt-windows.sh)"
if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=""
  command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
  # The windows preset in another folder if asked, without the tests: the
  # zip needs only the two programs.
  # shellcheck disable=SC2086
  QUORVAN_WINDOWS_QT="$qt" cmake --preset windows -B "$build" -DBUILD_TESTING=OFF $launcher >/dev/null
elif ! grep -qx "QUORVAN_WINDOWS_QT:PATH=$qt" "$build/CMakeCache.txt"; then
  cmake -S . -B "$build" -DQUORVAN_WINDOWS_QT="$qt" >/dev/null
fi
cmake --build "$build" --target quorvan quorvan-cli -j"${QUORVAN_JOBS:-$(nproc)}" >/dev/null

version="$(sed -n 's/^project(Quorvan VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
zip_name="quorvan-$version-win64.zip"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

# The read-me names the Qt source exactly: the package version and the
# options come from the record the Qt build left in its folder.
qt_record="$qt/quorvan-build-options.txt"
qt_package_version="$(sed -n 's/^qt6-base \([^ ]*\) from .*/\1/p' "$qt_record")"
qt_options="$(sed -n '/^configured with:$/,$p' "$qt_record" | sed '1d; s/^/  /')"
qt_patch_note=""
if grep -q '^patches applied:' "$qt_record"; then
  qt_patch_note=" with the patches in scripts/qt-windows-patches of Quorvan's source"
fi
VERSION="$version" QT_VERSION="${qt_package_version%%+*}" QT_PACKAGE_VERSION="$qt_package_version" \
  QT_PATCH_NOTE="$qt_patch_note" QT_OPTIONS="$qt_options" awk '
  /^@QT_OPTIONS@$/ { print ENVIRON["QT_OPTIONS"]; next }
  { for (key in keys) gsub("@" keys[key] "@", ENVIRON[keys[key]]); print }
  BEGIN { split("VERSION QT_VERSION QT_PACKAGE_VERSION QT_PATCH_NOTE", keys, " ") }' \
  dist/windows/README.txt.in | sed 's/$/\r/' >"$stage/README.txt"
sed 's/$/\r/' COPYING >"$stage/COPYING.txt"

# No symbols: a user has no use for them, and they double the size.
for program in quorvan.exe quorvan-cli.exe; do
  x86_64-w64-mingw32-strip -o "$stage/$program" "$build/bin/$program"
done
cp -R dist/QuorvanData "$stage/QuorvanData"
rm -f "$build/$zip_name"
(cd "$stage" && zip -q -X -r "$zip_name" quorvan.exe quorvan-cli.exe README.txt COPYING.txt QuorvanData)
mv "$stage/$zip_name" "$build/$zip_name"
echo "$build/$zip_name"
