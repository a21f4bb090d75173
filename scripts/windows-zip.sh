#!/bin/sh
# Makes quorvan-cli-<version>-win64.zip for Windows users of the command line:
# quorvan-cli.exe with the shipped data folder beside it as QuorvanData, the
# way the program looks for it. Builds the program with mingw-w64 in BUILD
# (default build/windows; the test command's Windows build is reused) unless
# it is there and up to date. Prints the zip's path.
#
#   sh scripts/windows-zip.sh [BUILD]
set -eu
cd "$(dirname "$0")/.."
build="${1:-build/windows}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=""
  command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
  # shellcheck disable=SC2086
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DQUORVAN_SOFT_EXTENDED=ON -DBUILD_TESTING=OFF $launcher >/dev/null
fi
cmake --build "$build" --target quorvan-cli -j"$(nproc)" >/dev/null

version="$(sed -n 's/^project(Quorvan VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
zip_name="quorvan-cli-$version-win64.zip"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cp "$build/bin/quorvan-cli.exe" "$stage/"
cp -R dist/QuorvanData "$stage/QuorvanData"
rm -f "$build/$zip_name"
(cd "$stage" && zip -q -X -r "$zip_name" quorvan-cli.exe QuorvanData)
mv "$stage/$zip_name" "$build/$zip_name"
echo "$build/$zip_name"
