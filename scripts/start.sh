#!/bin/sh
# Sets up, builds Quorvan in Release and starts it.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQUORVAN_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target quorvan quorvan-cli quorvan_data_folder
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" = "" ]; then
  exec sh tests/support/with-xvfb.sh build/release/bin/quorvan
fi
exec build/release/bin/quorvan
