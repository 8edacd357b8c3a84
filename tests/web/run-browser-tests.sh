#!/bin/sh
# The browser tests (browser.test.mjs) and the site's (site.test.mjs) on the
# page that make web built, served by make serve's server and by nginx.
# Usage: run-browser-tests.sh BUILD SITE. Exit status 77 (skipped) where
# Chromium or Emscripten is missing; Playwright comes from the deps step
# (scripts/deps.sh browser, which make test runs).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$1
site=$2
if ! command -v chromium >/dev/null 2>&1 && ! command -v chromium-browser >/dev/null 2>&1; then
    echo "browser tests skipped: no chromium on PATH (the Debian package chromium)"
    exit 77
fi
if ! command -v emcc >/dev/null 2>&1; then
    echo "browser tests skipped: no emcc on PATH (the Debian package emscripten)"
    exit 77
fi
if [ ! -f "$site/index.html" ]; then
    echo "browser tests: no $site/index.html: build the page first (make web)" >&2
    exit 1
fi
# Playwright as the deps script installed it from the lock file; the browser is
# Debian's: nothing is downloaded here.
if [ ! -f "$here/node_modules/playwright-core/package.json" ]; then
    echo "browser tests: playwright-core is not installed: run scripts/deps.sh browser (make test does)" >&2
    exit 1
fi
cd "$here"
VESK_BUILD=$build VESK_SITE=$site exec node --test site.test.mjs browser.test.mjs
