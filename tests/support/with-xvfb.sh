#!/bin/sh
# Runs a command on a virtual display of its own and stops the display after it.
#   sh with-xvfb.sh COMMAND [ARGUMENT...]
# The X server picks a free display number itself and reports it (-displayfd),
# so two programs that start displays at the same moment cannot both take one
# number, as they can when each picks from the lock files first (xvfb-run -a).
# The command starts once the server accepts connections, with DISPLAY set.
# Exit status: the command's; 1 when the display never came up, with the
# server's output.
set -u
if [ $# -eq 0 ]; then
  echo "usage: with-xvfb.sh COMMAND [ARGUMENT...]" >&2
  exit 2
fi
for tool in Xvfb xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "with-xvfb.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d)"
server=""
stop() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The server writes its display number and a line feed to descriptor 3 once it
# listens.
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/server.log" 2>&1 &
server=$!

# Only a display that never comes (a hung server) ends this wait: the bound
# is far beyond any start on a loaded machine.
display=""
tries=0
while :; do
  if ! kill -0 "$server" 2>/dev/null; then
    wait "$server" 2>/dev/null
    server=""
    break
  fi
  if [ -z "$display" ] && [ "$(wc -l <"$work/display")" -ge 1 ]; then
    display=":$(head -n 1 "$work/display")"
  fi
  if [ -n "$display" ] && xdpyinfo -display "$display" >/dev/null 2>&1; then
    break
  fi
  tries=$((tries + 1))
  if [ "$tries" -ge 1200 ]; then
    break
  fi
  sleep 0.1
done
if [ -z "$server" ] || ! xdpyinfo -display "$display" >/dev/null 2>&1; then
  echo "with-xvfb.sh: the virtual display did not come up${display:+ on $display}; the server said:" >&2
  cat "$work/server.log" >&2
  exit 1
fi

DISPLAY="$display"
export DISPLAY
status=0
"$@" || status=$?
exit "$status"
