#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window keeps its history's promise, run whole in a real X server: no output may name an
# input, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE, SIGALRM and the X server going end
# play as End does, a lock held by another program when the
# window closes sends the games to a spill file that the next launch takes in, a newer file is
# left alone and said so, a folder whose name is not UTF-8 is used as it is, and an export to "-"
# goes to standard output.
#
#   window_keeping_x_test.sh MAROVEL MAROVEL_SIM HISTORY_DUMP OUTPUT_DIR
#
# Runs itself in an Xvfb of its own; exits 77 (skipped) when Xvfb or sqlite3 is missing.
set -euo pipefail
marovel=$1 sim=$2 dump=$3 out=$4

. "$(dirname "$0")/../in_x.sh"
run_in_x 1280x1024 sqlite3 -- "$@"
export QT_QPA_PLATFORM=xcb
rm -rf "$out" && mkdir -p "$out"
export XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
games() { sqlite3 "$1" "SELECT count(*) FROM games" 2>/dev/null || echo 0; }
digest() { { cat "$@" 2>/dev/null || true; } | sha256sum; }

# A history to protect.
timeout 60 "$marovel" --seed 1 --speed max --autostart --games 200 --data-dir "$out/d" ||
  fail "the first run: status $?"
h=$out/d/history.sqlite
printf '12 1\n' >"$out/script.txt"

# 1. Outputs that name an input: refused with one line and status 2, nothing changed.
while IFS='|' read -r name args; do
  before=$(digest "$h" "$h-wal" "$out/script.txt")
  status=0
  # shellcheck disable=SC2086
  timeout 60 "$marovel" --data-dir "$out/d" $args 2>"$out/refused.err" >/dev/null || status=$?
  after=$(digest "$h" "$h-wal" "$out/script.txt")
  if [ "$status" -eq 2 ] && [ "$(wc -l <"$out/refused.err")" -eq 1 ] && [ "$before" = "$after" ]; then
    echo "ok: $name refused"
  else
    fail "$name: status $status, changed: $([ "$before" = "$after" ] && echo no || echo yes), $(cat "$out/refused.err")"
  fi
done <<EOF
--export-csv over the history|--export-csv $h
--export-csv over its WAL|--export-csv $h-wal
--export-csv over it by another name|--export-csv $out/d/../d/./history.sqlite
--trace over the history|--trace $h --seed 1 --autostart --speed max --games 300
--trace over the draw script|--trace $out/script.txt --replay $out/script.txt --autostart --games 3
the draw script as the history|--replay $h --autostart --games 3
--export-csv over a spill file's name|--export-csv $out/d/history.spill-20300101T000000Z-1-1.jsonl
--export-csv over the record of its check|--export-csv $h.checked
--trace over the settings|--trace $out/config/marovel/marovel.conf --seed 1 --autostart --games 3
EOF

# 2. --export-csv - writes to standard output, and a failed export leaves what was there.
"$marovel" --export-csv - --data-dir "$out/d" >"$out/stdout.csv" || fail "--export-csv -: status $?"
[ "$(sed 1d "$out/stdout.csv" | wc -l)" -eq 200 ] && [ ! -e ./- ] && echo "ok: --export-csv - to stdout" ||
  fail "--export-csv -: $(wc -l <"$out/stdout.csv") lines"
printf 'keep me\n' >"$out/kept.csv"
"$marovel" --export-csv "$out/kept.csv" --data-dir "$out/none" 2>/dev/null && fail "an export of no history"
[ "$(cat "$out/kept.csv")" = "keep me" ] || fail "a failed export replaced its target"
[ -z "$(find "$out" -maxdepth 1 -name '.kept.csv.tmp-*')" ] || fail "a failed export left its temporary file"

# 3. SIGTERM, SIGINT, SIGHUP and the other signals that end a program end play as End does:
# status 0, every game of the trace kept.
for sig in TERM INT HUP QUIT USR1 PIPE ALRM; do
  dir=$out/sig-$sig
  "$marovel" --seed 5 --speed max --autostart --trace "$out/sig-$sig.jsonl" --data-dir "$dir" \
    2>"$out/sig-$sig.err" &
  pid=$!
  for _ in $(seq 1 300); do
    [ "$(games "$dir/history.sqlite")" -gt 1000 ] && break
    sleep 0.1
  done
  kill -s "$sig" "$pid"
  status=0
  wait "$pid" || status=$?
  lines=$(wc -l <"$out/sig-$sig.jsonl")
  kept=$(games "$dir/history.sqlite")
  if [ "$status" -eq 0 ] && [ "$lines" -gt 1000 ] && [ "$kept" -eq "$lines" ] &&
    ! grep -q 'not kept' "$out/sig-$sig.err" && [ "$(tail -c1 "$out/sig-$sig.jsonl" | od -An -c | tr -d ' ')" = '\n' ]; then
    echo "ok: SIG$sig ended play with status 0, all $kept games kept"
  else
    fail "SIG$sig: status $status, $lines trace lines, $kept games kept; $(cat "$out/sig-$sig.err")"
  fi
