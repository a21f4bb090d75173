#!/bin/sh
# Runs every fuzz target over its seed corpus.
#   fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET] [FINDINGS_DIR]
# The test command runs a short pass; run it with a larger figure to fuzz longer.
# New inputs that only widen coverage go to a scratch folder, so the committed
# corpus only changes when someone copies inputs into it. Findings (inputs
# that crash, leak, time out or run out of memory) are kept, with the log of
# the run that found them, in FINDINGS_DIR (by default BUILD_DIR/fuzz-findings)
# and their paths are printed. Rerun one with: TARGET FINDING_FILE.
set -eu
build="$1"
seconds="${2:-10}"
findings="${3:-$build/fuzz-findings}"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$findings"
findings="$(cd "$findings" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0
for target in "$build"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name="$(basename "$target")"
  mkdir -p "$scratch/$name"
  log="$scratch/$name.log"
  corpus="$here/corpus/$name"
  [ -d "$corpus" ] || corpus=""
  if "$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$findings/$name-" "$scratch/$name" ${corpus:+"$corpus"} >"$log" 2>&1; then
    runs="$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')"
    echo "$name: $runs runs, no finding"
  else
    status=1
    echo "$name: FINDING"
    tail -40 "$log"
    cp "$log" "$findings/$name.log"
    # libFuzzer names every input it saves in its log.
    if grep -q 'Test unit written to ' "$log"; then
      program="$(cd "$(dirname "$target")" && pwd)/$name"
      sed -n 's/.*Test unit written to //p' "$log" | while IFS= read -r input; do
        echo "$name: finding kept in $input"
        echo "  rerun it with: \"$program\" \"$input\""
      done
    else
      echo "$name: stopped without saving an input"
    fi
    echo "$name: log kept in $findings/$name.log"
  fi
done
exit $status
