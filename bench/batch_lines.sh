#!/bin/sh
# Feeds 10 million values through the real quorvan-cli batch mode and prints
# lines per second, for the three mixes of bench/BatchBench.cpp: metre to foot
# (1 to 18 significant digits, exponents -30 to 30), a power -1 unit
# (L/100 km to US mpg) and far-out values near 1E4000.
#
#   bench/batch_lines.sh BUILD/bin/quorvan-cli [LINES]
set -eu
cli=${1:?usage: batch_lines.sh PATH/TO/quorvan-cli [LINES]}
lines=${2:-10000000}
data=$(cd "$(dirname "$0")/../dist/QuorvanData" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

column() {  # LO HI: one value a line
    awk -v n="$lines" -v lo="$1" -v hi="$2" 'BEGIN {
        srand(12345)
        for (i = 0; i < n; i++) {
            d = 1 + int(rand() * 18); s = (rand() < 0.5) ? "-" : ""
            m = 1 + int(rand() * 9); if (d > 1) m = m "."
            for (k = 1; k < d; k++) m = m int(rand() * 10)
            print s m "E" (lo + int(rand() * (hi - lo + 1)))
        }
    }'
}

run() {  # NAME FILE FROM TO
    start=$(date +%s.%N)
    "$cli" --data "$data" --locale C convert - "$3" "$4" < "$2" > "$tmp/out" 2> "$tmp/err" || true
    end=$(date +%s.%N)
    awk -v n="$lines" -v s="$start" -v e="$end" -v name="$1" \
        'BEGIN { printf "%-16s %d lines in %.2f s: %.0f lines/s\n", name, n, e - s, n / (e - s) }'
    [ "$(wc -l < "$tmp/out")" -eq "$lines" ] || echo "  (output has $(wc -l < "$tmp/out") lines)"
    [ -s "$tmp/err" ] && echo "  ($(wc -l < "$tmp/err") lines did not convert)" || true
}

column -30 30 > "$tmp/normal"
column 3990 4010 > "$tmp/far"
run "metre to foot" "$tmp/normal" "Metre (m)" "Foot (ft)"
run "power -1" "$tmp/normal" "L/100 km" "Miles per gallon (US mpg)"
run "far out" "$tmp/far" "Metre (m)" "Foot (ft)"
