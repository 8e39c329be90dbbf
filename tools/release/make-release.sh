#!/bin/sh
# Writes the release zip into DIST: both modules, README.txt in Windows line
# endings and the preview pictures, named after each module and the version
# its own version resource carries. The same inputs give the same zip to the
# byte: fixed order, modes and time stamps, and no extra attributes.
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

torvik=$(version_of "$dist/torvik.gau")
selvane=$(version_of "$dist/selvane.gau")
name="torvik-$torvik-selvane-$selvane"
stage="$dist/release-stage"
rm -rf "$stage" && mkdir -p "$stage/$name/preview"
cp "$dist/torvik.gau" "$dist/selvane.gau" "$stage/$name/"
sed 's/$/\r/' "$here/README.txt" >"$stage/$name/README.txt"
for picture in torvik-master-off torvik-cruise torvik-mach torvik-lamp-test selvane; do
    cp "$dist/preview/$picture.png" "$stage/$name/preview/"
done

# The time stamp of every entry: the last commit's, or SOURCE_DATE_EPOCH.
stamp=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct 2>/dev/null || echo 946684800)}
find "$stage/$name" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
find "$stage/$name" -exec touch -h -d "@$stamp" {} +

zip_file="$name.zip"
rm -f "$dist"/torvik-*-selvane-*.zip
(cd "$stage" && find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -q "../$zip_file" -@)
rm -rf "$stage"
echo "wrote $dist/$zip_file"
