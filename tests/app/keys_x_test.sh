#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The keys of the window pressed for real, under openbox in Xvfb: Return on the focused Start
# begins play, after which the focus stands on End; there Return and keypad Enter leave the
# program running; S turns the sound on and the settings keep it for the next launch (the sound
# device may be missing: nothing is heard then); and Ctrl+Q still ends it at once with status 0.
#
#   keys_x_test.sh MAROVEL OUTPUT_DIR
#
# Runs itself in an Xvfb of its own; exits 77 (skipped) when Xvfb, openbox or the X tools are
# missing.
set -euo pipefail

marovel=$1 out=$2

. "$(dirname "$0")/../in_x.sh"
run_in_x 1366x768 openbox xdotool xprop xwininfo -- "$@"
export QT_QPA_PLATFORM=xcb
rm -rf "$out"
mkdir -p "$out/runtime" "$out/data"
chmod 700 "$out/runtime"
export XDG_RUNTIME_DIR="$out/runtime" XDG_DATA_HOME="$out/data" XDG_CONFIG_HOME="$out/config"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

start_openbox "$out/openbox.log"

# Speed 50 so that games end within the test; the trace counts them.
"$marovel" --speed 50 --data-dir "$out/data" --trace "$out/trace.jsonl" 2>"$out/marovel.err" &
pid=$!
wait_machine_window 90 "$out/marovel.err"
wait_framed "$wid" || { echo "FAIL: the machine window was never framed"; exit 1; }
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"

# Return on Start (which has the focus at launch) begins play.
xdotool key --clearmodifiers Return
for _ in $(seq 1 100); do
  [ -s "$out/trace.jsonl" ] && break
  sleep 0.1
done
[ -s "$out/trace.jsonl" ] || fail "Return on the focused Start did not begin play"

# The focus is on End now; neither key ends the program.
for key in Return KP_Enter Return; do
  xdotool key --clearmodifiers "$key"
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || { fail "$key on End ended the program"; break; }
done

conf="$out/config/marovel/marovel.conf"
grep -q '^soundOn=true' "$conf" 2>/dev/null && fail "the sound is on before S"
xdotool key --clearmodifiers s
for _ in $(seq 1 50); do
  grep -q '^soundOn=true' "$conf" 2>/dev/null && break
  sleep 0.1
done
grep -q '^soundOn=true' "$conf" 2>/dev/null || fail "S did not turn the sound on and keep it: $(cat "$conf" 2>&1)"

if kill -0 "$pid" 2>/dev/null; then
  xdotool key --clearmodifiers ctrl+q
  if ! wait_until 5 ended "$pid"; then
    fail "Ctrl+Q did not end the program within 5 s"
  else
    status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "Ctrl+Q: exit status $status"
  fi
fi
echo "$(wc -l <"$out/trace.jsonl") games played"
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
