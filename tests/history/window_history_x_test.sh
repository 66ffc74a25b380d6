#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's history, run whole in a real X server: a seeded run keeps the simulator's games,
# --export-csv gives the table's rows, a run killed with SIGKILL leaves a whole file without
# gaps that the next run opens, a file that is not a history is moved aside, two windows on one
# folder keep all their games, and the key D opens the counter, remembered at the next launch.
#
#   window_history_x_test.sh MAROVEL MAROVEL_SIM HISTORY_DUMP OUTPUT_DIR
#
# Runs itself in an Xvfb of its own; exits 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
marovel=$1 sim=$2 dump=$3 out=$4

. "$(dirname "$0")/../in_x.sh"
run_in_x 1280x1024 xdotool sqlite3 -- "$@"
export QT_QPA_PLATFORM=xcb
rm -rf "$out" && mkdir -p "$out"
# Settings and the default data folder of the test's own.
export XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
rows() { sqlite3 "$1" "$2"; }

# 1. A seeded run keeps the games of the simulator's trace.
"$sim" --seed 11 --games 150 --trace "$out/sim-11.jsonl" >/dev/null
status=0
timeout 120 "$marovel" --seed 11 --speed max --autostart --games 150 --data-dir "$out/d" || status=$?
[ "$status" -eq 0 ] || fail "seeded run: status $status"
"$dump" "$out/d/history.sqlite" >"$out/window-11.jsonl"
if cmp -s "$out/sim-11.jsonl" "$out/window-11.jsonl"; then
  echo "ok: 150 rows, equal to marovel-sim's trace"
else
  fail "the stored games differ from marovel-sim's trace"
fi
# Played at Max: not one of them watched.
[ "$(sqlite3 "$out/d/history.sqlite" "SELECT count(*) FROM game_pace WHERE watched = 0")" = 150 ] ||
  fail "games played at Max are not kept as played fast"

# 2. --export-csv: a byte order mark, then the table's rows; one day; bad input.
# Without the three local-time columns at the end.
csv_rows() { sed '1s/^\xEF\xBB\xBF//' "$1" | tr -d '\r' | sed 's/,[^,]*,[^,]*,[^,]*$//'; }
table_rows() { sqlite3 -csv -header "$out/d/history.sqlite" "SELECT * FROM games $1 ORDER BY id" | tr -d '\r'; }
# The export reads the file as it stands and leaves no companion beside it.
companions() { for c in -wal -shm; do [ ! -e "$out/d/history.sqlite$c" ] || echo "history.sqlite$c"; done; }
# (The dump's reader left them; the shell, which may write, takes them away as it closes.)
rows "$out/d/history.sqlite" "PRAGMA application_id" >/dev/null
[ -z "$(companions)" ] || fail "before the export: $(companions)"
"$marovel" --export-csv "$out/all.csv" --data-dir "$out/d" || fail "--export-csv: status $?"
[ -z "$(companions)" ] || fail "--export-csv left $(companions) behind"
[ "$(head -c 3 "$out/all.csv" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "no byte order mark"
cmp -s <(csv_rows "$out/all.csv") <(table_rows "") && echo "ok: the CSV rows are the table's" ||
  fail "the CSV rows differ from the table's"
today=$(date +%F)
"$marovel" --export-csv "$out/today.csv" --day "$today" --data-dir "$out/d" || fail "--day: status $?"
cmp -s <(csv_rows "$out/today.csv") <(table_rows "") || fail "--day $today: not today's games"
"$marovel" --export-csv "$out/other.csv" --day 2001-01-01 --data-dir "$out/d"
[ "$(csv_rows "$out/other.csv" | wc -l)" -eq 1 ] || fail "--day 2001-01-01: more than the header"
for args in "--day 2026-02-30" "--day today" "--data-dir $out/none"; do
  status=0
  # shellcheck disable=SC2086
  env -u DISPLAY "$marovel" --export-csv "$out/bad.csv" $args 2>"$out/bad.err" || status=$?
  [ "$status" -eq 2 ] && [ "$(wc -l <"$out/bad.err")" -eq 1 ] ||
    fail "--export-csv $args: status $status, $(cat "$out/bad.err")"
done
# A CSV that cannot be written is a file that cannot be written: status 2, as for a bad value.
status=0
env -u DISPLAY "$marovel" --export-csv "$out/no-such-folder/all.csv" --data-dir "$out/d" \
  2>"$out/bad.err" || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <"$out/bad.err")" -eq 1 ] ||
  fail "an export that cannot be written: status $status, $(cat "$out/bad.err")"

