#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader reads of the machine window, over AT-SPI in a real X server with a session
# bus of its own: each reel's symbol, and the statistics board's 12 counters, each with its
# caption as its name and the number the window shows as its value. The games counter is checked
# against the course of seed 11: the window plays at Max until game 30 starts, then in real
# time, where a game lasts seconds, so it reads 30 (31 on a slow host).
#
#   accessibility_x_test.sh MAROVEL READER OUTPUT_DIR
#
# Runs itself in an Xvfb of its own; exits 77 (skipped) when Xvfb, dbus-run-session or Python's
# pyatspi is missing.
set -euo pipefail

marovel=$1 reader=$2 out=$3

. "$(dirname "$0")/../in_x.sh"
run_in_x 1280x1024 dbus-run-session -- "$@"

python=/usr/bin/python3
[ -x "$python" ] || python=python3
if ! "$python" -c 'import pyatspi' 2>/dev/null; then
  echo "SKIP: python3-pyatspi is not installed (scripts/setup.sh installs it)"
  exit 77
fi
if [ -z "${MAROVEL_ON_BUS:-}" ]; then
  export MAROVEL_ON_BUS=1
  exec dbus-run-session -- "$0" "$@"
fi

rm -rf "$out"
mkdir -p "$out/runtime"
chmod 700 "$out/runtime"
export XDG_RUNTIME_DIR="$out/runtime" XDG_DATA_HOME="$out/data" XDG_CONFIG_HOME="$out/config"
# Qt tells AT-SPI only when a reader asks, or when told to always.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb

# Game 30 of seed 11 and then real time: a game lasts seconds, time enough to read the board.
"$marovel" --seed 11 --autostart --watch-from 30 2>"$out/marovel.err" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Until the window has reached game 30 (its tree is read whole each time).
for _ in $(seq 1 50); do
  "$python" "$reader" marovel >"$out/tree.tsv" || { fail "no application marovel on the bus"; break; }
  grep -qP "^label\t総回転数\t(30|31)$" "$out/tree.tsv" && break
  sleep 0.2
done
cat "$out/tree.tsv"

# role, name, description: the reels and the counters.
for reel in "Left reel" "Centre reel" "Right reel"; do
  grep -qP "^image\t$reel\tsymbol ([0-9]|1[0-3])$" "$out/tree.tsv" || fail "$reel: no symbol read"
done
counters=0
for caption in 総回転数 現在はまり数 確変当たり 通常当たり ノーマル当たり ノーマルはずれ \
  スーパー当たり スーパーはずれ 予告スーパー当たり 予告スーパーはずれ ポイント （再抽選数）; do
  if grep -qP "^label\t$caption\t-?[0-9]+$" "$out/tree.tsv"; then
    counters=$((counters + 1))
  else
    fail "the counter $caption is not read with a number"
  fi
done
echo "$counters counters read with their values"
games=$(grep -P "^label\t総回転数\t" "$out/tree.tsv" | cut -f3)
[ "$games" = 30 ] || [ "$games" = 31 ] || fail "総回転数 read $games, not game 30 of seed 11"
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
