#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Every command the docs mark as an example runs as written. A fenced block opened with
# "```sh example" in README.md or docs/*.md is one example: its lines run as one bash script
# (errexit, pipefail), with the built programs first on PATH (not for the README, whose commands
# are for a clone as it is: build/bin/...), in a scratch home folder of the
# document's own that is also the working folder (`build/` there is the build folder), so the
# blocks of one document build on each other and nothing reaches the user's own history.
#
#   docs_examples_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: docs_examples_test.sh SOURCE_DIR BUILD_DIR WORK_DIR"; exit 2; }
source=$(realpath "$1") build=$(realpath "$2") work=$3
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")

examples=0 status=0
for doc in "$source/README.md" "$source"/docs/*.md; do
  [ -f "$doc" ] || continue
  name=${doc#"$source"/}
  home="$work/${name//\//_}"
  mkdir -p "$home"
  ln -s "$build" "$home/build"
  path="$build/bin:$PATH"
  [ "$name" = README.md ] && path=$PATH
  # Each block into a script of its own, numbered in the order of the document.
  awk -v dir="$home" '
    /^```sh example[[:space:]]*$/ { n++; file = sprintf("%s/example-%02d.sh", dir, n); inside = 1; line = NR; next }
    inside && /^```/ { inside = 0; close(file); next }
    inside { if (!started[n]++) print "# line " line + 1 > file; print > file }
  ' "$doc"
  for script in "$home"/example-*.sh; do
    [ -f "$script" ] || continue
    examples=$((examples + 1))
    where="$name:$(sed -n '1s/^# line //p' "$script")"
    if (cd "$home" && env HOME="$home" XDG_DATA_HOME="$home/.local/share" \
      XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" PATH="$path" \
      QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL= LANGUAGE= \
      timeout 300 bash -euo pipefail "$script" >"$script.out" 2>&1); then
      echo "ok    $where ($(grep -vc '^#' "$script") commands)"
    else
      echo "FAIL  $where, status $?:"
      sed 's/^/        /' "$script"
      echo "      said:"
      tail -n 20 "$script.out" | sed 's/^/        /'
      status=1
    fi
  done
done
# The marker itself must not go missing: the README and the simulator's guide both have some.
[ "$examples" -ge 3 ] || { echo "FAIL: only $examples examples found"; exit 1; }
[ $status -eq 0 ] && echo "PASS: $examples examples ran as written"
exit $status
