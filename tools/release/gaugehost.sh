#!/bin/sh
# gaugehost for this machine: runs the i386 program natively where the kernel
# runs 32-bit programs, and through qemu-i386 where it does not. The program
# lies beside this script in the build's dist/, or under lib/gaugehost/ of
# the prefix `make install` put it in. See `gaugehost --help`.
here="$(dirname "$0")"
program="$here/gaugehost-i386"
[ -x "$program" ] || program="$here/../lib/gaugehost/gaugehost-i386"
if [ ! -x "$program" ]; then
    echo "gaugehost: $here/gaugehost-i386 is missing; run make" >&2
    exit 1
fi
if "$program" --help >/dev/null 2>&1; then
    exec "$program" "$@"
fi
if command -v qemu-i386 >/dev/null 2>&1; then
    exec qemu-i386 "$program" "$@"
fi
echo "gaugehost: this machine runs no i386 programs; install qemu-user" >&2
exit 1
