#!/bin/sh
# Runs every fuzz target of a fuzz build for the given number of seconds each.
set -eu
build=$1
seconds=$2
here=$(cd "$(dirname "$0")/.." && pwd)
found=0
for target in "$build"/fuzz_*; do
    [ -x "$target" ] || continue
    found=1
    name=$(basename "$target")
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    seeds="$here/fuzz/seeds/$name"
    [ -d "$seeds" ] || seeds=""
    echo "== $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" $seeds
done
[ "$found" -eq 1 ] || echo "no fuzz targets built"
