#!/bin/sh
# gaugehost for this machine: runs the i386 program that lies beside this
# script natively where the kernel runs 32-bit programs, and through
# qemu-i386 where it does not. See `gaugehost --help`.
program="$(dirname "$0")/gaugehost-i386"
if [ ! -x "$program" ]; then
    echo "gaugehost: $program is missing; run make" >&2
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
