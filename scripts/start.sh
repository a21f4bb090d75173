#!/bin/sh
# Sets up, builds Quorvan in Release and starts it.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" = "" ]; then
  exec sh tests/support/with-xvfb.sh build/release/bin/quorvan
fi
exec build/release/bin/quorvan
