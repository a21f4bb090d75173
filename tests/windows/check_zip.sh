#!/bin/sh
# Checks the Windows zip: it holds quorvan.exe, quorvan-cli.exe, README.txt,
# COPYING.txt and exactly the shipped data folder as QuorvanData; the unpacked
# quorvan-cli.exe converts under Wine with the data folder it finds beside
# itself, and the unpacked window is started and used (check_window.sh, its
# screenshot written to SCREENSHOT_PNG). The Wine environment and the display
# come from the caller.
#
#   sh tests/windows/check_zip.sh ZIP WINE SCREENSHOT_PNG
set -eu
zip_file="$1"
wine="$2"
shot="$3"
source_root="$(cd "$(dirname "$0")/../.." && pwd)"

expected="$(mktemp)"
actual="$(mktemp)"
unpacked="$(mktemp -d)"
trap 'rm -rf "$expected" "$actual" "$unpacked"' EXIT
{
  printf '%s\n' quorvan.exe quorvan-cli.exe README.txt COPYING.txt
  (cd "$source_root/dist" && find QuorvanData -type f)
} | sort >"$expected"
unzip -Z1 "$zip_file" | grep -v '/$' | sort >"$actual"
if ! cmp -s "$expected" "$actual"; then
  echo "The zip's listing is not the two programs, the read-me, the licence and the shipped data folder:"
  diff "$expected" "$actual" || true
  exit 1
fi

unzip -q "$zip_file" -d "$unpacked"
out="$(cd "$unpacked" && LC_ALL=C.UTF-8 "$wine" ./quorvan-cli.exe convert 12 in cm)"
if [ "$out" != "30.48" ]; then
  echo "The unpacked quorvan-cli.exe converts 12 in to cm as '$out', not '30.48'"
  exit 1
fi
sh "$source_root/tests/windows/check_window.sh" "$unpacked" "$wine" "$shot"
echo "zip ok: $(basename "$zip_file") ($(wc -l <"$actual") files), the unpacked programs convert"
