#!/bin/sh
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# marovel-sim --history ended by SIGTERM or SIGINT while it writes its games leaves the history as
# a failed run (a full disk) leaves it: no launch of the run and none of its games, the launches
# before it untouched.
#
#   history_interrupted.sh MAROVEL_SIM
set -eu
sim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || { echo "history_interrupted: skipped: no sqlite3"; exit 77; }

"$sim" --games 300 --seed 1 --history "$dir/h.sqlite" --history-start 2026-01-01 >/dev/null 2>&1
count() { sqlite3 "$dir/h.sqlite" "SELECT (SELECT count(*) FROM launches) || ' ' || (SELECT count(*) FROM games)"; }
before=$(count)
[ "$before" = "1 300" ] || fail "the first run left $before"
for signal in TERM INT; do
  "$sim" --games 3000000 --seed 2 --history "$dir/h.sqlite" --history-start 2000-01-01 \
    >/dev/null 2>&1 &
  pid=$!
  # Until the run has written games of its own (no fixed wait: what it waits for is seen).
  tries=0
  until [ "$(sqlite3 "$dir/h.sqlite" "SELECT count(*) FROM games" 2>/dev/null || echo 0)" -gt 300 ]; do
    tries=$((tries + 1))
    [ $tries -lt 1200 ] || { kill -KILL $pid; fail "no games of the run after 120 s"; }
    sleep 0.1
  done
  kill -$signal $pid
  status=0
  wait $pid || status=$?
  [ $status -ne 0 ] || fail "SIG$signal: the run ended with status 0"
  [ "$(count)" = "$before" ] || fail "SIG$signal left launches and games $(count), not $before"
done
echo "ok"
