#!/bin/sh
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A run interrupted by SIGINT or SIGTERM while it writes its trace and state: no temporary
# file is left, beside the outputs or in the temporary folder, and the outputs of an earlier
# run are as they were.
#
#   interrupted.sh MAROVEL_SIM
set -eu
sim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/tmp" "$dir/out"
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/../wait_until.sh"
# The run has its temporary files, in the temporary folder and beside the trace.
writing() { ls -A "$dir/tmp" | grep -q . && ls -A "$dir/out" | grep -q '^\.x\.csv\.tmp-'; }

"$sim" --games 50 --seed 1 --trace "$dir/out/x.csv" --state "$dir/out/s.json" >/dev/null
cp "$dir/out/x.csv" "$dir/x.before"
cp "$dir/out/s.json" "$dir/s.before"

for signal in TERM INT; do
  # Four machines: their traces go through a temporary folder first.
  TMPDIR="$dir/tmp" "$sim" --games 2000000 --machines 4 --threads 2 --seed 2 \
    --trace "$dir/out/x.csv" --state "$dir/out/s.json" >/dev/null 2>&1 &
  pid=$!
  wait_until 60 writing || { kill -KILL $pid; fail "no temporary files after 60 s"; }
  interrupt $signal $pid
  [ $status -ne 0 ] || fail "SIG$signal: the run ended with status 0"
  [ -z "$(ls -A "$dir/tmp")" ] || fail "SIG$signal left $(ls -A "$dir/tmp") in the temporary folder"
  [ "$(ls -A "$dir/out" | sort | tr '\n' ' ')" = "s.json x.csv " ] ||
    fail "SIG$signal left $(ls -A "$dir/out")"
  cmp -s "$dir/out/x.csv" "$dir/x.before" || fail "SIG$signal changed the earlier trace"
  cmp -s "$dir/out/s.json" "$dir/s.before" || fail "SIG$signal changed the earlier state"
done
echo PASS
