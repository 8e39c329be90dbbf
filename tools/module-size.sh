#!/usr/bin/env bash
# Prints what each module costs: every section's size, the functions it
# imports, and the total without the resources (the panel artwork), which is
# the part the code and its records take.
set -euo pipefail

OBJDUMP=${OBJDUMP:-i686-w64-mingw32-objdump}

for module in "$@"; do
    echo "$module ($(stat -c %s "$module") bytes on disk)"
    total=0
    while read -r name size; do
        printf '  %-8s %8d\n' "$name" $((16#$size))
        [ "$name" = .rsrc ] || total=$((total + 16#$size))
    done < <("$OBJDUMP" -h "$module" | awk '/^ *[0-9]+ / { print $2, $3 }')
    echo "  total without resources: $total bytes"
    "$OBJDUMP" -p "$module" | awk '
        /^\tDLL Name: / { dll = $3 }
        dll != "" && /^\t[0-9a-f]+\t/ { print "  imports  " dll "!" $NF }
        /^$/ { dll = "" }'
done
