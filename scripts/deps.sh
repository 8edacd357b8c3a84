#!/bin/sh
# Installs the Debian packages of the named lists in scripts/debian-packages
# (run, package, test; run when none is named) that are missing: as root with
# apt-get, bringing the package lists up to date first when they do not know
# a package; as another user it prints the one apt-get line to run. Without
# dpkg-query (not Debian) it names the packages and lets the build go on.
set -eu
here=$(dirname "$0")
list_file="$here/debian-packages"

# The packages of list $1, one a line.
packages_of() {
    awk -v list="[$1]" '
        /^[[:space:]]*(#|$)/ { next }
        /^\[/ { current = $1; next }
        current == list { for (i = 1; i <= NF; i++) print $i }' "$list_file"
}

wanted=""
for list in ${*:-run}; do
    packages=$(packages_of "$list")
    if [ -z "$packages" ]; then
        echo "deps: $list_file has no list [$list]" >&2
        exit 2
    fi
    wanted="$wanted $packages"
done
wanted=$(echo $wanted)

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "deps: no dpkg-query, so the packages cannot be checked here. The build needs these" >&2
    echo "Debian packages (or this system's own of the same libraries and tools):" >&2
    echo "  $wanted" >&2
    exit 0
fi

missing=""
for pkg in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed'; then
        missing="$missing $pkg"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Run:" >&2
    echo "  sudo apt-get install -y$missing" >&2
    exit 1
fi

# Other installs may hold the lock: wait for it rather than fail.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }
updated=no
update() {
    echo "Updating the package lists"
    apt_get update
    updated=yes
}
for pkg in $missing; do
    if ! apt-cache show "$pkg" >/dev/null 2>&1; then
        update
        break
    fi
done
echo "Installing:$missing"
if ! apt_get install -y --no-install-recommends $missing; then
    # Lists that know a package but not its current version: update them once and try again.
    [ "$updated" = yes ] && exit 1
    update
    apt_get install -y --no-install-recommends $missing
fi
