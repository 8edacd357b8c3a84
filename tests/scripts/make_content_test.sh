#!/bin/sh
# make CONTENT=DIR names the content directory to CMake as one absolute path, relative or
# absolute, with blanks in it or a trailing slash; make -n shows the configure without running it.
# Usage: make_content_test.sh PATH/TO/Makefile
set -u
makefile=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# $1: CONTENT as given, $2: the directory CMake must be told.
check() {
    out=$(cd "$work" && make -n -f "$makefile" build BUILD="$work/build" CONTENT="$1" 2>&1)
    case $out in
    *"'-DVESK_CONTENT=$2'"*) ;;
    *)
        echo "CONTENT=$1: expected -DVESK_CONTENT=$2 in:"
        echo "$out"
        failures=$((failures + 1))
        ;;
    esac
}

check "my issue" "$work/my issue"
check "$work/my issue/" "$work/my issue"
check "sub/../issue two" "$work/issue two"
check "content" "$work/content"

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
