#!/bin/sh
# Starts the real quorvan.exe of an unpacked Windows folder under Wine, as a
# user would, on the caller's X display: types a value into the window, copies
# the conversion with Ctrl+F5 ("From: value => To: result"), reads it back from
# the X clipboard (Wine hands the Windows clipboard to X), checks the result
# against quorvan-cli.exe of the same folder, takes a screenshot for the log,
# opens the read-me in Notepad from the Help menu, closes Notepad and then
# the window with Alt+F4.
# The Wine environment and DISPLAY come from the caller; with XVFB_FBDIR (the
# -fbdir folder of an Xvfb) the screenshot is read from the server's screen
# file.
#
#   sh tests/windows/check_window.sh FOLDER WINE SCREENSHOT_PNG
set -eu
folder="$(cd "$1" && pwd)"
wine="$2"
shot="$3"
here="$(cd "$(dirname "$0")" && pwd)"
# Only turns a window that never comes, or never answers, into a failure.
bound=300

# The window's result follows the regional settings, and so does the CLI's:
# both run under the same ones.
export LC_ALL=C.UTF-8
log="$(mktemp)"
window_pid=""
finish() {
  [ -z "$window_pid" ] || kill "$window_pid" 2>/dev/null || true
  rm -f "$log"
}
trap finish EXIT

screenshot() {
  if [ -n "${XVFB_FBDIR:-}" ] && [ -f "$XVFB_FBDIR/Xvfb_screen0" ]; then
    python3 "$here/xwd_to_png.py" "$XVFB_FBDIR/Xvfb_screen0" "$shot" && echo "screenshot: $shot"
  else
    echo "no screenshot: the display is no Xvfb with -fbdir"
  fi
}
fail() {
  echo "The window under Wine: $1"
  screenshot
  echo "Its output:"
  cat "$log"
  exit 1
}

# The first visible window whose name matches $1; with a second argument
# "pid", the process id that window names instead. xdotool ends with an X
# error when a window it looks at goes away while it looks (Wine makes and
# drops windows as a program starts), so a look that fails is taken again;
# only the bound, or the program's end, stops the search.
find_window() {
  tries=0
  while [ "$tries" -lt $((bound * 5)) ]; do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)" || id=""
    if [ -n "$id" ] && [ "${2:-}" = pid ]; then
      id="$(xdotool getwindowpid "$id" 2>/dev/null)" || id=""
    fi
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$window_pid" 2>/dev/null || return 1
    tries=$((tries + 1))
    sleep 0.2
  done
  return 1
}

# An empty clipboard: the window tests before us left texts on it.
xclip -selection clipboard -i /dev/null

(cd "$folder" && exec timeout "$bound" "$wine" ./quorvan.exe) >"$log" 2>&1 &
window_pid=$!

# The main window is the visible top-level "Quorvan" that has the menu bar's
# size at least; a start-up error box would be one too, and the clipboard
# check below fails on it with the screenshot showing it.
window="$(find_window '^Quorvan$')" || fail "no window came up"
timeout "$bound" xdotool windowfocus --sync "$window" || fail "the window takes no focus"
# AutoFocus puts the cursor in the value box at start. Keys reach the window
# in order, so the copy comes after the typed value is converted.
xdotool type 12
xdotool key ctrl+F5

copied=""
until copied="$(xclip -o -selection clipboard 2>/dev/null)" && [ -n "$copied" ]; do
  kill -0 "$window_pid" 2>/dev/null || fail "the program ended before it copied the conversion"
  sleep 0.2
done
from="${copied%%: 12 => *}"
rest="${copied#*: 12 => }"
to="${rest%: *}"
result="${rest##*: }"
if [ "$from" = "$copied" ] || [ "$rest" = "$copied" ]; then
  fail "the clipboard holds '$copied', not the conversion of the typed 12"
fi
expected="$(cd "$folder" && "$wine" ./quorvan-cli.exe convert 12 "$from" "$to")"
if [ "$result" != "$expected" ]; then
  fail "12 $from gives '$result' in the window, but '$expected' in quorvan-cli.exe"
fi
screenshot

# Help > Read Me starts the viewer, Notepad by default on Windows, on the
# data folder's ReadMe.txt. Keys sent to Notepad may arrive before it reads
# them, so it is closed the way Windows closes a program from outside: WM_CLOSE
# (taskkill without /F; unchanged, it ends without a question). The window
# gets the keys back only once Notepad's process is gone: until then Wine may
# hand the focus back to Notepad. Wine gives each window the Unix process id
# of its program.
xdotool key alt+h r
viewer_pid="$(find_window '^ReadMe.txt - Notepad$' pid)" ||
  fail "Help > Read Me showed no Notepad with ReadMe.txt whose window names its process"
"$wine" taskkill /im notepad.exe >/dev/null 2>&1 || fail "taskkill could not close Notepad"
tries=0
while kill -0 "$viewer_pid" 2>/dev/null; do
  kill -0 "$window_pid" 2>/dev/null || fail "the program ended while Notepad was open"
  tries=$((tries + 1))
  [ "$tries" -lt $((bound * 5)) ] || fail "Notepad did not end after WM_CLOSE"
  sleep 0.2
done
timeout "$bound" xdotool windowfocus --sync "$window" || fail "the window takes the focus no more"

xdotool key alt+F4
status=0
wait "$window_pid" || status=$?
window_pid=""
if [ "$status" -ne 0 ]; then
  fail "the program ended with status $status after Alt+F4"
fi
echo "window ok: 12 $from = $result $to, typed and copied under Wine; Notepad showed the read-me; Alt+F4 closed it"
