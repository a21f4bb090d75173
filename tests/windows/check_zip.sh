#!/bin/sh
# Checks the Windows zip: it holds quorvan-cli.exe and exactly the shipped data
# folder as QuorvanData, and the unpacked program converts under Wine with the
# data folder it finds beside itself. The Wine environment comes from the caller.
#
#   sh tests/windows/check_zip.sh ZIP WINE
set -eu
zip_file="$1"
wine="$2"
source_root="$(cd "$(dirname "$0")/../.." && pwd)"

expected="$(mktemp)"
actual="$(mktemp)"
unpacked="$(mktemp -d)"
trap 'rm -rf "$expected" "$actual" "$unpacked"' EXIT
{
  echo quorvan-cli.exe
  (cd "$source_root/dist" && find QuorvanData -type f)
} | sort >"$expected"
unzip -Z1 "$zip_file" | grep -v '/$' | sort >"$actual"
if ! cmp -s "$expected" "$actual"; then
  echo "The zip's listing is not quorvan-cli.exe and the shipped data folder:"
  diff "$expected" "$actual" || true
  exit 1
fi

unzip -q "$zip_file" -d "$unpacked"
out="$(cd "$unpacked" && LC_ALL=C.UTF-8 "$wine" ./quorvan-cli.exe convert 12 in cm)"
if [ "$out" != "30.48" ]; then
  echo "The unpacked quorvan-cli.exe converts 12 in to cm as '$out', not '30.48'"
  exit 1
fi
echo "zip ok: $(basename "$zip_file") ($(wc -l <"$actual") files), the unpacked program converts"
