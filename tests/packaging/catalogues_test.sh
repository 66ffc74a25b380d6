#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every entry of the catalogues is finished: lupdate, run on the sources as they are now (the
# very project the update_translations target uses) into a copy of each catalogue, finds no
# text without a translation, none that the sources no longer hold, and no numerus form left
# empty.
#
#   catalogues_test.sh CMAKE LUPDATE PROJECT_GENERATOR PROJECT_INPUT CATALOGUE...
set -euo pipefail

[ $# -ge 5 ] || { echo "usage: catalogues_test.sh CMAKE LUPDATE PROJECT_GENERATOR PROJECT_INPUT CATALOGUE..."; exit 2; }
cmake=$1 lupdate=$2 generator=$3 input=$4
shift 4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" -DIN_FILE="$input" -DOUT_FILE="$work/project.json" -P "$generator" >/dev/null
status=0
for ts in "$@"; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  "$lupdate" -project "$work/project.json" -locations none -no-ui-lines -ts "$copy" \
    >"$work/lupdate.log" 2>&1 ||
    { cat "$work/lupdate.log"; echo "FAIL: lupdate failed on $ts"; exit 1; }
  # One line per entry that is not finished, with the start of its source text. lupdate writes
  # an element to a line, so the lines tell.
  if ! awk -v name="$(basename "$ts")" '
      /<message/ { messages++ }
      /<source>/ { source = $0; sub(/^ *<source>/, "", source); sub(/<\/source>.*/, "", source) }
      /<translation type="(unfinished|vanished|obsolete)"/ ||
      /<translation><\/translation>/ || /<numerusform><\/numerusform>/ {
        match($0, /type="[a-z]+"/)
        why = RSTART ? substr($0, RSTART + 6, RLENGTH - 7) : "empty"
        bad[++n] = "  " why ": " source
      }
      END {
        if (n) {
          print "FAIL: " name ": " n " of " messages " entries are not finished:"
          for (i = 1; i <= n; i++) print bad[i]
          exit 1
        }
        print name ": all " messages " entries finished"
      }' "$copy"; then
    status=1
  fi
done
exit $status
