#!/bin/sh
# Ends the guest that suites-start.sh booted once every suite's test is over:
# it stops starting suites, ends those no one waits for any more and powers
# off, or is killed after GRACE seconds.
#   suites-end.sh JOB GRACE
set -eu
job=$1 grace=$2

[ -s "$job/pid" ] || exit 0
pid=$(cat "$job/pid")
touch "$job/stop"
waited=0
while [ ! -e "$job/ended" ] && kill -0 "$pid" 2>/dev/null; do
    if [ $waited -ge "$grace" ]; then
        echo "wine guest: still running $grace s after its last suite; killed" >&2
        kill -TERM -- "-$pid" 2>/dev/null || true
        sleep 5
        kill -KILL -- "-$pid" 2>/dev/null || true
        exit 1
    fi
    sleep 1
    waited=$((waited + 1))
done
