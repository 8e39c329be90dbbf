#!/bin/sh
# The Windows zip's README.txt writes out the commands a panel builder types:
# each of run, check and serve there names every option the program's own
# usage of it has (but --no-wine, which only the Linux build acts on).
# Usage: readme_usage_test.sh README GAUGEHOST [RUNNER]
set -eu
readme="$1"
shift
fail=0
for command in run check serve; do
    usage=$("$@" "$command" --help | grep '^usage:')
    # The README's lines of the command: each that starts it, and the lines that go on from it.
    start="  gaugehost.exe $command "
    [ "$command" = run ] && start="  gaugehost.exe [run] "
    written=$(tr -d '\r' <"$readme" | awk -v start="$start" '
        index($0, start) == 1 { on = 1; print; next }
        on && /^      / { print; next }
        { on = 0 }')
    [ -n "$written" ] || { echo "the README writes out no '$command' command" >&2; fail=1; continue; }
    for option in $(printf '%s\n' "$usage" | grep -o -- '--[a-z-]*' | grep -v -x -- '--no-wine' | sort -u); do
        printf '%s\n' "$written" | grep -q -- "$option\\b" ||
            { echo "the README's '$command' lacks $option (the usage: $usage)" >&2; fail=1; }
    done
done
exit $fail
