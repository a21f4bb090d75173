#!/bin/sh
# Starts the real program under Xvfb with an accessibility bus and reads it
# through AT-SPI, as a screen reader does. Usage: run.sh PROGRAM [CHECK]
# CHECK is the Python script that reads the window (check.py by default); it
# finds atspi_session.py, the part the checks share, on PYTHONPATH.
# Exits 77 (skipped) when the tools are missing; scripts/install-deps.sh
# installs them.
set -u
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
check="${2:-$here/check.py}"
launcher=""
for f in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$f" ] && launcher="$f" && break
done
# Debian's own python3: another one earlier on PATH may lack pyatspi.
python=/usr/bin/python3
if [ -z "$launcher" ] || ! command -v Xvfb >/dev/null || ! command -v xdpyinfo >/dev/null \
   || ! command -v dbus-run-session >/dev/null || ! command -v xdotool >/dev/null \
   || ! "$python" -c "import pyatspi" 2>/dev/null; then
  echo "at-spi2-core, python3-pyatspi, dbus, xvfb, x11-utils or xdotool missing: skipped"
  exit 77
fi
PYTHONPATH="$here${PYTHONPATH:+:$PYTHONPATH}"
export launcher program python check PYTHONPATH
exec sh "$here/../support/with-xvfb.sh" dbus-run-session -- sh -c '
  "$launcher" --launch-immediately &
  bus=$!
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
  app=$!
  "$python" "$check"
  status=$?
  kill "$app" "$bus" 2>/dev/null
  wait "$app" 2>/dev/null
  exit $status'
