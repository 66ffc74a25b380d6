#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window under a real window manager (openbox in Xvfb): no maximise button or action, the
# frame centred on the screen, the top-left corner on the screen when the window is larger than
# it, and the program ending with status 0 within a second, every game kept in its history, when
# End is pressed at Max or while paused, and when the window is destroyed without a close request.
#
#   window_manager_x_test.sh MAROVEL VIEW_PROBE OUTPUT_DIR
#
# Runs itself in an Xvfb of its own; exits 77 (skipped) when Xvfb, openbox or the X tools are missing.
set -euo pipefail

marovel=$1 probe=$2 out=$3

. "$(dirname "$0")/../in_x.sh"
run_in_x 1280x1024 openbox xdotool xprop xwininfo sqlite3 -- "$@"
export QT_QPA_PLATFORM=xcb
# Nothing remembered from an earlier run: the first launch opens where a first launch does.
rm -rf "$out/config" "$out/data"
mkdir -p "$out/runtime"
chmod 700 "$out/runtime"
export XDG_RUNTIME_DIR="$out/runtime" XDG_DATA_HOME="$out/data" XDG_CONFIG_HOME="$out/config"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

start_openbox "$out/openbox.log"

# Starts marovel with the given arguments (and the environment in $with); sets pid and wid.
launch() {
  # shellcheck disable=SC2086
  env ${with:-} "$marovel" "$@" 2>>"$out/marovel.err" &
  pid=$!
  wait_machine_window 90 "$out/marovel.err"
  # Framed and placed before anything is measured.
  if ! wait_framed "$wid"; then
    fail "the window manager never framed the machine window"
    exit 1
  fi
}
# The client's absolute place and size, and the frame extents (left right top bottom).
geometry() {
  read -r cx cy < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
  read -r cw ch < <(xwininfo -id "$wid" | awk '/^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print w, h}')
  read -r el er et eb < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
}
# Ends the program by `how`: it must end, its window with it, within a second of the click or
# the destruction, with status 0; after a run at Max that includes writing out the games the
# history still holds.
ends_within_a_second() {
  local what=$1
  shift
  "$@"
  local started=$(date +%s%N)
  while kill -0 "$pid" 2>/dev/null && [ $(($(date +%s%N) - started)) -lt 1000000000 ]; do
    sleep 0.01
  done
  local took=$((($(date +%s%N) - started) / 1000000))
  if kill -0 "$pid" 2>/dev/null; then
    fail "$what: still running a second later"
    xwininfo -id "$wid" 2>/dev/null | grep -q IsViewable && fail "$what: the window is still there"
    timeout 10 tail --pid="$pid" -f /dev/null || kill "$pid"
  fi
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "$what: exit status $status"
  echo "$what: ended after $took ms, exit status $status"
}
# Every game that ended is in the history: the trace's lines against the history's rows.
all_games_kept() {
  local what=$1 dir=$2
  local traced kept
  traced=$(wc -l <"$dir/trace.jsonl")
  kept=$(sqlite3 "$dir/history.sqlite" 'SELECT count(*) FROM games')
  echo "$what: $traced games played, $kept kept in the history"
  [ "$traced" -gt 0 ] && [ "$traced" -eq "$kept" ] || fail "$what: $traced games played, $kept kept"
  grep -q 'not kept' "$out/marovel.err" && fail "$what: games were not kept: $(grep 'not kept' "$out/marovel.err")"
  return 0
}
# A fresh history and trace for a run at Max.
max_run() {
  rm -rf "$out/$1"
  mkdir -p "$out/$1"
  : >"$out/marovel.err"
  launch --autostart --speed max --data-dir "$out/$1" --trace "$out/$1/trace.jsonl"
}

