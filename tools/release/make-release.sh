#!/bin/sh
# Writes the release zips into DIST. The modules' zip: both modules,
# README.txt in Windows line endings and the preview pictures, named after
# each module and the version its own version resource carries. The panel
# builders' zip, gaugehost-VERSION-windows.zip: gaugehost.exe, its README.txt
# and the licences of what it links, in Windows line endings. The same inputs
# give the same zip to the byte: fixed order, modes and time stamps, and no
# extra attributes.
#
#   make-release.sh DIST GAUGEHOST
set -eu

dist=$1
gaugehost=$2
here=$(dirname "$0")

# The version a module's version resource carries, as gaugehost reports it.
version_of() {
    version=$("$gaugehost" "$1" --update 0 --state | sed -n 's/^module .*, version \([^ ,]*\), gauge .*$/\1/p')
    if [ -z "$version" ] || [ "$version" = none ]; then
        echo "make-release: no version resource in $1" >&2
        exit 1
    fi
    echo "$version"
}

# A text file for Windows: CR LF line ends.
windows_text() {
    sed 's/$/\r/' "$1" >"$2"
}

torvik=$(version_of "$dist/torvik.gau")
selvane=$(version_of "$dist/selvane.gau")
name="torvik-$torvik-selvane-$selvane"
stage="$dist/release-stage"
rm -rf "$stage" && mkdir -p "$stage/$name/preview"
cp "$dist/torvik.gau" "$dist/selvane.gau" "$stage/$name/"
windows_text "$here/README.txt" "$stage/$name/README.txt"
for picture in torvik-master-off torvik-cruise torvik-mach torvik-lamp-test selvane; do
    cp "$dist/preview/$picture.png" "$stage/$name/preview/"
done

# The time stamp of every entry: the last commit's, or SOURCE_DATE_EPOCH.
stamp=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct 2>/dev/null || echo 946684800)}

# pack NAME: DIST/NAME.zip from the staged folder NAME.
pack() {
    find "$stage/$1" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
    find "$stage/$1" -exec touch -h -d "@$stamp" {} +
    rm -f "$dist/$1.zip"
    (cd "$stage" && find "$1" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -q "../$1.zip" -@)
    echo "wrote $dist/$1.zip"
}

rm -f "$dist"/torvik-*-selvane-*.zip
pack "$name"

gaugehost_version=$("$gaugehost" --version | sed -n 's/^gaugehost \([^ ]*\) .*$/\1/p')
if [ -z "$gaugehost_version" ]; then
    echo "make-release: $gaugehost --version gives no version" >&2
    exit 1
fi
windows="gaugehost-$gaugehost_version-windows"
mkdir -p "$stage/$windows/licenses"
cp "$dist/gaugehost.exe" "$stage/$windows/"
windows_text "$here/gaugehost-README.txt" "$stage/$windows/README.txt"
# What gaugehost.exe links, from the Debian packages it was built with.
for licence in CLI11:libcli11-dev nlohmann-json:nlohmann-json3-dev stb:libstb-dev \
    mingw-w64-runtime:mingw-w64-i686-dev gcc-runtime:gcc-mingw-w64-i686-win32-runtime; do
    copyright="/usr/share/doc/${licence#*:}/copyright"
    if [ ! -f "$copyright" ]; then
        echo "make-release: $copyright is missing; install ${licence#*:}" >&2
        exit 1
    fi
    windows_text "$copyright" "$stage/$windows/licenses/${licence%%:*}.txt"
done
# cpp-httplib's, from the source package the package step fetched.
httplib_source=$(find "$here/../../build/cache/cpp-httplib" -name 'cpp-httplib_*.orig.tar.xz' | head -n 1)
if [ -z "$httplib_source" ]; then
    echo "make-release: cpp-httplib's source package is not in build/cache/cpp-httplib; run make" >&2
    exit 1
fi
tar -xJOf "$httplib_source" --wildcards '*/LICENSE' >"$stage/httplib-LICENSE"
windows_text "$stage/httplib-LICENSE" "$stage/$windows/licenses/cpp-httplib.txt"
rm -f "$dist"/gaugehost-*-windows.zip
pack "$windows"
rm -rf "$stage"
