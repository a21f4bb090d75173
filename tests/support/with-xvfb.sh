#!/bin/sh
# Runs a command on a virtual display of its own and stops the display after it.
#   sh with-xvfb.sh COMMAND [ARGUMENT...]
# The display number is drawn at random from a range far above the ones that
# desktops (:0), xvfb-run (:99 up) and Xvfb -displayfd (:0 up) take, and the
# server itself refuses a number that is in use (its lock file and socket), in
# which case another is drawn. Two programs that start displays at the same
# moment therefore cannot both take one number, as they can when each picks
# from the lock files first (xvfb-run -a); and a server in another container
# that shares /tmp but cannot see our lock's process is unlikely to meet ours.
# The server does not reset when its last client leaves (-noreset), so a
# client that connects between two others never meets a server in the middle
# of a reset, and what the first clients put on the root window stays.
# The command starts once the server accepts connections, with DISPLAY set
# and XVFB_FBDIR naming the folder whose Xvfb_screen0 holds the screen (an
# xwd image), for screenshots.
# Exit status: the command's; 1 when no display came up, with the server's
# output.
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

# One try: start a server on :$1 and wait until it accepts connections.
# Returns 1 when the server ended first (the number was taken) or, after a
# bound that only turns a hung server into a failure, never answered.
try_display() {
  : >"$work/display"
  Xvfb ":$1" -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp -fbdir "$work" \
    3>"$work/display" >"$work/server.log" 2>&1 &
  server=$!
  display=""
  tries=0
  while :; do
    if ! kill -0 "$server" 2>/dev/null; then
      wait "$server" 2>/dev/null
      server=""
      return 1
    fi
    # The server writes its display number and a line feed to descriptor 3
    # once it listens.
    if [ -z "$display" ] && [ "$(wc -l <"$work/display")" -ge 1 ]; then
      display=":$(head -n 1 "$work/display")"
    fi
    if [ -n "$display" ] && xdpyinfo -display "$display" >/dev/null 2>&1; then
      return 0
    fi
    tries=$((tries + 1))
    [ "$tries" -lt 1200 ] || return 1
    sleep 0.1
  done
}

attempt=0
up=no
while [ "$attempt" -lt 40 ]; do
  attempt=$((attempt + 1))
  number=$(( $(od -An -N2 -tu2 /dev/urandom) % 30000 + 1000 ))
  if try_display "$number"; then
    up=yes
    break
  fi
  if [ -n "$server" ]; then
    break  # alive but never answered: a hung server, not a taken number
  fi
done
if [ "$up" != yes ]; then
  echo "with-xvfb.sh: the virtual display did not come up${display:+ on $display} after $attempt tries; the server said:" >&2
  cat "$work/server.log" >&2
  exit 1
fi

DISPLAY="$display"
XVFB_FBDIR="$work"
export DISPLAY XVFB_FBDIR
status=0
"$@" || status=$?
exit "$status"
