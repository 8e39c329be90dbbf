#!/bin/sh
# The one way files go into dist/: a program running from there keeps
# running on its own file while the build replaces it, as a rebuild with
# `gaugehost serve` left open does; the copies are whole, with the source's
# mode, and a failed copy leaves the old file and nothing beside it.
# Usage: copy_atomically_test.sh SOURCE_DIR
set -eu
copy="$1/tools/copy-atomically.sh"
work=$(mktemp -d)
running=
trap 'if [ -n "$running" ]; then kill "$running" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
fail() {
    echo "copy-atomically test: $*" >&2
    exit 1
}
# Only the targets themselves: no partial copy left behind.
expect_files() {
    listed=$(cd "$work/dist" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
    [ "$listed" = "$1" ] || fail "dist holds '$listed', expected '$1'"
}

mkdir "$work/dist"
sleeper=$(command -v sleep)
replacement=$(command -v cat)
cp "$sleeper" "$work/dist/program"
"$work/dist/program" 60 &
running=$!
# Started: its executable is the copy, not a shell still on its way there.
for _ in 1 2 3 4 5 6 7 8 9 10; do
    cmp -s "/proc/$running/exe" "$sleeper" && break
    sleep 0.1
done
cmp -s "/proc/$running/exe" "$sleeper" || fail "the program to replace did not start"

# Over the running program, in the two-argument form.
"$copy" "$replacement" "$work/dist/program" || fail "replacing a running program failed"
cmp -s "$work/dist/program" "$replacement" || fail "the new program is not the source's copy"
[ -x "$work/dist/program" ] || fail "the new program lost its executable mode"
kill -0 "$running" 2>/dev/null || fail "the running program ended"
cmp -s "/proc/$running/exe" "$sleeper" || fail "the running program's file changed under it"
expect_files "program "

# Several into a folder, a script among them, each with its source's mode.
printf '#!/bin/sh\necho launcher\n' >"$work/launcher.sh"
chmod 755 "$work/launcher.sh"
printf 'manual\n' >"$work/page.1"
chmod 644 "$work/page.1"
"$copy" "$work/launcher.sh" "$work/page.1" "$work/dist/" || fail "copying into a folder failed"
cmp -s "$work/dist/launcher.sh" "$work/launcher.sh" || fail "the script is not the source's copy"
cmp -s "$work/dist/page.1" "$work/page.1" || fail "the page is not the source's copy"
if [ ! -x "$work/dist/launcher.sh" ] || [ -x "$work/dist/page.1" ]; then fail "a copy did not keep its source's mode"; fi
expect_files "launcher.sh page.1 program "

# Failures: said in the status, the old file kept, nothing left beside it.
for case in "missing source|$work/absent $work/dist/program" \
    "a folder that is not there|$work/page.1 $work/launcher.sh $work/nowhere" \
    "no target|$work/page.1"; do
    what=${case%%|*}
    # shellcheck disable=SC2086 # the paths hold no spaces: mktemp's
    if "$copy" ${case#*|} 2>/dev/null; then fail "$what: reported success"; fi
    cmp -s "$work/dist/program" "$replacement" || fail "$what: the old file changed"
    expect_files "launcher.sh page.1 program "
done
echo "copy-atomically: every case as expected"
