#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The data counter on a real screen under a real window manager (openbox in Xvfb), at the
# screen size given: opened with D it lies wholly on the screen (beside the machine wherever the
# two fit side by side, else over it); the machine window lies wholly on it too; both places and the
# counter's open state are remembered at the next launch; a remembered place that is off the
# screen now (a screen that became smaller) is not taken. Screenshots land in OUTPUT_DIR.
#
#   counter_place_x_test.sh MAROVEL OUTPUT_DIR WIDTHxHEIGHT
#
# Runs itself in an Xvfb of its own; exits 77 (skipped) when Xvfb, openbox or the X tools are missing.
set -euo pipefail

marovel=$1 out=$2 size=$3

. "$(dirname "$0")/../in_x.sh"
run_in_x ${size} openbox xdotool xprop xwininfo -- "$@"
sw=${size%x*} sh=${size#*x}
export QT_QPA_PLATFORM=xcb
rm -rf "$out"
mkdir -p "$out/runtime"
chmod 700 "$out/runtime"
export XDG_RUNTIME_DIR="$out/runtime" XDG_DATA_HOME="$out/data" XDG_CONFIG_HOME="$out/config"
export XDG_PICTURES_DIR="$out/pictures" LANG=${LANG:-C.UTF-8}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

start_openbox "$out/openbox.log"

# Waits until window `$1` is mapped, framed and still; prints its frame: x y w h.
settled_frame() {
  local id=$1
  # Not framed: a place off every screen, so that the caller's check fails and says so.
  if ! wait_framed "$id"; then
    echo "-100000 -100000 0 0"
    return
  fi
  local cx cy cw ch el er et eb
  read -r cx cy < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
  read -r cw ch < <(xwininfo -id "$id" | awk '/^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print w, h}')
  read -r el er et eb < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((cx - el)) $((cy - et)) $((cw + el + er)) $((ch + et + eb))"
}
on_screen() {
  local what=$1 x=$2 y=$3 w=$4 h=$5
  echo "$what: frame ${w}x${h} at ($x,$y) on ${sw}x${sh}"
  if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt "$sw" ] || [ $((y + h)) -gt "$sh" ]; then
    fail "$what is not wholly on the ${sw}x${sh} screen"
  fi
}
launch() {
  "$marovel" --data-dir "$out/history" "$@" 2>>"$out/marovel.err" &
  pid=$!
  wait_machine_window 90 "$out/marovel.err"
}
# The counter: a shown window whose title ends in the program's name, other than the machine.
counter_window() {
  local found=""
  for _ in $(seq 1 100); do
    found=$(xdotool search --onlyvisible --name 'Marovel$' 2>/dev/null | grep -v "^$wid\$" | head -n1 || true)
    [ -n "$found" ] && break
    sleep 0.2
  done
  echo "$found"
}
quit() {
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  xdotool mousemove --window "$wid" 300 300 key ctrl+q
  timeout 10 tail --pid="$pid" -f /dev/null || fail "Ctrl+Q did not end the program"
  wait "$pid" || fail "exit status $?"
  pid=
}

# 1. First launch: the machine whole on the screen; D opens the counter whole on it too.
launch --autostart
read -r mx my mw mh < <(settled_frame "$wid")
on_screen "machine" "$mx" "$my" "$mw" "$mh"
xdotool windowactivate --sync "$wid" 2>/dev/null || true
xdotool mousemove --window "$wid" 300 300 key d
cid=$(counter_window)
[ -n "$cid" ] || { fail "D opened no counter"; exit 1; }
read -r cx cy cw ch < <(settled_frame "$cid")
on_screen "counter" "$cx" "$cy" "$cw" "$ch"
# Where the machine and the counter at its smallest width (360) fit side by side, they lie so:
# the machine, placed by the program, moves aside if it must.
read -r mx my mw mh < <(settled_frame "$wid")
on_screen "machine beside the counter" "$mx" "$my" "$mw" "$mh"
if [ $((mw + 8 + 360 + cw - $(xwininfo -id "$cid" | awk '/^  Width/ {print $NF}'))) -le "$sw" ] &&
  [ "$cx" -lt $((mx + mw)) ] && [ $((cx + cw)) -gt "$mx" ]; then
  fail "the machine and the counter fit side by side, yet the counter lies over the machine"
fi
# Where the counter lies over the machine (its left part, on a small screen), the machine
# never comes over it: not when it is activated, clicked or given a key.
overlap=0
[ "$cx" -lt $((mx + mw)) ] && [ $((cx + cw)) -gt "$mx" ] && [ "$cy" -lt $((my + mh)) ] && [ $((cy + ch)) -gt "$my" ] && overlap=1
above() { # whether the counter is stacked above the machine
  local stack i=0 mpos=0 cpos=0 w
  stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  for w in $stack; do
    i=$((i + 1))
    [ $((w)) -eq "$wid" ] && mpos=$i
    [ $((w)) -eq "$cid" ] && cpos=$i
  done
  [ "$cpos" -gt "$mpos" ] && return 0
  echo "stacking, bottom to top: $stack; machine $wid at $mpos, counter $cid at $cpos"
  return 1
}
if [ "$overlap" -eq 1 ]; then
  echo "the counter lies over the machine: its left part at x=$cx, the machine's right edge at $((mx + mw))"
  for how in "windowactivate --sync $wid" "mousemove --window $wid 20 20 click 1" "key --window $wid space"; do
    # shellcheck disable=SC2086
    xdotool $how 2>/dev/null || true
    sleep 0.5
    above || fail "after xdotool $how the machine lies over the counter"
  done
  xdotool key --window "$wid" space 2>/dev/null || true
fi
sleep 2
command -v import >/dev/null && import -window root "$out/screen-${size}.png"
# The counter moved by the user, then the program ended with it open.
read -r el _ et _ < <(xprop -id "$cid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
xdotool windowmove "$cid" $((20 + el)) $((cy + et))
sleep 0.5
read -r cx2 cy2 cw2 ch2 < <(settled_frame "$cid")
on_screen "counter moved" "$cx2" "$cy2" "$cw2" "$ch2"
quit
grep -A2 geometry "$out/config/marovel/marovel.conf"

# 2. Next launch: the counter opens again where it was left.
launch
cid=$(counter_window)
[ -n "$cid" ] || fail "the counter was open at the end, yet it did not open again"
if [ -n "$cid" ]; then
  read -r cx3 cy3 cw3 ch3 < <(settled_frame "$cid")
  on_screen "counter again" "$cx3" "$cy3" "$cw3" "$ch3"
  [ "$cx3" -eq "$cx2" ] && [ "$cy3" -eq "$cy2" ] || fail "the counter came back at ($cx3,$cy3), not ($cx2,$cy2)"
fi
quit

# 3. Places remembered off the screen (a larger screen before) are not taken.
conf="$out/config/marovel/marovel.conf"
sed -i -E 's/^(machine|counter)=@Rect\([0-9-]+ [0-9-]+/\1=@Rect(5000 4000/' "$conf"
grep -q 'Rect(5000 4000' "$conf" || fail "the remembered places are not in $conf"
launch
read -r mx my mw mh < <(settled_frame "$wid")
on_screen "machine from an off-screen place" "$mx" "$my" "$mw" "$mh"
cid=$(counter_window)
if [ -n "$cid" ]; then
  read -r cx cy cw ch < <(settled_frame "$cid")
  on_screen "counter from an off-screen place" "$cx" "$cy" "$cw" "$ch"
fi
quit

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
