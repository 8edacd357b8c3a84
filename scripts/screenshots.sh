#!/bin/sh
# Makes docs/screenshots/*.png from the real program: VESK1 runs on the
# headless stand-in PC driven by key scripts (vesk-snap), and each screen it
# shows is drawn as the VGA draws it (cells2png).
#
# Usage: scripts/screenshots.sh [BUILD_DIR]     (default: build)
# The article shot needs the data file: BUILD_DIR/issue/VESK1.DAT.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
cmake --build "$build" -j 8 --target vesk-snap cells2png
snap="$build/tools/screenshot/vesk-snap"
cells2png="$build/tools/screenshot/cells2png"
out="$here/docs/screenshots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

data="$build/issue/VESK1.DAT"
set --
[ -f "$data" ] && set -- --file "$data"

# The main screen with the menu bar; the Articles menu open.
"$snap" "$@" "{snap $work/main.bin}{right}{right}{right}{enter}{snap $work/section-menu.bin}"
# The three ad screens, items 1-3 of the Ads menu; a key goes back to the main screen.
"$snap" "$@" "{right}{right}{right}{right}{enter}{enter}{snap $work/ad1.bin}x{enter}{down}{enter}{snap $work/ad2.bin}x{enter}{down}{down}{enter}{snap $work/ad3.bin}"
# The first article of About Vesk in the viewer.
if [ -f "$data" ]; then
    "$snap" "$@" "{enter}{enter}{snap $work/article.bin}"
else
    echo "screenshots: no $data, so no article shot" >&2
fi

for bin in "$work"/*.bin; do
    name=$(basename "$bin" .bin)
    "$cells2png" -o "$out/$name.png" "$bin"
    echo "docs/screenshots/$name.png"
done

# The browser edition in Chromium, where it has been built (make web).
if [ -f "$here/build-web/index.html" ] && command -v chromium >/dev/null 2>&1; then
    node "$here/scripts/web-screenshot.mjs" "$here/build-web" "$out/web.png"
fi
