#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The window is legible with no Japanese face but the one the package depends on: on a system
# whose fontconfig knows only a Latin face and the font files of that package, the first frame
# in a real X server draws every Japanese text of the window as glyphs, not empty boxes.
#
# Told apart on screenshots: the same window on a system with the Latin face alone draws those
# texts as boxes; every region of Japanese text must differ from that picture, where a missing
# glyph would leave it alike.
#
#   legibility_test.sh MAROVEL FONT_PACKAGE WORK_DIR
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: legibility_test.sh MAROVEL FONT_PACKAGE WORK_DIR"; exit 2; }
program=$1 font_package=$2 work=$3
fail() { echo "FAIL: $*"; exit 1; }

for tool in xvfb-run xdotool import compare fc-match; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work"

# The package's font files, and a Latin face that every system with fontconfig has (Debian's
# fontconfig-config depends on one of these).
mapfile -t faces < <(dpkg -L "$font_package" 2>/dev/null | grep -E '\.(ttf|otf|ttc)$' |
  while read -r f; do [ -f "$f" ] && [ ! -L "$f" ] && echo "$f"; done)
[ ${#faces[@]} -gt 0 ] || fail "$font_package is not installed or holds no font file"
latin=""
for candidate in /usr/share/fonts/truetype/dejavu /usr/share/fonts/truetype/liberation \
  /usr/share/fonts/truetype/ttf-bitstream-vera; do
  [ -d "$candidate" ] && { latin=$candidate; break; }
done
[ -n "$latin" ] || fail "no Latin face found"

# Two font systems: the Latin face alone, and the Latin face with the package's files.
mkdir -p "$work/depended"
ln -s "${faces[@]}" "$work/depended/"
config() { # NAME DIR...
  local name=$1
  shift
  {
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "fonts.dtd">'
    echo '<fontconfig>'
    for dir in "$@"; do echo "  <dir>$dir</dir>"; done
    echo "  <cachedir>$work/cache-$name</cachedir>"
    echo '</fontconfig>'
  } >"$work/$name.conf"
}
config latin "$latin"
config depended "$latin" "$work/depended"
# fontconfig really sees no other Japanese face.
FONTCONFIG_FILE=$work/depended.conf fc-list :lang=ja file | grep -v "^$work/depended/" |
  grep . && fail "the depended-on system knows other Japanese faces"
FONTCONFIG_FILE=$work/latin.conf fc-list :lang=ja | grep . && fail "the Latin system knows a Japanese face"

cat >"$work/first-frame.sh" <<'SH'
set -eu
"$1" --data-dir "$3" & pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Marovel$' | head -n1)
sleep 1
import -window "$wid" "$2"
SH
shot() { # NAME
  XDG_CONFIG_HOME=$work/config-$1 FONTCONFIG_FILE=$work/$1.conf \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh "$work/first-frame.sh" "$program" \
    "$work/$1.png" "$work/data-$1" >"$work/$1.log" 2>&1 || { cat "$work/$1.log"; fail "no window in X ($1)"; }
  [ "$(identify -format '%wx%h' "$work/$1.png")" = 707x687 ] ||
    fail "the $1 frame is $(identify -format '%wx%h' "$work/$1.png")"
}
shot latin
shot depended

# The regions of the start state that hold Japanese text only (pixels of the client area, from
# the window's layout): the title's three labels, and the two columns of the board's captions.
regions=(
  "title 大地:99x48+101+42"
  "title と:49x48+200+42"
  "title 青空:99x48+249+42"
  "board captions, left:85x120+10+556"
  "board captions, middle:133x120+150+556"
)
status=0
for region in "${regions[@]}"; do
  name=${region%%:*} geometry=${region#*:}
  w=${geometry%%x*} rest=${geometry#*x}
  h=${rest%%+*}
  differing=$(compare -metric AE -fuzz 10% "$work/depended.png[$geometry]" \
    "$work/latin.png[$geometry]" null: 2>&1 || true)
  differing=${differing%% *}
  # A glyph changes a good share of its box; boxes against boxes change nothing.
  least=$((w * h / 50))
  if [ "${differing%.*}" -lt "$least" ]; then
    echo "FAIL: $name: only $differing pixels differ from the picture of empty boxes (at least $least)"
    status=1
  else
    echo "$name: $differing of $((w * h)) pixels drawn otherwise than as empty boxes"
  fi
done
[ $status -eq 0 ] || { echo "pictures kept in $work"; exit 1; }
echo "PASS: with only $font_package ($(basename -a "${faces[@]}" | tr '\n' ' '| sed 's/ $//')), every Japanese text is drawn"
