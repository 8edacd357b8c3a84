#!/bin/sh
# Runs every benchmark program of a bench build, from the build directory.
set -eu
build=$1
found=0
for bench in "$build"/bench/bench_*; do
    [ -x "$bench" ] || continue
    found=1
    echo "== $(basename "$bench")"
    (cd "$build" && "./bench/$(basename "$bench")")
done
[ "$found" -eq 1 ] || echo "no benchmarks built"
