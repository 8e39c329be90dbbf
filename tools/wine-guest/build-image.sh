#!/bin/sh
# Builds the i386 Debian 12 guest that runs the Windows suites under Wine on
# machines whose kernel cannot run 32-bit programs: Debian's wine32 and the
# Liberation fonts on a minimal tree, booted by Debian's 686-pae kernel into
# a busybox init (`init`). Runs once per recipe; `run.sh` boots the result.
# Needs root (debootstrap), the network, and about ten minutes; installs the
# Debian packages it and run.sh need.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
image=$("$here/image-dir.sh")
[ -e "$image/root.img" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "the Wine guest image is missing; build it as root: $0" >&2
    exit 1
fi
. "$here/../debian-packages.sh"
install "$(missing_from qemu-system-x86 debootstrap busybox-static e2fsprogs)"

mirror=http://deb.debian.org/debian
packages=wine,wine32,fonts-liberation,busybox-static
kernel_package=linux-image-686-pae:i386

mkdir -p "${image%/*}"
work=$(mktemp -d "$image.building.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "building the Wine guest image in $image (once per machine, about ten minutes)"

# This host cannot run i386 programs, so debootstrap only unpacks here; the
# guest finishes it below.
debootstrap --foreign --arch=i386 --variant=minbase --include=$packages bookworm "$work/tree" $mirror \
    >"$work/debootstrap.log" 2>&1 || { tail -20 "$work/debootstrap.log" >&2; exit 1; }

# The kernel, from Debian's i386 packages.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    apt-get update -qq
fi
kernel_version_package=$(apt-cache depends --important $kernel_package | sed -n 's/.*Depends: //p' | head -1)
(cd "$work" && apt-get download -q=2 "$kernel_version_package" 2>/dev/null)
dpkg-deb -x "$work"/linux-image-*.deb "$work/kernel"
version=$(ls "$work/kernel/lib/modules")
busybox depmod -b "$work/kernel" "$version"
mkdir "$work/image"
cp "$work/kernel/boot/vmlinuz-$version" "$work/image/vmlinuz"

# The init's small world: an i386 busybox, the modules for the disk, the
# shared folders and the network card (run.sh --network), and the init itself.
dpkg-deb -x "$work"/tree/var/cache/apt/archives/busybox-static_*.deb "$work/busybox"
initrd=$work/initrd
modules=lib/modules/$version
mkdir -p "$initrd/bin" "$initrd/proc" "$initrd/sys" "$initrd/dev" "$initrd/root" "$initrd/$modules"
cp "$work/busybox/bin/busybox" "$initrd/bin/"
cp "$here/init" "$initrd/init"
cp "$work/kernel/$modules/modules.dep" "$work/kernel/$modules/modules.alias" "$initrd/$modules/"
for module in virtio_pci virtio_blk crc32c_generic ext4 9pnet_virtio 9p virtio_net; do
    grep "/$module.ko:" "$work/kernel/$modules/modules.dep" | tr -d : | tr ' ' '\n'
done | sort -u | while read -r file; do
    mkdir -p "$initrd/$modules/${file%/*}"
    cp "$work/kernel/$modules/$file" "$initrd/$modules/$file"
done
(cd "$initrd" && find . | busybox cpio -o -H newc 2>/dev/null | gzip -9) >"$work/image/initrd.gz"

# The disk: the unpacked tree with room for the packages still to install.
mke2fs -q -t ext4 -L wine-guest -d "$work/tree" "$work/image/root.img" 4G

# In the guest: the rest of debootstrap, then Wine's prefix, made once here
# so that every run starts from it; the downloaded packages go.
finish='set -e
/debootstrap/debootstrap --second-stage
# debootstrap unmounts the /proc Wine needs as it ends.
[ -e /proc/self/exe ] || mount -t proc proc /proc
wineboot --init
wineserver --wait
apt-get clean'
WINE_GUEST_IMAGE=$work/image "$here/run.sh" --writable --time-limit 3600 bash -c "$finish" >"$work/finish.log" 2>&1 ||
    { tail -30 "$work/finish.log" >&2; echo "building the Wine guest image failed" >&2; exit 1; }
mv "$work/image" "$image"
echo "Wine guest image ready: $image"
