#!/bin/bash
# Runs in the Wine guest: the job server behind suites-start.sh. Runs the
# suites listed in JOB/queue (one a line: name, then the command's words,
# separated by tabs), PARALLEL at a time in the queue's order, except that a
# suite whose test is already waiting (JOB/NAME.wanted) goes before the rest,
# so that running one suite of many does not wait for the whole queue. Each
# suite leaves JOB/NAME.out, then JOB/NAME.seconds and JOB/NAME.status as it
# ends. JOB/stop ends the run: what still runs then has no one waiting.
#   suite-runner.sh JOB PARALLEL TIME_LIMIT
set -u
job=$1 parallel=$2 time_limit=$3

names=()
declare -A commands
while IFS= read -r line; do
    [ -n "$line" ] || continue
    name=${line%%$'\t'*}
    names+=("$name")
    commands[$name]=${line#*$'\t'}
done <"$job/queue"

run_suite() {
    local name=$1 started status
    local -a command
    IFS=$'\t' read -r -a command <<<"${commands[$name]}"
    started=$(date +%s)
    timeout --kill-after=10 "$time_limit" "${command[@]}" >"$job/$name.out" 2>&1 </dev/null
    status=$?
    if [ $status -eq 124 ] || [ $status -eq 137 ]; then
        echo "wine guest: $name outlasted its time limit of $time_limit seconds" >>"$job/$name.out"
    fi
    echo $(($(date +%s) - started)) >"$job/$name.seconds"
    # Written whole and then renamed: its waiter takes its first sight of it
    # as the result.
    echo $status >"$job/$name.status.part"
    mv "$job/$name.status.part" "$job/$name.status"
}

# Wine's server and services start once and serve every suite.
wineserver --persistent

declare -A started
next_suite() {
    local name
    for name in "${names[@]}"; do
        [ -z "${started[$name]:-}" ] && [ -e "$job/$name.wanted" ] && { echo "$name"; return; }
    done
    for name in "${names[@]}"; do
        [ -z "${started[$name]:-}" ] && { echo "$name"; return; }
    done
}
running_count() {
    local name count=0
    for name in "${!started[@]}"; do
        [ -e "$job/$name.status" ] || count=$((count + 1))
    done
    echo $count
}

while [ ! -e "$job/stop" ]; do
    name=$(next_suite)
    running=$(running_count)
    [ -z "$name" ] && [ "$running" -eq 0 ] && break
    if [ -n "$name" ] && [ "$running" -lt "$parallel" ]; then
        started[$name]=1
        run_suite "$name" &
    else
        sleep 1
    fi
done

# The server's end takes every Wine program with it.
wineserver --kill
touch "$job/done"
