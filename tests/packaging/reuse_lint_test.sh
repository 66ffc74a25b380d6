#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file of the tree says its licence and copyright (REUSE), pictures and catalogues
# included, and Debian's copyright file of the source package is the one the tree's REUSE facts
# make. A reuse that reads REUSE.toml lints the tree itself; an older one (Debian 12 has 1.1)
# lints a copy of the tree's files with the .reuse/dep5 made from REUSE.toml. Skipped (status
# 77) without reuse or outside a git clone.
#
#   reuse_lint_test.sh SOURCE_DIR
set -euo pipefail
source=$1
command -v reuse >/dev/null || { echo "SKIP: reuse is not installed (scripts/setup.sh installs it)"; exit 77; }
[ -e "$source/.git" ] || { echo "SKIP: $source is no git clone"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -DSOURCE_DIR="$source" -DOUTPUT="$work/copyright" -P "$source/packaging/copyright.cmake"
diff -u "$source/packaging/debian/copyright" "$work/copyright" || {
  echo "FAIL: packaging/debian/copyright is not what REUSE.toml makes: cmake -DSOURCE_DIR=. -DOUTPUT=packaging/debian/copyright -P packaging/copyright.cmake"
  exit 1
}

version=$(reuse --version | sed -n 's/^reuse \([0-9][0-9.]*\).*/\1/p')
if [ "${version%%.*}" -ge 4 ] 2>/dev/null; then
  reuse --root "$source" lint
  exit
fi
# The files git knows, as they are in the work tree (new ones not yet added included).
tree="$work/tree"
mkdir "$tree"
(cd "$source" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  xargs -0 cp --parents -t "$tree")
mkdir -p "$tree/.reuse"
cmake -DSOURCE_DIR="$source" -DOUTPUT="$tree/.reuse/dep5" -DDEP5=ON -P "$source/packaging/copyright.cmake"
echo "reuse $version reads no REUSE.toml: linting a copy of the tree with the .reuse/dep5 made from it"
reuse --root "$tree" lint
