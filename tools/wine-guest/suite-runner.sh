#!/bin/bash
# Runs in the Wine guest: the job server behind suites-start.sh. Runs the
# suites listed in JOB/queue (one a line: name, then the command's words,
# separated by tabs), PARALLEL at a time in the queue's order, except that a
# suite whose test is already waiting (JOB/NAME.wanted) goes before the rest,
# so that running one suite of many does not wait for the whole queue. Each
# suite leaves JOB/NAME.out, then JOB/NAME.seconds and JOB/NAME.status as it
# ends. It also runs the servers that the host's tests ask for at any time
# (serve-in-guest.mjs), outside the suites' count. It keeps running until
# JOB/stop ends the run: what still runs then has no one waiting.
#   suite-runner.sh JOB PARALLEL TIME_LIMIT
set -u
here=$(cd "$(dirname "$0")" && pwd)
job=$1 parallel=$2 time_limit=$3

names=()
declare -A commands
while IFS= read -r line; do
    [ -n "$line" ] || continue
    name=${line%%$'\t'*}
    names+=("$name")
    commands[$name]=${line#*$'\t'}
done <"$job/queue"

# Written whole and then renamed: its waiter takes its first sight of it as
# the result.
leave_status() {
    echo "$2" >"$job/$1.status.part"
    mv "$job/$1.status.part" "$job/$1.status"
}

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
    leave_status "$name" $status
    echo "$name" >&"$suite_ended"
}

# A server the host asked for in JOB/NAME.serve: the port the host forwards
# to this guest's address, then the command's words, separated by tabs. Its
# port on the guest's address is relayed to the same port on the loopback,
# where the server listens, so that the addresses it prints and checks hold
# on the host as well. It runs until it ends or JOB/NAME.interrupt names a
# signal to stop it with; it leaves JOB/NAME.out and JOB/NAME.err as it runs,
# and JOB/NAME.status, with JOB/NAME.ended-at the time it ended.
server_ended() {
    printf '%(%s)T\n' -1 >"$job/$1.ended-at"
    leave_status "$1" "$2"
}
run_server() {
    local name=$1 port relay pid signal="" status
    local -a words
    IFS=$'\t' read -r -a words <"$job/$name.serve"
    port=${words[0]}
    perl "$here/forward-port.pl" 10.0.2.15 "$port" >"$job/$name.forward" 2>&1 &
    relay=$!
    while [ ! -s "$job/$name.forward" ] && kill -0 $relay 2>/dev/null; do
        sleep 0.1
    done
    if ! kill -0 $relay 2>/dev/null; then
        cat "$job/$name.forward" >"$job/$name.err"
        server_ended "$name" 1
        return
    fi
    # A script's background jobs ignore SIGINT, and so would the server:
    # Ctrl-C is how it is stopped.
    perl -e '$SIG{INT} = "DEFAULT"; exec @ARGV or die "$ARGV[0]: $!\n"' "${words[@]:1}" \
        >"$job/$name.out" 2>"$job/$name.err" </dev/null &
    pid=$!
    while kill -0 $pid 2>/dev/null; do
        if [ -z "$signal" ] && [ -s "$job/$name.interrupt" ]; then
            signal=$(cat "$job/$name.interrupt")
            kill -s "$signal" $pid
        fi
        sleep 0.2
    done
    wait $pid
    status=$?
    kill $relay 2>/dev/null
    server_ended "$name" $status
}

declare -A servers
start_servers() {
    local file name
    for file in "$job"/*.serve; do
        [ -e "$file" ] || continue
        name=${file##*/}
        name=${name%.serve}
        [ -n "${servers[$name]:-}" ] && continue
        servers[$name]=1
        run_server "$name" &
    done
}

# A server runs, or ended so lately that its test may start the next: a test
# of the page starts several, one after the other, a second or so apart.
serving() {
    local name now at
    printf -v now '%(%s)T' -1
    for name in "${!servers[@]}"; do
        [ -e "$job/$name.status" ] || return 0
        read -r at <"$job/$name.ended-at" && [ $((now - at)) -lt 10 ] && return 0
    done
    return 1
}

# Wine's server and services start once and serve every suite.
wineserver --persistent

# The loop below runs for as long as the guest does, on the CPUs the suites
# run on: it keeps to the shell's builtins, with no process of its own. It
# pauses on this pipe, on which each suite says that it ended, so that the
# next starts at once.
mkfifo /tmp/suite-ended
exec {suite_ended}<>/tmp/suite-ended
declare -A started
# The next suite to start in NEXT, empty when all have started; suites whose
# tests wait go first.
next_suite() {
    local name
    next=""
    for name in "${names[@]}"; do
        [ -z "${started[$name]:-}" ] && [ -e "$job/$name.wanted" ] && { next=$name; return; }
    done
    for name in "${names[@]}"; do
        [ -z "${started[$name]:-}" ] && { next=$name; return; }
    done
}
# How many suites run, in RUNNING.
count_running() {
    local name
    running=0
    for name in "${!started[@]}"; do
        [ -e "$job/$name.status" ] || running=$((running + 1))
    done
}

# Servers may be asked for until the end, after the last suite. While one
# runs, it keeps a CPU to itself: a suite on every CPU would slow its answers,
# and a module has 5 s to answer.
while [ ! -e "$job/stop" ]; do
    start_servers
    next_suite
    count_running
    slots=$parallel
    serving && slots=$((parallel - 1))
    if [ -n "$next" ] && [ "$running" -lt "$slots" ]; then
        started[$next]=1
        run_suite "$next" &
    else
        read -r -t 1 -u "$suite_ended" || true
    fi
done

# The server's end takes every Wine program with it.
wineserver --kill
touch "$job/done"
