#!/bin/sh
# make preview: builds the issue of CONTENT_DIR, serves the browser edition at PORT and runs VESK1 in
# this terminal; every change under CONTENT_DIR builds it again, loads the page again at the item
# that changed (#/articles/N, #/ads/N, #/pictures/N) and starts VESK1 again. inotifywait
# (inotify-tools) tells of a change; without it the directory is looked at every second.
#
# Usage: scripts/preview.sh BUILD WEB PORT CONTENT_DIR
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=$1 web=$2 port=$3 content=$4
jobs=${JOBS:-4}
state=$build/preview
mkdir -p "$state"
log=$state/build.log events=$web/.preview

# Builds the issue and, where Emscripten is, the page; the output goes to the log.
build_issue() {
    {
        cmake --build "$build" -j "$jobs" --target issue &&
            if command -v emcmake >/dev/null; then JOBS=$jobs "$here/scripts/web-build.sh" "$build" "$web"; fi
    } >"$log" 2>&1
}

# The page's address of a changed file: its article, ad screen or picture; nothing for the rest.
address_of() {
    case $1 in
    */articles/*.txt)
        name=$(basename "$1")
        number=$("$build/tools/issue/vesk-issue" --list "$content" 2>/dev/null |
            awk -v file="($name)" '$2 == "article" && $NF == file { print $3 }')
        [ -n "$number" ] && echo "#/articles/$number" ;;
    */art/ANSI_AD[0-9].*) n=${1##*/ANSI_AD}; echo "#/ads/${n%%.*}" ;;
    */pictures/VESK.00[23].*) n=${1##*/VESK.00}; echo "#/pictures/${n%%.*}" ;;
    esac
}

# Waits for a change under the content directory and the writes that come with it (an editor's save
# may be several: a temporary file, a rename); prints the files that changed, one a line.
wait_for_change() {
    if [ -n "$monitor" ]; then
        taken=$(cat "$state/taken")
        while [ "$(wc -l <"$state/changes")" -le "$taken" ]; do sleep 0.2; done
        # Until the writes stop for half a second.
        now=$(wc -l <"$state/changes")
        while sleep 0.5 && [ "$(wc -l <"$state/changes")" != "$now" ]; do now=$(wc -l <"$state/changes"); done
        tail -n "+$((taken + 1))" "$state/changes" | head -n "$((now - taken))"
        echo "$now" >"$state/taken"
        return
    fi
    before=$(find "$content" -type f -exec stat -c '%n %Y %s' {} + | sort)
    while :; do
        sleep 1
        now=$(find "$content" -type f -exec stat -c '%n %Y %s' {} + | sort)
        if [ "$now" != "$before" ]; then
            printf '%s\n%s\n' "$before" "$now" | sort | uniq -u | cut -d' ' -f1 | uniq
            return
        fi
    done
}

# The page's address for the first of the changed files that has one.
address_of_changes() {
    for file in $1; do
        [ -f "$file" ] || continue
        address=$(address_of "$file")
        if [ -n "$address" ]; then
            echo "$address"
            return
        fi
    done
}

echo "Building the issue of $content ..."
build_issue || { cat "$log"; echo "preview: the first build failed; fix the content and run make preview again" >&2; exit 1; }
[ -f "$events" ] || : >"$events"
server=
if [ -f "$web/index.html" ] && command -v node >/dev/null; then
    node "$here/scripts/preview-server.mjs" "$web" "$port" "$events" &
    server=$!
fi
vesk=
rm -f "$state/restart" "$state/failed"
# One watch for the whole run, so that no write between two changes is missed.
monitor=
if command -v inotifywait >/dev/null; then
    : >"$state/changes"
    echo 0 >"$state/taken"
    inotifywait -m -q -r -e close_write,create,delete,moved_to --format '%w%f' "$content" >>"$state/changes" 2>/dev/null &
    monitor=$!
fi

# The watcher: a build on every change; the page told, VESK1 ended to start again.
(
    while :; do
        changed=$(wait_for_change | sort -u)
        [ -n "$changed" ] || continue
        if build_issue; then
            rm -f "$state/failed"
            address_of_changes "$changed" >"$events.new"
            mv "$events.new" "$events"
            echo "$changed" | head -n 1 >"$state/restart"
        else
            echo "$changed" | head -n 1 >"$state/failed"
            echo "$changed" | head -n 1 >"$state/restart"
        fi
        [ -f "$state/vesk.pid" ] && kill "$(cat "$state/vesk.pid")" 2>/dev/null
    done
) &
watcher=$!
trap 'kill $watcher $server $monitor 2>/dev/null; rm -f "$state/vesk.pid"' EXIT INT TERM

exec 3<&0
if [ ! -t 0 ] || [ ! -t 1 ]; then
    echo "preview: no terminal for VESK1; the page alone (Ctrl-C ends)"
    wait $watcher
    exit 0
fi
while :; do
    rm -f "$state/restart"
    if [ -f "$state/failed" ]; then
        cat "$log"
        echo "preview: the build after the change to $(cat "$state/failed") failed; waiting for the next change"
        while [ ! -f "$state/restart" ]; do sleep 0.5; done
        continue
    fi
    # Without job control a command run with & reads /dev/null: it is given the terminal (fd 3).
    "$build/issue/VESK1" 0<&3 3<&- &
    vesk=$!
    echo $vesk >"$state/vesk.pid"
    # VESK1 in the foreground process group: the terminal's keys reach it.
    wait $vesk
    rm -f "$state/vesk.pid"
    [ -f "$state/restart" ] || break
    echo "$(cat "$state/restart") changed: the issue built again"
done
