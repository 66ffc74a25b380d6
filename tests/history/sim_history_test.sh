#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# marovel-sim --history: the stored games equal the trace of the same run, their wall-clock
# times count from --history-start, a second run adds a launch, and a file that is not a
# history is refused (exit 2) and left as it was.
#
#   sim_history_test.sh MAROVEL_SIM HISTORY_DUMP OUTPUT_DIR
#
# Reads the file with the sqlite3 shell: skipped (status 77) where it is not installed.
set -euo pipefail
command -v sqlite3 >/dev/null || { echo "SKIP: sqlite3 is not installed (scripts/setup.sh installs it)"; exit 77; }
sim=$1 dump=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
export TZ=Asia/Tokyo

fail() { echo "FAIL: $*"; exit 1; }

"$sim" --seed 11 --games 150 --trace "$out/trace.jsonl" --history "$out/h.sqlite" \
  --history-start 2026-12-13T10:00 >/dev/null
"$dump" "$out/h.sqlite" >"$out/dump.jsonl"
cmp "$out/trace.jsonl" "$out/dump.jsonl" || fail "the stored games differ from the trace"

# 2026-12-13T10:00 in Tokyo is 2026-12-13T01:00Z.
start=1797123600000
[ "$(sqlite3 "$out/h.sqlite" "SELECT count(*) FROM games WHERE ended_at = $start + end_ms")" = 150 ] ||
  fail "ended_at is not the start plus the game's end"
[ "$(sqlite3 "$out/h.sqlite" "SELECT program || ' ' || seed || ' ' || started_at FROM launches")" = \
  "marovel-sim 11 $start" ] || fail "the launch row"

"$sim" --seed 12 --games 20 --history "$out/h.sqlite" >/dev/null
[ "$(sqlite3 "$out/h.sqlite" "SELECT count(DISTINCT launch) || ' ' || count(*) FROM games")" = "2 170" ] ||
  fail "a second run does not add a launch of its own"

printf 'game,points\n1,-11\n' >"$out/notes.csv"
cp "$out/notes.csv" "$out/before.csv"
status=0
"$sim" --games 5 --history "$out/notes.csv" >/dev/null 2>"$out/err.txt" || status=$?
[ "$status" = 2 ] || fail "a file that is not a history gave exit status $status"
[ "$(wc -l <"$out/err.txt")" = 1 ] || fail "the message is not one line"
cmp "$out/notes.csv" "$out/before.csv" || fail "the refused file was changed"
[ "$(ls "$out" | grep -c notes)" = 1 ] || fail "the refused file was moved"

for args in "--machines 2" "--history-start tomorrow" "--history-start 2026-02-30"; do
  status=0
  # shellcheck disable=SC2086
  "$sim" --games 5 --history "$out/h2.sqlite" $args >/dev/null 2>&1 || status=$?
  [ "$status" = 2 ] || fail "$args gave exit status $status"
done
[ ! -e "$out/h2.sqlite" ] || fail "bad options made a history"

# An output over a file the history is read with is refused, and the file is left as it was.
printf 'waiting' > "$out/h.spill-20300101T000000Z-1-1.jsonl"
for args in "--state $out/h.sqlite-wal" "--trace $out/h.spill-20300101T000000Z-1-1.jsonl" \
            "--plot $out/h.sqlite.checked" "--trace $out/h.spill-20300101T000000Z-9-9.jsonl"; do
  status=0
  # shellcheck disable=SC2086
  "$sim" --games 5 --history "$out/h.sqlite" $args >/dev/null 2>&1 || status=$?
  [ "$status" = 2 ] || fail "$args over the history's own files gave exit status $status"
done
[ "$(cat "$out/h.spill-20300101T000000Z-1-1.jsonl")" = waiting ] || fail "a spill file was written over"
rm "$out/h.spill-20300101T000000Z-1-1.jsonl"

# A run that fails part way (its trace cannot be written) leaves no launch and no games behind.
launches_before=$(sqlite3 "$out/h.sqlite" "SELECT count(*) FROM launches")
games_before=$(sqlite3 "$out/h.sqlite" "SELECT count(*) FROM games")
status=0
"$sim" --games 200000 --history "$out/h.sqlite" --trace /dev/full >/dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "a run whose trace failed gave exit status $status"
[ "$(sqlite3 "$out/h.sqlite" "SELECT count(*) FROM launches")" = "$launches_before" ] ||
  fail "a failed run left its launch row"
[ "$(sqlite3 "$out/h.sqlite" "SELECT count(*) FROM games")" = "$games_before" ] ||
  fail "a failed run left its games"
echo "PASS"
