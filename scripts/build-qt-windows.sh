#!/bin/sh
# Builds the Qt that the Windows window links: Qt's base, cross-built for
# 64-bit Windows from Debian's qt6-base source package with the project's
# mingw-w64 toolchain (cmake/mingw-w64.cmake), static, with only what the
# window and its tests use: Core, Gui, Widgets, Test, the windows platform
# plugin and the windowsvista style. Prints the Qt prefix (the folder to put
# in CMAKE_PREFIX_PATH) on the last line of its output.
#
#   sh scripts/build-qt-windows.sh [WORK]
# WORK (default build/qt-windows) takes the apt set-up, the unpacked source
# and the build folder (about 2 GB, removed after a build that succeeded
# unless QUORVAN_KEEP_QT_BUILD=1). QUORVAN_JOBS, when set, is the number of
# parallel build jobs (default: one a core).
#
# The result is kept in ~/.cache/quorvan/ (XDG_CACHE_HOME is honoured), in a
# folder named by the source package's version and a digest of everything
# that decides the build: the configure options below, the toolchain file,
# the compiler's version and the patches. Only the first run on a machine
# builds (about 75 CPU-minutes; ccache makes a later rebuild of the same
# options about a seventh of that); every other run prints the folder at once.
#
# The source is the one the machine's own Qt was built from (the version of
# qt6-base-dev, so the host's moc, rcc and uic serve as the build tools),
# fetched with `apt-get source` from Debian's archive through an apt
# configuration of our own in WORK: the deb-src entry lives there, so the
# machine's apt sources stay as they are. Nothing else is downloaded.
#
# What Debian's +dfsg tarball leaves out, and what that costs a user:
#   - src/3rdparty/sqlite: only the sql module's SQLite driver uses it; the
#     program has no database, and sql is off anyway.
#   - src/3rdparty/wintab: the Wintab headers, needed by the tabletevent
#     feature, which is therefore off: a graphics tablet's pen works as a
#     mouse, without pressure or tilt. The program only has text boxes, lists
#     and buttons, where a pen's pressure means nothing.
#   - src/3rdparty/iaccessible2: no build file of this Qt version uses it.
#     Screen readers still get the window through UI Automation, which is
#     compiled into the windows platform plugin (accessibility stays on).
# Features turned off besides, and why:
#   - opengl (INPUT_opengl=no, which also turns off the dynamic OpenGL loader
#     that a plain opengl=off would leave on), vulkan: the window is drawn by
#     the raster engine, as Qt Widgets draw anyway. No cost.
#   - direct2d1_1: only the optional direct2d platform plugin needs it; the
#     windows platform plugin draws with GDI and keeps DirectWrite for text.
#   - network, sql, dbus, printsupport, concurrent, xml: modules the program
#     does not use. No cost.
#   - icu: Qt's own tables serve the case and collation the program needs
#     (it compares unit names itself); no 30 MB of ICU data in the exe.
#   - zstd (compressed resources), freetype (the offscreen platform; Windows
#     draws text with its own engines), jpeg, gif, ico (image plugins: the
#     program's icons are PNG, which is built into Qt Gui): none is used.
#   - pkg-config: nothing is looked up on the build machine; zlib, libpng,
#     harfbuzz, pcre2 and double-conversion come from the tarball's own copies.
set -eu
cd "$(dirname "$0")/.."
root="$(pwd)"
work="${1:-build/qt-windows}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"

toolchain="$root/cmake/mingw-w64.cmake"
compiler=x86_64-w64-mingw32-g++-posix
host_prefix=/usr
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake

version="$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)"
if [ -z "$version" ]; then
  echo "qt6-base-dev is not installed: the Windows build of Qt uses its moc, rcc and uic" >&2
  exit 1
fi

# Every option that decides the result. One per line: the digest below is
# taken from this text.
options="-DCMAKE_BUILD_TYPE=Release
-DBUILD_SHARED_LIBS=OFF
-DQT_BUILD_EXAMPLES=OFF
-DQT_BUILD_TESTS=OFF
-DQT_BUILD_BENCHMARKS=OFF
-DINPUT_opengl=no
-DFEATURE_vulkan=OFF
-DFEATURE_direct2d1_1=OFF
-DFEATURE_network=OFF
-DFEATURE_sql=OFF
-DFEATURE_dbus=OFF
-DFEATURE_printsupport=OFF
-DFEATURE_concurrent=OFF
-DFEATURE_xml=OFF
-DFEATURE_tabletevent=OFF
-DFEATURE_icu=OFF
-DFEATURE_zstd=OFF
-DFEATURE_freetype=OFF
-DFEATURE_jpeg=OFF
-DFEATURE_gif=OFF
-DFEATURE_ico=OFF
-DFEATURE_pkg_config=OFF
-DFEATURE_system_zlib=OFF"

