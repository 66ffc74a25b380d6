#!/bin/sh
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# marovel-sim --history ended by SIGTERM or SIGINT while it writes its games leaves the history as
# a failed run (a full disk) leaves it: no launch of the run and none of its games, the launches
# before it untouched. SIGKILL too, which no program can answer: the games it had written by
# then must not stand as a run.
#
#   history_interrupted.sh MAROVEL_SIM
set -eu
sim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/../wait_until.sh"
command -v sqlite3 >/dev/null || { echo "history_interrupted: skipped: no sqlite3"; exit 77; }

"$sim" --games 300 --seed 1 --history "$dir/h.sqlite" --history-start 2026-01-01 >/dev/null 2>&1
count() { sqlite3 "$dir/h.sqlite" "SELECT (SELECT count(*) FROM launches) || ' ' || (SELECT count(*) FROM games)"; }
before=$(count)
# The run has written games of its own (a few batches, which go into the WAL beside the history).
written() { [ -f "$dir/h.sqlite-wal" ] && [ "$(wc -c <"$dir/h.sqlite-wal")" -gt 20000000 ]; }
[ "$before" = "1 300" ] || fail "the first run left $before"
for signal in TERM INT KILL; do
  "$sim" --games 3000000 --seed 2 --history "$dir/h.sqlite" --history-start 2000-01-01 \
    >/dev/null 2>&1 &
  pid=$!
  wait_until 120 written || { kill -KILL $pid; fail "no games of the run after 120 s"; }
  interrupt $signal $pid
  [ $status -ne 0 ] || fail "SIG$signal: the run ended with status 0"
  # Nor the disk the games took: SIGKILL leaves a WAL that the next writer takes back.
  if [ $signal != KILL ] && [ -f "$dir/h.sqlite-wal" ]; then
    wal=$(wc -c <"$dir/h.sqlite-wal")
    [ "$wal" -lt 1000000 ] || fail "SIG$signal left a WAL of $wal bytes"
  fi
  [ "$(count)" = "$before" ] || fail "SIG$signal left launches and games $(count), not $before"
done
echo "ok"
