#!/bin/sh
# Builds the browser edition with Emscripten and makes its site in SITE
# (default build-web): index.html, sw.js and content-hashed files (the module,
# the page's script, the issue's files, icons, manifest), each with a .gz and a
# .br beside it. SITE holds only what is published: the Emscripten build tree
# is BUILD/web. The fonts, screens and issue files come from the native build
# BUILD (default build), whose target web_inputs is brought up to date first.
#
# Usage: scripts/web-build.sh [BUILD [SITE]]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
site=${2:-$here/build-web}
jobs=${JOBS:-6}
for tool in emcmake brotli node; do
    command -v $tool >/dev/null || { echo "web-build: $tool not found (scripts/debian-packages, [web])" >&2; exit 1; }
done
# Debian's emcc finds its JavaScript modules (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# As quiet as the native build: a build's progress only on a terminal (where
# Ninja keeps it to one line), and everything a step said when it fails.
quietly() {
    if [ -t 1 ]; then
        "$@"
    else
        log=$("$@" 2>&1) || { status=$?; printf '%s\n' "$log" >&2; return $status; }
    fi
}
[ -f "$build/CMakeCache.txt" ] || quietly cmake -S "$here" -B "$build" --log-level=WARNING -DCMAKE_BUILD_TYPE=RelWithDebInfo
quietly cmake --build "$build" -j "$jobs" --target web_inputs
build=$(cd "$build" && pwd)
tree=$build/web
if [ ! -f "$tree/CMakeCache.txt" ]; then
    generator=
    command -v ninja >/dev/null && generator="-G Ninja"
    log=$(emcmake cmake -S "$here/programs/web" -B "$tree" $generator --log-level=WARNING \
        -DCMAKE_BUILD_TYPE=MinSizeRel -DVESK_NATIVE_BUILD="$build" -DVESK_SITE_DIR="$tree/stage" 2>&1) ||
        { status=$?; printf '%s\n' "$log" >&2; rm -rf "$tree"; exit $status; }
fi
quietly cmake --build "$tree" -j "$jobs"
node "$here/scripts/web-site.mjs" "$tree/stage" "$site" "$build/web_inputs/issue.txt"
