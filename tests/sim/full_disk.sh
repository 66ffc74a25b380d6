#!/bin/sh
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# full_disk.sh MAROVEL_SIM: a trace of many machines on a small, full file system ends the run
# with the file and the reason, status 1, and leaves no file behind. Needs root to mount a small
# tmpfs; skipped (status 77) where mounting is not allowed.
sim=$1
dir=$(mktemp -d)
err=$dir.err
mount -t tmpfs -o size=256k tmpfs "$dir" 2>/dev/null || { rmdir "$dir"; echo "no tmpfs: skipped"; exit 77; }
trap 'umount "$dir"; rmdir "$dir"; rm -f "$err"' EXIT
fail=0

check() { # check STATUS TEXT WHAT
    if [ "$1" -ne 1 ] || ! grep -q "$2" "$err"; then
        echo "FAIL $3: status $1, expected 1 with \"$2\":" >&2
        cat "$err" >&2
        fail=1
    fi
    if [ -n "$(ls -A "$dir")" ]; then
        echo "FAIL $3: files left behind: $(ls -A "$dir")" >&2
        fail=1
    fi
}

# The machines' temporary traces on the full disk.
TMPDIR=$dir "$sim" --seed 2 --games 3000 --machines 4 --threads 2 --trace /dev/null >/dev/null 2>"$err"
check $? "writing the trace's temporary file $dir/marovel-sim-trace-.*/machine-[0-9]* failed: No space left on device" "temporary files"

# The trace itself on the full disk.
TMPDIR=/tmp "$sim" --seed 2 --games 3000 --machines 4 --threads 2 --trace "$dir/t.jsonl" >/dev/null 2>"$err"
check $? "writing the trace to \"$dir/t.jsonl\" failed: No space left on device" "the trace"
# The history's games, kept beside it while the run plays, on the full disk: the run stops as
# the disk fills, before the history is made.
"$sim" --seed 2 --games 200000 --history "$dir/h.sqlite" >/dev/null 2>"$err"
check $? "writing the history to \"$dir/h.sqlite\" failed: No space left on device" "the history"
exit $fail
