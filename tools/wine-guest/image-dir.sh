#!/bin/sh
# Prints the Wine guest image's folder: one per recipe, outside any clone, so
# that every clone on the machine shares it and a changed recipe builds anew.
set -eu
here=$(dirname "$0")
recipe=$(cat "$here/build-image.sh" "$here/init" | sha256sum | cut -c1-16)
echo "${WINE_GUEST_CACHE:-/var/cache/gauge-wine-guest}/$recipe"
