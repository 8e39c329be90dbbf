#!/bin/sh
# Runs a command with its output kept in a file and printed once it ends.
# Under Wine a child whose parent is killed while Wine starts it stays behind,
# half started, holding what its parent inherited, ctest's output pipe among
# it: ctest would wait for that pipe's end for as long as the child stays.
# The end of the run's Wine server takes such children with it.
#   output_once_ended.sh COMMAND [ARG...]
out=$(mktemp) || exit 1
"$@" >"$out" 2>&1
status=$?
cat "$out"
rm -f "$out"
exit $status