done

# 3b. The X server goes (a logout): Qt ends the program with status 1, and the last second is
# kept all the same, in the history or a spill file, the trace whole.
if command -v Xvfb >/dev/null; then
  dir=$out/x-gone
  mkdir -p "$dir"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$out/x-gone.display" 2>/dev/null &
  xpid=$!
  for _ in $(seq 1 100); do [ -s "$out/x-gone.display" ] && break; sleep 0.1; done
  DISPLAY=:$(cat "$out/x-gone.display") "$marovel" --seed 5 --speed max --autostart \
    --trace "$out/x-gone.jsonl" --data-dir "$dir" 2>"$out/x-gone.err" &
  pid=$!
  for _ in $(seq 1 300); do
    [ "$(games "$dir/history.sqlite")" -gt 1000 ] && break
    sleep 0.1
  done
  kill "$xpid"
  wait "$xpid" || true
  status=0
  wait "$pid" || status=$?
  lines=$(wc -l <"$out/x-gone.jsonl")
  spilled=$(cat "$dir"/history.spill-*.jsonl 2>/dev/null | grep -c '"ended_at"' || true)
  kept=$(( $(games "$dir/history.sqlite") + spilled ))
  if [ "$lines" -gt 1000 ] && [ "$kept" -eq "$lines" ] && ! grep -q 'not kept' "$out/x-gone.err" &&
    [ "$(tail -c1 "$out/x-gone.jsonl" | od -An -c | tr -d ' ')" = '\n' ]; then
    echo "ok: the X server gone, status $status, all $kept games kept"
  else
    fail "the X server gone: status $status, $lines trace lines, $kept games kept; $(cat "$out/x-gone.err")"
  fi
fi

# 4. Another program holds the lock as the window closes: the games wait in a spill file, and the
# next launch takes them in, each once.
"$sim" --seed 7 --games 3000 --trace "$out/sim-7.jsonl" >/dev/null
(echo 'BEGIN EXCLUSIVE;'; sleep 8; echo 'COMMIT;') | sqlite3 "$h" &
locker=$!
sleep 1
status=0
timeout 60 "$marovel" --seed 7 --speed max --autostart --games 3000 --data-dir "$out/d" \
  2>"$out/locked.err" || status=$?
spills=$(find "$out/d" -maxdepth 1 -name 'history.spill-*.jsonl' | wc -l)
[ "$status" -eq 0 ] && [ "$spills" -ge 1 ] && grep -q 'spill' "$out/locked.err" ||
  fail "closing while locked: status $status, $spills spill files; $(cat "$out/locked.err")"
wait "$locker" || true
timeout 60 "$marovel" --seed 8 --speed max --autostart --games 5 --data-dir "$out/d" 2>"$out/next.err" ||
  fail "the next launch: status $?"
[ -z "$(find "$out/d" -maxdepth 1 -name 'history.spill-*')" ] || fail "spill files left after the next launch"
launch=$(sqlite3 "$h" "SELECT id FROM launches WHERE seed = '7'")
"$dump" "$h" "$launch" >"$out/window-7.jsonl"
if cmp -s "$out/sim-7.jsonl" "$out/window-7.jsonl"; then
  echo "ok: the 3000 games of a run closed under a lock are all in the history"
else
  fail "the spilled run's games differ from the simulator's ($(wc -l <"$out/window-7.jsonl") lines)"
fi

# 5. A history from a newer build is left as it is, said at launch; the games wait beside it.
mkdir -p "$out/newer"
cp "$h" "$out/newer/history.sqlite"
sqlite3 "$out/newer/history.sqlite" "PRAGMA user_version=99"
before=$(digest "$out/newer/history.sqlite")
timeout 60 "$marovel" --seed 9 --speed max --autostart --games 10 --data-dir "$out/newer" \
  2>"$out/newer.err" || fail "beside a newer file: status $?"
[ "$(digest "$out/newer/history.sqlite")" = "$before" ] || fail "the newer file was changed"
grep -q 'newer Marovel' "$out/newer.err" || fail "the newer file was not said on stderr"
spilled=$(cat "$out"/newer/history.spill-*.jsonl 2>/dev/null | grep -c '"ended_at"' || true)
[ "$spilled" -eq 10 ] && echo "ok: a newer file left alone, its 10 games beside it" ||
  fail "beside a newer file: $spilled games spilled"

# 6. A folder whose name is not UTF-8 is used as it is.
odd=$(printf '%s/caf\xe9' "$out")
timeout 60 "$marovel" --seed 1 --speed max --autostart --games 7 --data-dir "$odd" ||
  fail "a non-UTF-8 folder: status $?"
[ "$(games "$odd/history.sqlite")" -eq 7 ] && echo "ok: a folder named in Latin-1 keeps its games" ||
  fail "the non-UTF-8 folder holds no history ($(ls "$out" | od -c | head -3))"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
