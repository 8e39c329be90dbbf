#!/bin/sh
# Installs the Debian packages the build needs, so that `make` works on a
# fresh machine. Without root it prints the exact commands and stops.
set -eu

packages="cmake make g++ g++-multilib g++-mingw-w64-i686 g++-mingw-w64-i686-posix binutils-mingw-w64-i686
qemu-user googletest libstb-dev fonts-liberation zip libcli11-dev nlohmann-json3-dev"
# Wine runs the Windows build of the bench, where 32-bit programs run natively.
wine_packages="wine wine32:i386"

missing_from() {
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
            printf ' %s' "$package"
        fi
    done
}

# Wine cannot start under qemu-i386; only a kernel that runs 32-bit programs
# itself can host it.
runs_32bit_natively() {
    probe=$(mktemp -d)
    printf 'int main(void) { return 0; }\n' >"$probe/probe.c"
    status=0
    gcc -m32 -o "$probe/probe" "$probe/probe.c" 2>/dev/null && "$probe/probe" 2>/dev/null || status=1
    rm -rf "$probe"
    return $status
}

install() {
    [ -z "$1" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing Debian packages; run as root:" >&2
        [ -n "${2:-}" ] && echo "  $2" >&2
        echo "  apt-get update && apt-get install -y$1" >&2
        exit 1
    fi
    echo "installing:$1"
    [ -n "${2:-}" ] && $2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $1 >/dev/null
}

install "$(missing_from $packages)"

missing_wine=$(missing_from $wine_packages)
if [ -n "$missing_wine" ] && runs_32bit_natively; then
    add_architecture=""
    dpkg --print-foreign-architectures | grep -qx i386 || add_architecture="dpkg --add-architecture i386"
    install "$missing_wine" "$add_architecture"
fi
exit 0
