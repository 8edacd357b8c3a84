#!/bin/sh
# scripts/deps.sh against stand-ins for dpkg-query, apt-cache, apt-get and id,
# with a package list of its own: what it installs, when it updates the
# package lists first, and what it says without root or without dpkg-query.
# Usage: deps_test.sh PATH/TO/deps.sh
set -u
deps=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

cat >"$work/debian-packages" <<'LIST'
# Comments and blank lines are skipped.
[run]
# Build
alpha beta

[package]
gamma
[test]
delta
LIST
cp "$deps" "$work/deps.sh"

# A directory of commands: the real tools deps.sh uses, and the stand-ins.
# $1: "dpkg" to have dpkg-query.
make_bin() {
    bin="$work/bin"
    rm -rf "$bin" && mkdir "$bin"
    for tool in awk dirname grep sh cat touch; do ln -s "$(command -v $tool)" "$bin/$tool"; done
    cat >"$bin/id" <<'S'
#!/bin/sh
echo "$FAKE_UID"
S
    cat >"$bin/apt-cache" <<'S'
#!/bin/sh
[ -f "$STATE/updated" ] && exit 0
case " $FAKE_KNOWN " in *" $2 "*) exit 0 ;; esac
exit 100
S
    cat >"$bin/apt-get" <<'S'
#!/bin/sh
shift 2  # -o DPkg::Lock::Timeout=...
echo "apt-get $*" >>"$STATE/log"
[ "$1" = update ] && touch "$STATE/updated"
[ "$1" = install ] && [ -n "${FAKE_STALE:-}" ] && [ ! -f "$STATE/updated" ] && exit 100
exit 0
S
    if [ "$1" = dpkg ]; then
        cat >"$bin/dpkg-query" <<'S'
#!/bin/sh
for pkg; do :; done
case " $FAKE_INSTALLED " in *" $pkg "*) printf 'install ok installed' ;; *) exit 1 ;; esac
S
    fi
    chmod +x "$bin"/*
}

# check NAME EXPECTED_STATUS EXPECTED_LOG EXPECTED_STDERR_PART [ARGS...]
# Environment for the run: FAKE_UID FAKE_INSTALLED FAKE_KNOWN FAKE_STALE.
check() {
    name=$1 want_status=$2 want_log=$3 want_err=$4
    shift 4
    STATE="$work/state" && rm -rf "$STATE" && mkdir "$STATE" && : >"$STATE/log"
    env -i PATH="$work/bin" STATE="$STATE" FAKE_UID="$FAKE_UID" FAKE_INSTALLED="${FAKE_INSTALLED:-}" \
        FAKE_KNOWN="${FAKE_KNOWN:-}" FAKE_STALE="${FAKE_STALE:-}" sh "$work/deps.sh" "$@" \
        >"$STATE/out" 2>"$STATE/err"
    status=$?
    log=$(cat "$STATE/log")
    if [ "$status" != "$want_status" ] || [ "$log" != "$want_log" ] ||
        { [ -n "$want_err" ] && ! grep -qF -- "$want_err" "$STATE/err"; }; then
        echo "FAIL $name: status $status (wanted $want_status)"
        echo "  apt-get calls: $log"
        echo "  wanted:        $want_log"
        echo "  stderr: $(cat "$STATE/err")"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

install_line="apt-get install -y --no-install-recommends"
make_bin dpkg
FAKE_UID=0 FAKE_INSTALLED="alpha beta gamma delta" check all_there 0 "" "" run package test
FAKE_UID=0 FAKE_INSTALLED="alpha" FAKE_KNOWN="beta" check known_to_the_lists 0 "$install_line beta" "" run
FAKE_UID=0 FAKE_INSTALLED="alpha" FAKE_KNOWN="" check fresh_machine 0 "apt-get update
$install_line beta" "" run
FAKE_UID=0 FAKE_INSTALLED="alpha" FAKE_KNOWN="beta" FAKE_STALE=1 check stale_lists 0 "$install_line beta
apt-get update
$install_line beta" "" run
FAKE_UID=0 FAKE_INSTALLED="" FAKE_KNOWN="alpha beta gamma delta" check lists_chosen 0 \
    "$install_line alpha beta delta" "" run test
FAKE_UID=0 FAKE_INSTALLED="" FAKE_KNOWN="alpha beta" check run_by_default 0 "$install_line alpha beta" ""
FAKE_UID=1000 FAKE_INSTALLED="alpha" check not_root 1 "" "sudo apt-get install -y beta" run
FAKE_UID=0 check unknown_list 2 "" "has no list [web]" run web
make_bin none
FAKE_UID=0 check no_dpkg_query 0 "" "alpha beta gamma" run package

[ "$failures" -eq 0 ]
