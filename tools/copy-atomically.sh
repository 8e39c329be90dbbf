#!/bin/sh
# Copies files the way a running program's file must be replaced: each is
# written beside its target under a name of its own, then renamed over it.
# A target that runs (gaugehost serving while the developer rebuilds, a
# launcher script that the shell still reads) keeps its old file to the end,
# where cp would fail with "Text file busy" or change it under the reader.
#
#   copy-atomically.sh SOURCE TARGET
#   copy-atomically.sh SOURCE... DIRECTORY
set -eu

if [ $# -lt 2 ]; then
    echo "usage: copy-atomically.sh SOURCE TARGET | SOURCE... DIRECTORY" >&2
    exit 2
fi

for last; do :; done
if [ $# -gt 2 ] && [ ! -d "$last" ]; then
    echo "copy-atomically: $last is not a directory" >&2
    exit 1
fi

partial=
trap 'if [ -n "$partial" ]; then rm -f "$partial"; fi' EXIT
trap 'exit 1' HUP INT TERM

# copy SOURCE TARGET
copy() {
    partial="$(dirname "$2")/.$(basename "$2").partial.$$"
    # A new file, so that it takes the source's mode as cp gives it.
    rm -f "$partial"
    cp "$1" "$partial"
    mv -f "$partial" "$2"
    partial=
}

count=$#
for source; do
    count=$((count - 1))
    [ "$count" -eq 0 ] && break
    if [ -d "$last" ]; then
        copy "$source" "$last/$(basename "$source")"
    else
        copy "$source" "$last"
    fi
done
