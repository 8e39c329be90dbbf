#!/bin/sh
# `make install` as a user runs it, staged under a temporary DESTDIR: the
# installed gaugehost runs from any folder (a panel drawn, its version
# said), its manual page reads, and `make uninstall` takes back exactly what
# it put there.
# Usage: install_test.sh SOURCE_DIR PANEL_FOLDER MODULES_DIR (absolute paths)
set -eu
source_dir=$1
panel=$2
modules=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() {
    echo "install test: $*" >&2
    exit 1
}

make --no-print-directory -C "$source_dir" install-built PREFIX=/opt/gauges DESTDIR="$stage" >/dev/null
prefix="$stage/opt/gauges"
(cd "$stage" && find . -type f | sort) >"$stage/../gaugehost-installed.$$"
installed=$(cat "$stage/../gaugehost-installed.$$")
rm -f "$stage/../gaugehost-installed.$$"
expected="./opt/gauges/bin/gaugehost
./opt/gauges/lib/gaugehost/gaugehost-i386
./opt/gauges/lib/gaugehost/gaugehost.exe
./opt/gauges/share/man/man1/gaugehost.1"
[ "$installed" = "$expected" ] || fail "installed:
$installed
expected:
$expected"

# From elsewhere, through PATH, as a user's shell finds it.
cd /
version=$(PATH="$prefix/bin:$PATH" gaugehost --version) || fail "gaugehost --version failed"
case $version in "gaugehost "*" (commit "*) ;; *) fail "--version said: $version" ;; esac
state=$(PATH="$prefix/bin:$PATH" gaugehost panel "$panel" --gauges "$modules" --state 2>/dev/null) ||
    fail "gaugehost panel failed"
case $state in *"gauge02: torvik!tavo_torvik at 20,200, 331 x 70"*) ;; *) fail "panel --state said: $state" ;; esac

page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/gaugehost.1" 2>/dev/null) || fail "the manual page does not read"
for words in "SYNOPSIS" "gaugehost serve FILE.gau|PANEL.CFG|FOLDER" "--variant" "GAUGEHOST_BROWSER" \
    "gaugehost panel"; do
    case $page in *"$words"*) ;; *) fail "the manual page does not say: $words" ;; esac
done

make --no-print-directory -C "$source_dir" uninstall PREFIX=/opt/gauges DESTDIR="$stage" >/dev/null
left=$(cd "$stage" && find . -type f)
[ -z "$left" ] || fail "uninstall left: $left"
[ ! -e "$prefix/lib/gaugehost" ] || fail "uninstall left lib/gaugehost/"
