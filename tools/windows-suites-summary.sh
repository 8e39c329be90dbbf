#!/bin/sh
# The last line of `make test`: how many Windows suites ran in BUILD's last
# ctest run, how many passed, and how long they took from the first one's
# start to the last one's end; with the time of the suites' own runs added
# up, from the Wine guest where it ran them (its tests' times include their
# wait in its queue).
#   windows-suites-summary.sh BUILD
set -eu
build=$1
log=$build/Testing/Temporary/LastTest.log
clock=$build/windows-suites-clock
[ -e "$log" ] || exit 0

counts=$(awk '/^Test time = / { seconds = $4 }
    /^Test (Passed|Failed|Not Run)/ { passed = ($0 == "Test Passed.") }
    /^"windows\..*" end time:/ { ran++; passes += passed; total += seconds }
    END { printf "%d %d %d\n", ran, passes, total }' "$log")
set -- $counts
ran=$1 passed=$2 total=$3
[ "$ran" -gt 0 ] || exit 0
guest_job=$build/windows-guest-job
if [ -d "$guest_job" ]; then
    total=$(cat "$guest_job"/*.seconds 2>/dev/null | awk '{ sum += $1 } END { printf "%d\n", sum }')
fi

minutes() { printf '%d min %d s' $(($1 / 60)) $(($1 % 60)); }
wall=""
if [ -e "$clock" ] && [ "$(wc -l <"$clock")" -eq 2 ]; then
    wall=" in $(minutes $(($(sed -n 2p "$clock") - $(sed -n 1p "$clock")))),"
fi
echo "Windows suites: $ran ran, $passed passed,$wall $(minutes "$total") of suite time"
