#!/bin/sh
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A reader that goes away (`| head`, `| true`) ends the run with a message and status 1, and
# leaves no temporary file, beside the outputs or in the temporary folder: the write fails with
# EPIPE instead of SIGPIPE ending the process where it stands.
#
#   broken_pipe.sh MAROVEL_SIM
set -eu
sim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/tmp" "$dir/out"
echo 0 >"$dir/status"
fail() { echo "FAIL: $*"; exit 1; }

# Four machines: their traces go through the temporary folder before standard output.
status=$( (TMPDIR="$dir/tmp" "$sim" --games 400000 --machines 4 --threads 2 --seed 1 --trace - \
  2>"$dir/err" || echo $? >"$dir/status") | head -c 100000 >/dev/null; cat "$dir/status")
[ "$status" = 1 ] || fail "--trace - | head: status $status"
grep -q "standard output failed: Broken pipe" "$dir/err" || fail "--trace - | head: $(cat "$dir/err")"
[ -z "$(ls -A "$dir/tmp")" ] || fail "--trace - | head left $(ls -A "$dir/tmp")"

# The report on a pipe closed at once; the files are written out but never named.
echo 0 >"$dir/status"
status=$( (TMPDIR="$dir/tmp" "$sim" --games 20000 --machines 2 --seed 1 \
  --trace "$dir/out/t.jsonl" --plot "$dir/out/p.svg" --state "$dir/out/s.json" \
  2>"$dir/err" || echo $? >"$dir/status") | true; cat "$dir/status")
[ "$status" = 1 ] || fail "| true: status $status"
[ -z "$(ls -A "$dir/out")" ] || fail "| true left $(ls -A "$dir/out")"
[ -z "$(ls -A "$dir/tmp")" ] || fail "| true left $(ls -A "$dir/tmp")"
echo ok
