#!/bin/sh
# Runs every fuzz target of a fuzz build for the given number of seconds each.
# Prints one line per target; the full log stays in the build directory, and
# its end is shown when a target fails.
set -eu
build=$1
seconds=$2
here=$(cd "$(dirname "$0")/.." && pwd)
found=0
failed=0
for target in "$build"/fuzz_*; do
    [ -x "$target" ] || continue
    found=1
    name=$(basename "$target")
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    seeds="$here/fuzz/seeds/$name"
    [ -d "$seeds" ] || seeds=""
    log="$build/$name.log"
    if "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/$name-" \
        "$corpus" $seeds >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
        inputs=$(ls "$corpus" | wc -l)
        echo "== $name: $runs runs in ${seconds}s ($rate/s), no failure; corpus $inputs inputs; log $log"
    else
        echo "== $name FAILED; the end of $log:"
        tail -n 40 "$log"
        failed=1
    fi
done
[ "$found" -eq 1 ] || echo "no fuzz targets built"
exit "$failed"
