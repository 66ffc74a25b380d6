#!/bin/sh
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# marovel-sim --history never writes a game after the moment it runs: without --history-start
# the run is placed to end by now (and says so), and a --history-start from which the run
# would reach past now is refused (exit 2, one line) without making the file.
#
#   history_ends_by_now.sh MAROVEL_SIM
#
# Reads the file with the sqlite3 shell: skipped (status 77) where it is not installed.
set -eu
command -v sqlite3 >/dev/null || { echo "SKIP: sqlite3 is not installed (scripts/setup.sh installs it)"; exit 77; }
sim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

before=$(($(date +%s) * 1000))
"$sim" --seed 3 --games 20000 --history "$dir/h.sqlite" >/dev/null 2>"$dir/err.txt"
after=$(($(date +%s) * 1000 + 1000))
grep -q "the run is placed to begin" "$dir/err.txt" || fail "the placement is not said: $(cat "$dir/err.txt")"
last=$(sqlite3 "$dir/h.sqlite" "SELECT max(ended_at) FROM games")
first=$(sqlite3 "$dir/h.sqlite" "SELECT min(ended_at) FROM games")
[ "$last" -le "$after" ] || fail "a game ends at $last, after the run ($after)"
[ "$last" -ge "$before" ] || fail "the last game ends at $last, before the run began ($before)"
# 20,000 games are days of machine time: the first lies days back.
[ $((last - first)) -gt 86400000 ] || fail "the games span only $((last - first)) ms"

status=0
"$sim" --seed 3 --games 20000 --history "$dir/late.sqlite" --history-start "$(date +%F)" \
  >/dev/null 2>"$dir/err.txt" || status=$?
[ "$status" = 2 ] || fail "a start from which the run reaches past now gave status $status"
[ "$(wc -l <"$dir/err.txt")" = 1 ] || fail "the message is not one line: $(cat "$dir/err.txt")"
[ ! -e "$dir/late.sqlite" ] || fail "the refused run made a history"
echo PASS