# 3. Killed during a fast run: the file is whole, games 1..k without a gap; the next run opens it.
no_gaps() {
  rows "$1" "SELECT count(*) FROM (SELECT launch, count(*) AS n, min(game) AS lo, max(game) AS hi
             FROM games GROUP BY launch) WHERE lo <> 1 OR hi <> n"
}
count() { rows "$1" "SELECT count(*) FROM games" 2>/dev/null || echo 0; }
before=0
for run in 1 2; do
  "$marovel" --speed max --autostart --data-dir "$out/k" &
  pid=$!
  # Once this run has written, at a moment of its own within the next second.
  for _ in $(seq 1 200); do
    [ "$(count "$out/k/history.sqlite")" -gt "$before" ] && break
    sleep 0.1
  done
  sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  k=$(count "$out/k/history.sqlite")
  [ "$(rows "$out/k/history.sqlite" "PRAGMA integrity_check")" = ok ] || fail "killed: not whole"
  [ "$(no_gaps "$out/k/history.sqlite")" = 0 ] || fail "killed: a gap in the games"
  [ "$k" -gt "$before" ] || fail "killed run $run: no games kept"
  echo "ok: killed run $run, $((k - before)) games kept, whole and without a gap"
  before=$k
done
timeout 60 "$marovel" --seed 3 --speed max --autostart --games 5 --data-dir "$out/k" ||
  fail "the run after the kills: status $?"
[ "$(rows "$out/k/history.sqlite" "SELECT count(*) FROM launches")" = 3 ] || fail "three launches"

# 4. A file that is not a history is moved aside whole; a fresh history begins.
mkdir -p "$out/bad"
printf 'these are my notes, not a history\n' >"$out/bad/history.sqlite"
timeout 60 "$marovel" --seed 1 --speed max --autostart --games 10 --data-dir "$out/bad" ||
  fail "with a bad file: status $?"
moved=$(ls "$out/bad" | grep '^history\.damaged-.*\.sqlite$' || true)
[ -n "$moved" ] && [ "$(cat "$out/bad/$moved")" = "these are my notes, not a history" ] ||
  fail "the bad file was not moved aside whole ($(ls "$out/bad"))"
[ "$(rows "$out/bad/history.sqlite" "SELECT count(*) FROM games")" = 10 ] || fail "no fresh history"

# 5. Two windows at once on one folder keep every game, each its simulator's course.
"$sim" --seed 21 --games 300 --trace "$out/sim-21.jsonl" >/dev/null
"$sim" --seed 22 --games 300 --trace "$out/sim-22.jsonl" >/dev/null
"$marovel" --seed 21 --speed max --autostart --games 300 --data-dir "$out/two" &
a=$!
"$marovel" --seed 22 --speed max --autostart --games 300 --data-dir "$out/two" &
b=$!
sa=0 sb=0
wait "$a" || sa=$?
wait "$b" || sb=$?
[ "$sa" -eq 0 ] && [ "$sb" -eq 0 ] || fail "two windows: status $sa and $sb"
[ "$(rows "$out/two/history.sqlite" "PRAGMA integrity_check")" = ok ] || fail "two windows: not whole"
"$dump" "$out/two/history.sqlite" | sort >"$out/two.jsonl"
if cmp -s <(sort "$out/sim-21.jsonl" "$out/sim-22.jsonl") "$out/two.jsonl"; then
  echo "ok: two windows at once kept all 600 games"
else
  fail "two windows at once: the games differ from the simulator's"
fi

# 6. D opens the counter beside the machine; it opens again at the next launch.
counter_open() { xdotool search --onlyvisible --name '^Data counter - Marovel$' >/dev/null 2>&1; }
"$marovel" --data-dir "$out/d" &
pid=$!
wait_machine_window 30
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
xdotool key --window "$wid" d
wait_until 5 counter_open && echo "ok: D opened the counter" || fail "D did not open the counter"
kill "$pid"
wait "$pid" 2>/dev/null || true
"$marovel" --data-dir "$out/d" &
pid=$!
wait_machine_window 30
wait_until 5 counter_open && echo "ok: the counter opened again at the next launch" ||
  fail "the counter was not remembered"
kill "$pid"
wait "$pid" 2>/dev/null || true

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
