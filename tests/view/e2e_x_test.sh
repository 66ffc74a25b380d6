#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end in a real X server: start marovel, find its window by title, click Start, pause during
# the first game, wait until the reels stand still, read the games counter off a screenshot (it
# must read 1), click End and see the program exit with status 0 within a second.
#
#   e2e_x_test.sh MAROVEL VIEW_PROBE OUTPUT_DIR
#
# Runs itself in an Xvfb of its own; exits 77 (skipped) when Xvfb or the X tools are missing.
set -euo pipefail

marovel=$1 probe=$2 out=$3

. "$(dirname "$0")/../in_x.sh"
run_in_x 1280x1024 -- "$@"

for tool in xdotool import convert compare md5sum; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

mkdir -p "$out"
# The history and the settings of the test's own, not the user's.
export XDG_DATA_HOME="$out.data" XDG_CONFIG_HOME="$out.config"
rm -f "$out"/*.png "$out"/*.ppm

# Where things are, and the games counter as the window draws 0, 1 and 2.
read -r _ start_x start_y < <(QT_QPA_PLATFORM=offscreen "$probe" places | grep '^start')
read -r _ end_x end_y < <(QT_QPA_PLATFORM=offscreen "$probe" places | grep '^end')
read -r _ cx cy cw ch < <(QT_QPA_PLATFORM=offscreen "$probe" places | grep '^counter')
for n in 0 1 2; do
  QT_QPA_PLATFORM=offscreen "$probe" counter "$n" "$out/counter-$n.png"
done

QT_QPA_PLATFORM=xcb "$marovel" &
pid=$!
cleanup() { kill "$pid" 2>/dev/null || true; }
trap cleanup EXIT

wait_machine_window 30
echo "window $wid"
import -window "$wid" "$out/start.png"

xdotool mousemove --window "$wid" "$start_x" "$start_y" click 1
clicked=$(date +%s%N)

# The first game starts 1.5 s after the click and the next one no sooner than 7 s after it; in
# between the games counter reads 1. Space pauses play there (the program is under load from
# other tests, and a slow screenshot would miss the short still moments between games); then
# wait until shots of the reels taken over 0.6 s or more are all the same, for at most 40 s.
# Shots are taken as PPM, which is quick to write.
sleep 3
xdotool key --window "$wid" space
reels="560x160+130+220"
shot() { import -silent -window "$wid" "$out/now.ppm"; }
reel_hash() { convert "$out/now.ppm" -crop "$reels" +repage rgb:- | md5sum | cut -d' ' -f1; }
last="" since=0 still=no
deadline=$(($(date +%s) + 40))
while [ "$(date +%s)" -lt "$deadline" ]; do
  shot
  now=$(date +%s%N)
  hash=$(reel_hash)
  if [ "$hash" != "$last" ]; then
    last=$hash since=$now
  elif [ $((now - since)) -ge 600000000 ]; then
    still=yes
    break
  fi
  sleep 0.1
done
[ "$still" = yes ] || { echo "FAIL: the reels never stood still"; exit 1; }
echo "reels still $(((now - clicked) / 1000000)) ms after the click"
convert "$out/now.ppm" "$out/stopped.png"

# The games counter: nearest of the three renderings, and near enough.
convert "$out/stopped.png" -crop "${cw}x${ch}+${cx}+${cy}" +repage "$out/counter-screen.png"
best="" best_ae=999999
for n in 0 1 2; do
  ae=$(compare -metric AE -fuzz 12% "$out/counter-screen.png" "$out/counter-$n.png" null: 2>&1 || true)
  ae=${ae%% *}
  echo "counter vs $n: $ae pixels differ"
  if [ "$ae" -lt "$best_ae" ]; then best=$n best_ae=$ae; fi
done
if [ "$best" != "1" ] || [ "$best_ae" -gt $((cw * ch / 20)) ]; then
  echo "FAIL: the games counter does not read 1 (nearest: $best, $best_ae pixels off)"
  exit 1
fi

xdotool mousemove --window "$wid" "$end_x" "$end_y" click 1
if ! wait_until 1 ended "$pid"; then
  echo "FAIL: still running a second after End"
  exit 1
fi
trap - EXIT
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; exit 1; }
echo "PASS: the games counter read 1; End ended the program with status 0"
