#!/usr/bin/env bash
# Prints what each module costs: every section's size, the code each source
# file contributes (from the module's object files, where the build tree has
# them), the functions it imports, and the total without the resources (the
# panel artwork), which is the part the code and its records take.
set -euo pipefail

OBJDUMP=${OBJDUMP:-i686-w64-mingw32-objdump}
SIZE=${SIZE:-i686-w64-mingw32-size}
MODULES_BUILD=${MODULES_BUILD:-build/modules}

for module in "$@"; do
    echo "$module ($(stat -c %s "$module") bytes on disk)"
    total=0
    while read -r name size; do
        printf '  %-8s %8d\n' "$name" $((16#$size))
        [ "$name" = .rsrc ] || total=$((total + 16#$size))
    done < <("$OBJDUMP" -h "$module" | awk '/^ *[0-9]+ / { print $2, $3 }')
    echo "  total without resources: $total bytes"
    name=$(basename "$module" .gau)
    for object in "$MODULES_BUILD/$name/CMakeFiles/$name.dir"/*.obj "$MODULES_BUILD/$name/CMakeFiles/$name.dir"/__/frame/*.obj; do
        [ -f "$object" ] || continue
        source=$(basename "$object" .obj)
        printf '  code of %-28s %6d\n' "$source" "$("$SIZE" -A "$object" | awk '$1 ~ /^\.text/ { s += $2 } END { print s + 0 }')"
    done
    "$OBJDUMP" -p "$module" | awk '
        /^\tDLL Name: / { dll = $3 }
        dll != "" && /^\t[0-9a-f]+\t/ { print "  imports  " dll "!" $NF }
        /^$/ { dll = "" }'
done
