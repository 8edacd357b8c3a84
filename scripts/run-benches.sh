#!/bin/sh
# Runs every benchmark program of a bench build, from the build directory,
# and the page's budgets when a built site is given; then prints the one
# table of figures they have all reported.
# Usage: run-benches.sh BENCH_BUILD [SITE]
set -eu
build=$1
site=${2:-}
table="$(cd "$build" && pwd)/bench-table.tsv"
: > "$table"
export VESK_BENCH_TABLE="$table"
found=0
status=0
for bench in "$build"/bench/bench_*; do
    [ -x "$bench" ] || continue
    found=1
    echo "== $(basename "$bench")"
    (cd "$build" && "./bench/$(basename "$bench")") || status=1
    echo
done
[ "$found" -eq 1 ] || { echo "no benchmarks built"; exit 0; }
if [ -n "$site" ]; then
    echo "== web_page"
    node "$(dirname "$0")/../bench/web_page.mjs" "$site" || status=1
    echo
fi
echo "== the figures"
awk -F '\t' '
    BEGIN { n = 0; split("figure\tpeer\tgoal\tnow\tverdict", head, "\t"); for (c = 1; c <= 5; c++) { cell[0, c] = head[c]; w[c] = length(head[c]) } }
    { n++; for (c = 1; c <= 5; c++) { cell[n, c] = $c; if (length($c) > w[c]) w[c] = length($c) } }
    END {
        for (r = 0; r <= n; r++) {
            line = ""
            for (c = 1; c <= 5; c++) line = line sprintf(c < 5 ? "%-" w[c] "s | " : "%s", cell[r, c])
            print line
            if (r == 0) { rule = ""; for (c = 1; c <= 5; c++) rule = rule sprintf(c < 5 ? "%s-+-" : "%s", sprintf("%" w[c] "s", "")); gsub(/ /, "-", rule); print rule }
        }
    }' "$table"
exit $status
