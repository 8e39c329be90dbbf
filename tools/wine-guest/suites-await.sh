#!/bin/sh
# Waits for one suite of the guest that suites-start.sh booted, prints its
# output and exits with its status; a guest that ends without its result
# fails it with the guest's last console lines.
#   suites-await.sh JOB NAME
set -eu
job=$1 name=$2

if [ ! -s "$job/pid" ]; then
    echo "wine guest: none started in $job (windows_guest_start)" >&2
    exit 1
fi
pid=$(cat "$job/pid")
# The guest runs a suite someone waits for before the rest of its queue.
touch "$job/$name.wanted"
report() {
    cat "$job/$name.out" 2>/dev/null || true
    echo "wine guest: $name ran $(cat "$job/$name.seconds" 2>/dev/null || echo ?) s"
    exit "$(cat "$job/$name.status")"
}
while :; do
    [ -e "$job/$name.status" ] && report
    if [ -e "$job/done" ] || [ -e "$job/ended" ] || ! kill -0 "$pid" 2>/dev/null; then
        [ -e "$job/$name.status" ] && report
        cat "$job/$name.out" 2>/dev/null || true
        echo "wine guest: ended before $name did; its console ends:" >&2
        tail -20 "$job/console" >&2 2>/dev/null || true
        tail -5 "$job/guest.log" >&2 2>/dev/null || true
        exit 1
    fi
    sleep 1
done
