#!/bin/sh
# Installs the Debian packages of the named lists in scripts/debian-packages
# (run, package, test, web, browser; run when none is named) that are missing:
# as root with apt-get, bringing the package lists up to date first when they
# do not know a package; as another user it prints the one apt-get line to run.
# Without dpkg-query (not Debian) it names the packages and lets the build go
# on. With the browser list, it then installs the browser tests' npm packages
# from their lock file, so that no test downloads anything.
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

# The browser tests' npm packages, installed again whenever the lock file is
# not the one they were installed from.
npm_packages() {
    case " ${*:-run} " in *" browser "*) ;; *) return 0 ;; esac
    web_tests=$here/../tests/web
    cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-from-lock" && return 0
    echo "Installing the browser tests' npm packages (tests/web/package-lock.json)"
    (cd "$web_tests" && npm ci --no-audit --no-fund --silent)
    cp "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-from-lock"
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
    if command -v npm >/dev/null 2>&1; then npm_packages "$@"; fi
    exit 0
fi

# Installed, or provided by an installed package (NodeSource's nodejs provides npm).
installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed' && return 0
    dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null | grep '^install ok installed|' |
        cut -d'|' -f2 | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$1"
}

missing=""
for pkg in $wanted; do
    installed "$pkg" || missing="$missing $pkg"
done
if [ -z "$missing" ]; then
    npm_packages "$@"
    exit 0
fi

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
npm_packages "$@"
