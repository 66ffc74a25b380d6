#!/bin/sh
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# stdout_failures.sh MAROVEL_SIM: a report, a JSON summary or a trace on standard output that
# cannot be written ends the run with one line naming the reason, and status 1.
sim=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
fail=0

expect() { # expect STATUS TEXT DESCRIPTION: after a run that wrote its errors to $err
    status=$1 text=$2 what=$3 got=$4
    if [ "$got" -ne "$status" ] || ! grep -q "$text" "$err"; then
        echo "FAIL $what: status $got, expected $status with \"$text\":" >&2
        head -c 300 "$err" >&2
        fail=1
    fi
}

for args in "--games 200" "--games 200 --json" "--games 200 --trace -"; do
    # shellcheck disable=SC2086
    "$sim" --seed 1 $args >/dev/full 2>"$err"
    expect 1 "marovel-sim: writing .*standard output failed: No space left on device" "$args > /dev/full" $?
    # shellcheck disable=SC2086
    "$sim" --seed 1 $args >&- 2>"$err"
    expect 1 "standard output failed: Bad file descriptor" "$args with stdout closed" $?
done

# A broken pipe with SIGPIPE ignored: the run stops at the first failed write instead of
# playing its twenty million games into the pipe (the timeout only bounds a failure).
status=$( (trap '' PIPE; timeout 120 "$sim" --seed 1 --games 20000000 --trace - 2>"$err"; echo $? >"$err.status") | head -c 1000 >/dev/null; cat "$err.status")
rm -f "$err.status"
expect 1 "writing the trace to standard output failed: Broken pipe" "broken pipe" "$status"
exit $fail