# 1. The frame offers no maximise; close and minimise stay.
launch
actions=$(xprop -id "$wid" _NET_WM_ALLOWED_ACTIONS)
echo "$actions"
grep -q MAXIMIZE <<<"$actions" && fail "the window manager still allows maximising"
for a in _NET_WM_ACTION_CLOSE _NET_WM_ACTION_MINIMIZE _NET_WM_ACTION_MOVE; do
  grep -q "$a" <<<"$actions" || fail "$a is missing"
done

# 2. The frame, not the client area, is centred on the 1280x1024 screen.
geometry
fx=$((cx - el)) fy=$((cy - et)) fw=$((cw + el + er)) fh=$((ch + et + eb))
echo "client ${cw}x${ch} at ($cx,$cy); frame ${fw}x${fh} at ($fx,$fy)"
dx=$((2 * fx + fw - 1280)) dy=$((2 * fy + fh - 1024))
if [ "${dx#-}" -gt 2 ] || [ "${dy#-}" -gt 2 ]; then
  fail "the frame is not centred: its centre is off by ($((dx / 2)),$((dy / 2)))"
fi

# 3. End at Max and while paused, and a window destroyed without a close request.
read -r _ end_x end_y < <(QT_QPA_PLATFORM=offscreen "$probe" places | grep '^end')
ends_within_a_second "End at speed 1" xdotool mousemove --window "$wid" "$end_x" "$end_y" click 1
# Three seconds at Max make far more games than the history writes in a second: play keeps
# pace with the writer, so none is lost and the last of them are written at once.
max_run max-end
sleep 3
ends_within_a_second "End at Max" xdotool mousemove --window "$wid" "$end_x" "$end_y" click 1
all_games_kept "End at Max" "$out/max-end"
max_run max-paused
sleep 1
xdotool mousemove --window "$wid" 300 300 key space
sleep 0.3
ends_within_a_second "End while paused at Max" xdotool mousemove --window "$wid" "$end_x" "$end_y" click 1
all_games_kept "End while paused at Max" "$out/max-paused"
max_run max-destroyed
sleep 3
ends_within_a_second "the window destroyed at Max" xdotool windowclose "$wid"
all_games_kept "the window destroyed at Max" "$out/max-destroyed"

# 3b. A window destroyed from outside has no frame left to tell, so the place remembered is the
# one left before, never (0,0) unless the window really was there: after the destruction above,
# and after the X connection is killed (the window manager's "kill" of an unresponsive client).
conf="$out/config/marovel/marovel.conf"
check_remembered() {
  local what=$1 want=$2 got
  got=$(grep -E '^machine=' "$conf" 2>/dev/null | sed -E 's/^machine=@Rect\(([0-9-]+) ([0-9-]+) .*/\1 \2/' || true)
  echo "$what: the machine's remembered place is (${got:-nothing})"
  [ "$got" = "$want" ] || fail "$what: remembered (${got:-nothing}), not ($want)"
}
launch
geometry
left="$((cx - el)) $((cy - et))"
ends_within_a_second "End, to remember the place" xdotool mousemove --window "$wid" "$end_x" "$end_y" click 1
check_remembered "after End" "$left"
launch
sleep 0.3
xdotool windowkill "$wid"
timeout 10 tail --pid="$pid" -f /dev/null || kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
check_remembered "after the X connection was killed" "$left"
launch
sleep 0.3
ends_within_a_second "the window destroyed" xdotool windowclose "$wid"
check_remembered "after the window was destroyed" "$left"

# 4. Three times the size on a 1280x1024 screen: larger than the screen, its top-left corner and
# with it Start and End stay on the screen.
with=QT_SCALE_FACTOR=3 launch
geometry
echo "at QT_SCALE_FACTOR=3: client ${cw}x${ch} at ($cx,$cy), frame top-left ($((cx - el)),$((cy - et)))"
if [ $((cx - el)) -lt 0 ] || [ $((cy - et)) -lt 0 ]; then
  fail "the top-left corner is off the screen"
fi
ends_within_a_second "End at three times the size" xdotool windowclose "$wid"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
