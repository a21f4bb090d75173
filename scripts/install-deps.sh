#!/bin/sh
# Installs what building and testing Quorvan needs on Debian, quietly when
# everything is already there. Safe to run again.
set -eu
PACKAGES="build-essential cmake qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev libboost-dev \
  xvfb x11-utils xauth xdg-utils units locales clang-14 libclang-rt-14-dev \
  dbus at-spi2-core python3-pyatspi xdotool \
  desktop-file-utils appstream dpkg-dev lintian groff-base librsvg2-bin bash-completion \
  g++-mingw-w64-x86-64-posix wine64 googletest zip unzip ccache ninja-build xclip fonts-wine"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing:$missing"
  $SUDO apt-get update -q >/dev/null
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing >/dev/null
fi
