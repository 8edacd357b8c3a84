#!/bin/sh
# Removes what make install put there, as it recorded in RECORD (default
# build/installed): every file of RECORD/files (CMake's install manifests),
# then each directory of RECORD/directories that it made and that is empty
# now, deepest first; then the record itself.
#
# Usage: scripts/uninstall.sh [RECORD]
set -eu
record=${1:-build/installed}
if [ ! -f "$record/files" ]; then
    echo "uninstall: nothing to remove: $record/files does not exist (make install records there)"
    exit 0
fi
while IFS= read -r file; do
    [ -n "$file" ] || continue
    if [ -L "$file" ] || [ -e "$file" ]; then
        echo "-- Removing: $file"
        rm -f -- "$file"
    fi
done < "$record/files"
if [ -f "$record/directories" ]; then
    # Deepest first, so that a parent is empty once its children are gone.
    sort -u "$record/directories" | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2- |
        while IFS= read -r dir; do
            if [ -d "$dir" ] && rmdir -- "$dir" 2>/dev/null; then echo "-- Removing: $dir/"; fi
        done
fi
rm -f -- "$record/files" "$record/directories"
rmdir -- "$record" 2>/dev/null || true
