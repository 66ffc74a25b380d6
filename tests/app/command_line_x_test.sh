#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# marovel's command line, run whole in a real X server: a seeded run's trace is the simulator's
# at Max and at ×10, --games ends the program with status 0, --watch-from plays the earlier
# games at Max and the chosen one in real time, and bad values, unwritable files and a missing
# display end with one line and status 2 before anything opens; settings that cannot be written
# are said once while play goes on.
#
#   command_line_x_test.sh MAROVEL MAROVEL_SIM OUTPUT_DIR
#
# Runs itself in an Xvfb of its own; exits 77 (skipped) when Xvfb is missing.
set -euo pipefail

marovel=$1 sim=$2 out=$3

. "$(dirname "$0")/../in_x.sh"
run_in_x 1280x1024 -- "$@"
export QT_QPA_PLATFORM=xcb
# The history and the settings of the test's own, not the user's.
export XDG_DATA_HOME="$out.data" XDG_CONFIG_HOME="$out.config"
mkdir -p "$out" "$out/runtime"
rm -f "$out"/*.*
chmod 700 "$out/runtime"
export XDG_RUNTIME_DIR="$out/runtime" # Qt warns on stderr without one
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Status and stderr of a run: run_status NAME ARGS...
run_status() {
  local name=$1
  shift
  local status=0
  timeout 60 "$@" >"$out/$name.out" 2>"$out/$name.err" || status=$?
  echo "$status"
}

# 1. Seeded runs give the simulator's trace.
for speed_games in "max 150" "10 3"; do
  read -r speed games <<<"$speed_games"
  "$sim" --seed 11 --games "$games" --trace - | grep '^{' >"$out/sim-$speed.jsonl"
  status=$(run_status "seed-$speed" "$marovel" --seed 11 --speed "$speed" --autostart \
    --games "$games" --trace "$out/window-$speed.jsonl")
  [ "$status" -eq 0 ] || fail "--speed $speed --games $games: status $status"
  if cmp -s "$out/sim-$speed.jsonl" "$out/window-$speed.jsonl"; then
    echo "ok: --speed $speed, $games games: the trace is the simulator's"
  else
    fail "--speed $speed: the trace differs from marovel-sim's"
    diff "$out/sim-$speed.jsonl" "$out/window-$speed.jsonl" | head -5
  fi
done

# 2. --watch-from 5: games 1 to 4 at Max, game 5 in real time.
field() { grep -o "\"$2\":[0-9]*" <<<"$1" | cut -d: -f2; }
game5=$(sed -n 5p "$out/sim-max.jsonl")
game5_ms=$(($(field "$game5" end_ms) - $(field "$game5" start_ms)))
before_ms=$(field "$game5" start_ms)
started=$(date +%s%N)
status=$(run_status watch "$marovel" --seed 11 --autostart --watch-from 5 --games 5 \
  --trace "$out/watch.jsonl")
took_ms=$((($(date +%s%N) - started) / 1000000))
[ "$status" -eq 0 ] || fail "--watch-from: status $status"
# Games 1 to 4 in machine time are the simulator's; game 5 in real time starts on time.
cmp -s <(head -n 4 "$out/sim-max.jsonl") <(head -n 4 "$out/watch.jsonl") ||
  fail "--watch-from: the games before game 5 differ from the simulator's"
[ "$(field "$(sed -n 5p "$out/watch.jsonl")" start_ms)" = "$before_ms" ] ||
  fail "--watch-from: game 5 did not start on time"
echo "--watch-from 5: game 5 lasts $game5_ms ms, the four before $before_ms ms; the run took $took_ms ms"
if [ "$took_ms" -lt "$game5_ms" ] || [ "$took_ms" -gt $((game5_ms + before_ms / 2)) ]; then
  fail "--watch-from 5 took $took_ms ms: game 5 is not the only game played in real time"
fi

# 3. Replays: a script that fits gives the simulator's trace; one that runs out stops after its
# last complete game and one that does not fit stops at once, with the simulator's words.
# Game 1 without a reach; game 2 a normal reach miss on 5.
printf '14 4\n12 0\n14 9\n14 2\n14 5\n12 1\n9 1\n20 0\n14 8\n' >"$out/fits.txt"
printf '14 4\n9 0\n' >"$out/misfit.txt"
for case in "fits.txt 2 0" "fits.txt 5 0" "misfit.txt 3 2"; do
  read -r script games want <<<"$case"
  sim_status=0
  "$sim" --draw-script "$out/$script" --games "$games" --trace - 2>"$out/sim-replay.err" |
    grep '^{' >"$out/sim-replay.jsonl" || sim_status=$?
  status=$(run_status replay "$marovel" --replay "$out/$script" --speed max --autostart \
    --games "$games" --trace "$out/replay.jsonl")
  [ "$status" -eq "$want" ] || fail "--replay $script --games $games: status $status, not $want"
  cmp -s "$out/sim-replay.jsonl" "$out/replay.jsonl" ||
    fail "--replay $script --games $games: the trace differs from marovel-sim's"
  cmp -s <(sed 's/^marovel-sim: /marovel: /' "$out/sim-replay.err") "$out/replay.err" ||
    fail "--replay $script --games $games: says '$(cat "$out/replay.err")'," \
      "the simulator '$(cat "$out/sim-replay.err")'"
  echo "ok: --replay $script --games $games: status $status, $(wc -l <"$out/replay.jsonl") games, $(cat "$out/replay.err")"
done

# 4. Bad input: one line on stderr, status 2, nothing opened (no display needed to say so).
bad_cases=(
  "--speed 3"
  "--games 0"
  "--watch-from x"
  "--seed -5"
  "--trace /nonexistent-dir/t.jsonl"
)
for args in "${bad_cases[@]}"; do
  # shellcheck disable=SC2086
  status=$(run_status bad env -u DISPLAY "$marovel" $args)
  lines=$(wc -l <"$out/bad.err")
  if [ "$status" -ne 2 ] || [ "$lines" -ne 1 ] || grep -q "display" "$out/bad.err"; then
    fail "$args: status $status, $lines lines: $(cat "$out/bad.err")"
  else
    echo "ok: $args -> $(cat "$out/bad.err")"
  fi
done

# 5. No display: one line, status 2; --help and --version need none.
for display in unset :4321; do
  if [ "$display" = unset ]; then
    status=$(run_status nodisplay env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$marovel")
  else
    status=$(run_status nodisplay env -u QT_QPA_PLATFORM DISPLAY="$display" "$marovel")
  fi
  lines=$(wc -l <"$out/nodisplay.err")
  if [ "$status" -ne 2 ] || [ "$lines" -ne 1 ] || ! grep -q "no display found" "$out/nodisplay.err"; then
    fail "DISPLAY $display: status $status: $(cat "$out/nodisplay.err")"
  else
    echo "ok: DISPLAY $display -> $(cat "$out/nodisplay.err")"
  fi
done
# In a Japanese locale both say it in Japanese, the missing display too (said before Qt's
# application object, and with it the catalogues, could be made).
status=$(run_status nodisplay env -u QT_QPA_PLATFORM DISPLAY=:4321 LANG=ja_JP.UTF-8 LC_ALL= LANGUAGE= "$marovel")
if [ "$status" -eq 2 ] && grep -q "ディスプレイが見つかりません" "$out/nodisplay.err"; then
  echo "ok: in Japanese -> $(cat "$out/nodisplay.err")"
else
  fail "no display in Japanese: status $status: $(cat "$out/nodisplay.err")"
fi
status=$(run_status bad env -u DISPLAY LANG=ja_JP.UTF-8 LC_ALL= LANGUAGE= "$marovel" --games 0)
if [ "$status" -eq 2 ] && grep -q "を参照" "$out/bad.err"; then
  echo "ok: in Japanese -> $(cat "$out/bad.err")"
else
  fail "a bad value in Japanese: status $status: $(cat "$out/bad.err")"
fi
# A run that cannot open its window leaves an earlier trace as it was.
printf 'earlier\n' >"$out/kept.jsonl"
status=$(run_status nodisplay env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$marovel" \
  --trace "$out/kept.jsonl")
if [ "$status" -eq 2 ] && [ "$(cat "$out/kept.jsonl")" = earlier ]; then
  echo "ok: no display, the earlier trace kept"
else
  fail "no display with --trace: status $status, the trace now holds $(wc -c <"$out/kept.jsonl") bytes"
fi
for option in --help --version; do
  status=$(run_status text env -u DISPLAY "$marovel" "$option")
  [ "$status" -eq 0 ] && [ -s "$out/text.out" ] || fail "$option without a display: status $status"
done
grep -q "^marovel [0-9]" "$out/text.out" || fail "--version says $(cat "$out/text.out")"

# 6. Settings that cannot be written (their folder under a plain file, which stops root too):
# said once on stderr; play goes on to the end and the games are kept.
touch "$out/plain"
status=$(run_status unwritable env XDG_CONFIG_HOME="$out/plain/conf" "$marovel" --seed 11 \
  --speed max --autostart --reduce-flashing --games 20 --trace "$out/unwritable.jsonl")
said=$(grep -c "settings" "$out/unwritable.err" || true)
if [ "$status" -eq 0 ] && [ "$(wc -l <"$out/unwritable.err")" -eq 1 ] && [ "$said" -eq 1 ] &&
  [ "$(wc -l <"$out/unwritable.jsonl")" -eq 20 ]; then
  echo "ok: unwritable settings -> $(cat "$out/unwritable.err")"
else
  fail "unwritable settings: status $status, $(wc -l <"$out/unwritable.jsonl") games: $(cat "$out/unwritable.err")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