patches=""
for p in "$root"/scripts/qt-windows-patches/*.patch; do
  [ -f "$p" ] && patches="$patches $p"
done

# shellcheck disable=SC2086
digest="$(
  {
    echo "$options"
    cat "$toolchain"
    "$compiler" -dumpfullversion
    [ -z "$patches" ] || cat $patches
  } | sha256sum | cut -c1-12
)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/quorvan"
prefix="$cache/qt6-base-windows-$version-$digest"
mkdir -p "$cache"

# Two test runs at once (two worktrees) build once: the second waits here.
exec 9>"$prefix.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$prefix"

log="$work/build-$digest.log"
echo "Building Qt $version for Windows (once per machine; log: $log)" >&2
: >"$log"
fail() {
  echo "$1; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
}

# The source, through a private apt configuration.
apt_dir="$work/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
# shellcheck disable=SC1091
codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
cat >"$apt_dir/sources.list.d/debian-src.sources" <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
apt_options="-o Dir::Etc::SourceParts=$apt_dir/sources.list.d -o Dir::Etc::SourceList=/dev/null
  -o Dir::State::Lists=$apt_dir/lists -o Dir::Cache=$apt_dir/cache"
# dpkg-source unpacks into the name and the upstream version (no epoch, no
# Debian revision). The stamp names the patches, which are applied once.
upstream_version="${version#*:}"
upstream_version="${upstream_version%-*}"
source_dir="$work/src/qt6-base-$upstream_version"
# shellcheck disable=SC2086
patch_digest="$( { echo "$version"; [ -z "$patches" ] || cat $patches; } | sha256sum | cut -c1-12)"
if [ "$(cat "$source_dir/.unpacked" 2>/dev/null)" != "$patch_digest" ]; then
  rm -rf "$work/src"
  mkdir -p "$work/src"
  # shellcheck disable=SC2086
  apt-get $apt_options update >>"$log" 2>&1 || fail "apt-get update with the deb-src entry failed"
  # shellcheck disable=SC2086
  (cd "$work/src" && apt-get $apt_options source "qt6-base=$version") >>"$log" 2>&1 ||
    fail "apt-get source qt6-base=$version failed"
  [ -d "$source_dir" ] || fail "apt-get source did not unpack into $source_dir"
  for p in $patches; do
    (cd "$source_dir" && patch -p1 <"$p") >>"$log" 2>&1 || fail "$(basename "$p") does not apply"
  done
  echo "$patch_digest" >"$source_dir/.unpacked"
fi

# The build. ccache keeps the compiled units, so a rebuild after the cache
# folder was removed (or with one option changed) is much cheaper; the base
# folder makes its entries independent of where WORK is.
build_dir="$work/build-$digest"
launcher=""
if command -v ccache >/dev/null; then
  launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
  export CCACHE_BASEDIR="$work" CCACHE_DEPEND=1
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
fi
start=$(date +%s)
# shellcheck disable=SC2086
cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH="$host_prefix" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
  $launcher $options >>"$log" 2>&1 || fail "Qt's configure failed"
cmake --build "$build_dir" -j"${QUORVAN_JOBS:-$(nproc)}" >>"$log" 2>&1 || fail "Qt's build failed"
cmake --install "$build_dir" >>"$log" 2>&1 || fail "Qt's install failed"
{
  echo "qt6-base $version from Debian's archive (apt-get source qt6-base=$version)"
  [ -z "$patches" ] || echo "patches applied:$(for p in $patches; do printf ' %s' "$(basename "$p")"; done)"
  echo "configured with:"
  echo "$options"
} >"$prefix/quorvan-build-options.txt"
touch "$prefix/.complete"
echo "Qt for Windows built in $(($(date +%s) - start)) s" >&2
[ "${QUORVAN_KEEP_QT_BUILD:-0}" = 1 ] || rm -rf "$build_dir"
echo "$prefix"
