#!/bin/sh
# Starts an installed quorvan under Xvfb with an accessibility bus and drives
# it with window_check.py. Usage: run_window.sh PROGRAM USER_DATA_FOLDER
# HOME and XDG_DATA_HOME come from the caller. Exits 77 (skipped) when the
# tools are missing; scripts/install-deps.sh installs them.
set -u
program="$1"
QUORVAN_USER_DIMENS="$2/Dimens.txt"
here="$(cd "$(dirname "$0")" && pwd)"
launcher=""
for f in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$f" ] && launcher="$f" && break
done
python=/usr/bin/python3
if [ -z "$launcher" ] || ! command -v xvfb-run >/dev/null || ! command -v dbus-run-session >/dev/null \
   || ! command -v xdotool >/dev/null || ! "$python" -c "import pyatspi" 2>/dev/null; then
  echo "at-spi2-core, python3-pyatspi, dbus, xvfb or xdotool missing: skipped"
  exit 77
fi
export launcher program python here QUORVAN_USER_DIMENS
exec xvfb-run -a dbus-run-session -- sh -c '
  "$launcher" --launch-immediately &
  bus=$!
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
  app=$!
  "$python" "$here/window_check.py"
  status=$?
  kill "$app" "$bus" 2>/dev/null
  wait "$app" 2>/dev/null
  exit $status'
