#!/bin/sh
# Runs every fuzz target over its seed corpus.
#   fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET]
# The test command runs a short pass; run it with a larger figure to fuzz longer.
# New inputs found go to a scratch folder, so the committed corpus only
# changes when someone copies findings into it.
set -eu
build="$1"
seconds="${2:-10}"
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0
for target in "$build"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name="$(basename "$target")"
  mkdir -p "$scratch/$name"
  corpus="$here/corpus/$name"
  [ -d "$corpus" ] || corpus=""
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$scratch/$name-" "$scratch/$name" $corpus >"$scratch/$name.log" 2>&1; then
    runs="$(grep -E '^stat::number_of_executed_units' "$scratch/$name.log" | awk '{print $2}')"
    echo "$name: $runs runs, no finding"
  else
    echo "$name: FINDING"
    tail -40 "$scratch/$name.log"
    status=1
  fi
done
exit $status
