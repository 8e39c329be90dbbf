#!/bin/sh
# Installs the Debian packages the build needs, so that `make` works on a
# fresh machine. Without root it prints the exact command and stops.
set -eu

packages="cmake make g++ g++-multilib g++-mingw-w64-i686 binutils-mingw-w64-i686
qemu-user googletest libstb-dev fonts-liberation zip"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "missing Debian packages; run as root:" >&2
    echo "  apt-get update && apt-get install -y$missing" >&2
    exit 1
fi
echo "installing:$missing"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
