#!/bin/sh
# Installs the Debian packages the build needs, so that `make` works on a
# fresh machine. Without root it prints the exact commands and stops.
set -eu

packages="cmake make g++ g++-multilib g++-mingw-w64-i686 g++-mingw-w64-i686-posix binutils-mingw-w64-i686
qemu-user googletest libstb-dev fonts-liberation zip libcli11-dev nlohmann-json3-dev
libunicorn-dev libcapstone-dev pkg-config dpkg-dev chromium ccache help2man man-db"
# Wine runs the Windows build of the bench, where 32-bit programs run natively.
wine_packages="wine wine32:i386"

. "$(dirname "$0")/debian-packages.sh"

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

install "$(missing_from $packages)"

# cpp-httplib as its single header, for gaugehost serve: Debian's
# libcpp-httplib-dev splits it into declarations and an x86_64 library, which
# neither the i386 bench nor gaugehost.exe can link. The source package keeps
# the whole header; it comes from Debian's deb-src archive into build/cache/,
# with Debian's patches (security fixes) applied.
httplib=build/cache/cpp-httplib/httplib.h
if [ ! -s "$httplib" ]; then
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/; then
        if [ "$(id -u)" -ne 0 ]; then
            echo "gaugehost needs Debian's cpp-httplib source package; run as root:" >&2
            echo "  sed 's/^Types: deb\$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources" \
                ">/etc/apt/sources.list.d/debian-src.sources && apt-get update" >&2
            exit 1
        fi
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            >/etc/apt/sources.list.d/debian-src.sources
        apt-get update -qq
    fi
    mkdir -p "$(dirname "$httplib")"
    (cd "$(dirname "$httplib")" && rm -rf source && apt-get source -qq --download-only cpp-httplib >/dev/null &&
        dpkg-source -x cpp-httplib_*.dsc source >/dev/null 2>&1 && cp source/httplib.h httplib.h && rm -rf source)
fi

# The workbench's browser test drives Debian's chromium with playwright-core
# from npm; 1.55 still runs on Debian 12's Node 18.
command -v npm >/dev/null || install " npm"
playwright=build/cache/node/node_modules/playwright-core
if [ ! -d "$playwright" ]; then
    mkdir -p build/cache/node
    npm install --prefix build/cache/node --no-audit --no-fund --silent playwright-core@1.55.1
fi

if runs_32bit_natively; then
    missing_wine=$(missing_from $wine_packages)
    if [ -n "$missing_wine" ]; then
        add_architecture=""
        dpkg --print-foreign-architectures | grep -qx i386 || add_architecture="dpkg --add-architecture i386"
        install "$missing_wine" "$add_architecture"
    fi
else
    # Elsewhere Wine runs in an i386 guest under qemu-system-i386, whose
    # image is built here once per machine; its builder installs what it and
    # the guest need.
    "$(dirname "$0")/wine-guest/build-image.sh"
fi
exit 0
