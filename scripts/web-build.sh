#!/bin/sh
# Builds the browser edition with Emscripten into SITE (default build-web):
# index.html, page.js, vesk1.js, vesk1.wasm and issue/ (VESK1.DAT, VESK.001..003).
# The fonts, screens and issue files come from the native build BUILD
# (default build), whose target web_inputs is brought up to date first.
#
# Usage: scripts/web-build.sh [BUILD [SITE]]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
site=${2:-$here/build-web}
jobs=${JOBS:-6}
command -v emcmake >/dev/null || { echo "web-build: emcmake not found: the Debian package emscripten" >&2; exit 1; }
# Debian's emcc finds its JavaScript modules (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

[ -f "$build/CMakeCache.txt" ] || cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs" --target web_inputs
mkdir -p "$site"
build=$(cd "$build" && pwd)
site=$(cd "$site" && pwd)
emcmake cmake -S "$here/programs/web" -B "$site/.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DVESK_NATIVE_BUILD="$build" -DVESK_SITE_DIR="$site" >/dev/null
cmake --build "$site/.cmake" -j "$jobs"
