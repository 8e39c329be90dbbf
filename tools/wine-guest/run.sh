#!/usr/bin/env bash
# Runs one command in the Wine guest (build-image.sh) and exits with its
# status, its output and errors printed after it ends:
#   run.sh [--share DIR] [--time-limit SECONDS] [--writable] [--cpus N] [--job DIR] [--network] COMMAND [ARG...]
# DIR appears in the guest at the same path; the command starts in the
# current folder. Each run boots a fresh guest from the image, whose disk
# changes are dropped unless --writable. A guest that does not boot or a
# command that outlasts the time limit ends the run with a message.
# --cpus gives the guest N virtual CPUs, each on its own host thread.
# --job names the job folder (the guest's /run/guest-job, which holds the
# command, its output and the console) instead of a temporary one, and keeps
# it, so that others can follow the run there.
# --network gives the guest a network card on QEMU's user-mode network,
# restricted so that it reaches nothing outside, not even the host, and a
# QMP monitor on a socket whose path JOB/qmp-socket holds, through which the
# host forwards ports of its own 127.0.0.1 into the guest (serve-in-guest.mjs).
usage="usage: $0 [--share DIR] [--time-limit SECONDS] [--writable] [--cpus N] [--job DIR] [--network] COMMAND [ARG...]"
set -euo pipefail

share="" time_limit=900 snapshot=on cpus=1 job="" network=""
while [ $# -gt 0 ]; do
    case $1 in
    --share) share=$(cd "$2" && pwd); shift 2 ;;
    --time-limit) time_limit=$2; shift 2 ;;
    --writable) snapshot=off; shift ;;
    --cpus) cpus=$2; shift 2 ;;
    --job) job=$(cd "$2" && pwd); shift 2 ;;
    --network) network=yes; shift ;;
    -*) echo "$usage" >&2; exit 2 ;;
    *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }

image=${WINE_GUEST_IMAGE:-$("$(dirname "$0")/image-dir.sh")}
if [ ! -e "$image/root.img" ]; then
    echo "wine guest: no image in $image; tools/ensure-packages.sh builds it (as root)" >&2
    exit 1
fi

# What this run made outside the job folder it was given goes as it ends,
# ended by a signal as well.
leftovers=()
trap 'rm -rf "${leftovers[@]}"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
if [ -z "$job" ]; then
    job=$(mktemp -d "${TMPDIR:-/tmp}/wine-guest.XXXXXX")
    leftovers+=("$job")
fi
printf '%s\n' "$share" >"$job/share"
{
    # The guest puts a tmpfs on /tmp after mounting the share, which hides a
    # share under /tmp; without it, the share shows again.
    case $share in /tmp/*) printf 'umount /tmp\n' ;; esac
    # Nothing else in the guest brings up the loopback interface, over which
    # gaugehost serve and its tests talk to each other.
    printf 'busybox ip link set lo up\n'
    # The address QEMU's user-mode network gives its guest.
    [ -n "$network" ] && printf 'busybox ip addr add 10.0.2.15/24 dev eth0 && busybox ip link set eth0 up\n'
    printf 'cd %q 2>/dev/null || cd /\n' "$PWD"
    printf 'exec'
    printf ' %q' "$@"
    printf '\n'
} >"$job/command"

project=()
[ -n "$share" ] && project=(-virtfs "local,path=$share,mount_tag=project,security_model=none,multidevs=remap")
# SMAP off: QEMU's emulation of an IRET to user mode reads the user stack
# with supervisor rights, which SMAP turns into an oops, and Wine returns
# from every exception with IRET. More than about 3.5 GiB of memory would put
# RAM above 4 GiB, where this guest hangs at start.
# Each further CPU runs its own programs, so it gets its own share of memory.
# QEMU translates a program's code once and reuses the translation only where
# the code lies at the same address again: without address-space
# randomization (norandmaps), every Wine process finds Wine's libraries where
# the last one had them, and starts a quarter to a third sooner.
cpu_options=()
[ "$cpus" -gt 1 ] && cpu_options=(-smp "$cpus" -accel tcg,thread=multi)
network_options=()
if [ -n "$network" ]; then
    # A Unix socket's path holds at most 107 bytes, which a job folder deep
    # in a clone easily passes: the socket lies in a short folder of its own.
    sockets=$(mktemp -d "${TMPDIR:-/tmp}/wine-guest-qmp.XXXXXX")
    if [ ${#sockets} -gt 100 ]; then
        rmdir "$sockets"
        sockets=$(mktemp -d /tmp/wine-guest-qmp.XXXXXX)
    fi
    leftovers+=("$sockets")
    printf '%s\n' "$sockets/qmp" >"$job/qmp-socket"
    network_options=(-netdev user,id=net0,restrict=on -device virtio-net-pci,netdev=net0,romfile=
        -qmp "unix:$sockets/qmp,server=on,wait=off")
fi
status=0
timeout --kill-after=10 "$time_limit" qemu-system-i386 -cpu max,-smap -m $((512 + 512 * cpus)) "${cpu_options[@]}" \
    -nodefaults -no-reboot -display none -monitor none -serial "file:$job/console" \
    -kernel "$image/vmlinuz" -initrd "$image/initrd.gz" -append "console=ttyS0 panic=1 quiet norandmaps" \
    -drive "file=$image/root.img,if=virtio,format=raw,snapshot=$snapshot" \
    -virtfs "local,path=$job,mount_tag=job,security_model=none" "${project[@]}" "${network_options[@]}" </dev/null ||
    status=$?

[ -e "$job/output" ] && cat "$job/output"
if [ ! -s "$job/status" ]; then
    if [ $status -eq 124 ] || [ $status -eq 137 ]; then
        echo "wine guest: no result within the time limit of $time_limit seconds; its console ends:" >&2
    else
        echo "wine guest: ended without a result (qemu status $status); its console ends:" >&2
    fi
    tail -20 "$job/console" >&2
    exit 1
fi
exit "$(cat "$job/status")"
