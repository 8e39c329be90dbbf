#!/bin/sh
# Boots one Wine guest that runs a whole queue of suites, PARALLEL at a time
# on as many virtual CPUs (suite-runner.sh), and returns as soon as it is
# under way; each suite's test then waits for its own result
# (suites-await.sh) and suites-end.sh ends the guest. JOB is the folder the
# guest shares its results through, QUEUE the suites in the order to run them
# (suite-runner.sh), SHARE the folder every suite's files lie in.
#   suites-start.sh JOB QUEUE SHARE PARALLEL SUITE_TIME_LIMIT
set -eu
here=$(cd "$(dirname "$0")" && pwd)
job=$1 queue=$2 share=$3 parallel=$4 suite_time_limit=$5
guest_time_limit=7200

image=$("$here/image-dir.sh")
if [ ! -e "$image/root.img" ]; then
    echo "wine guest: no image in $image; tools/ensure-packages.sh builds it (as root)" >&2
    exit 1
fi

# A guest left from an interrupted run would write into the new run's folder.
if [ -s "$job/pid" ] && grep -qs suite-runner "/proc/$(cat "$job/pid")/cmdline"; then
    kill -TERM -- "-$(cat "$job/pid")" 2>/dev/null || true
    sleep 2
fi

# Each suite's time in the last run that had it orders the queue, slowest
# first, so that no long suite starts last; suites never timed keep their
# place in the queue given, ahead of the timed ones.
times=$job.seconds
touch "$times"
if [ -d "$job" ]; then
    for file in "$job"/*.seconds; do
        [ -e "$file" ] || continue
        name=${file##*/}
        printf '%s\t%s\n' "${name%.seconds}" "$(cat "$file")"
    done >"$times.new"
    awk -F '\t' '!seen[$1]++' "$times.new" "$times" >"$times.merged"
    mv "$times.merged" "$times"
    rm -f "$times.new"
fi
rm -rf "$job"
mkdir -p "$job"
awk -F '\t' 'FILENAME == ARGV[1] { seconds[$1] = $2; next }
    { printf "%s\t%d\t%s\n", ($1 in seconds) ? seconds[$1] : 999999999, FNR, $0 }' "$times" "$queue" |
    sort -t "$(printf '\t')" -k1,1nr -k2,2n | cut -f 3- >"$job/queue"

# Its own session, so that suites-end.sh can end it with everything it
# started; ctest waits for every holder of the test's output.
WINE_GUEST_JOB=$job setsid sh -c '"$@" >"$WINE_GUEST_JOB/guest.log" 2>&1; touch "$WINE_GUEST_JOB/ended"' sh \
    "$here/run.sh" --job "$job" --share "$share" --cpus $parallel --time-limit $guest_time_limit --network \
    bash "$here/suite-runner.sh" /run/guest-job $parallel "$suite_time_limit" </dev/null >/dev/null 2>&1 &
echo $! >"$job/pid"
echo "wine guest: started, $(wc -l <"$job/queue") suites queued, $parallel at a time"
