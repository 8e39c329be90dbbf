#!/usr/bin/env bash
# Builds the modules twice, from two clean clones of HEAD at paths of different
# lengths, and fails unless every .gau is byte-identical: no time stamp, build
# path or other accident of the build machine may reach a module.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
modules="selvane/selvane.gau torvik/torvik.gau"
jobs=$(nproc)
# Compiled afresh both times: a compiler cache would hand the second build
# the first one's objects.
export CCACHE_DISABLE=1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

build() {
    local source=$1
    git clone --quiet --no-hardlinks "$root" "$source"
    cmake -S "$source" -B "$source/build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$source/build" -j "$jobs" >/dev/null
}

first=$scratch/a/gauges
second=$scratch/another/much/longer/path/gauges
build "$first"
# A different time zone and umask, so that neither can leak in unnoticed.
(umask 077 && TZ=Pacific/Kiritimati build "$second")

status=0
for module in $modules; do
    if cmp "$first/build/$module" "$second/build/$module"; then
        echo "identical: $(basename "$module") ($(sha256sum <"$first/build/$module" | cut -c1-16))"
    else
        status=1
    fi
done
[ $status -eq 0 ] && echo "reproducible: two clean builds of $(git -C "$root" rev-parse --short HEAD) agree"
exit $status
