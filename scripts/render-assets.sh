#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the pictures in assets/ from their SVG sources in assets/src/, and the
# desktop icon in the hicolor theme's sizes into assets/icons/.
#
#   scripts/render-assets.sh [--contact-sheet DIR | --no-contact-sheet]
#
# Needs rsvg-convert (librsvg2-bin) and ImageMagick 6 (convert, montage), and
# the DejaVu fonts for the symbol numbers. The rendered files are committed,
# so building Marovel does not need any of this; run it after editing a source.
# The output is deterministic: metadata and timestamps are stripped, so a rerun
# on the same tools gives the same bytes.
#
# By default it also writes build/assets-contact-sheet.png, all 22 pictures side
# by side at their real size, for looking them over.
set -euo pipefail

usage() {
  sed -n '2,/^set /{/^#/s/^# \{0,1\}//p}' "$0"
}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sheet_dir="$root/build"
while [ $# -gt 0 ]; do
  case "$1" in
    --contact-sheet)
      [ $# -ge 2 ] || { echo "render-assets: --contact-sheet needs a folder" >&2; exit 2; }
      sheet_dir=$2
      shift 2
      ;;
    --contact-sheet=*) sheet_dir=${1#*=}; shift ;;
    --no-contact-sheet) sheet_dir=; shift ;;
    -h | --help) usage; exit 0 ;;
    *) echo "render-assets: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
done

for tool in rsvg-convert convert montage; do
  command -v "$tool" >/dev/null || { echo "render-assets: $tool is missing" >&2; exit 1; }
done

src="$root/assets/src"
out="$root/assets"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Same pixels on every run: no dates, no comments, no colour profiles.
export SOURCE_DATE_EPOCH=0
strip=(-strip -define "png:exclude-chunks=date,time")

# SVG -> PNG at the exact pixel size.
raster() { # source width height png
  rsvg-convert --width "$2" --height "$3" --keep-aspect-ratio --background-color none \
    "$src/$1.svg" --output "$4"
}

# Rectangular pictures: flatten onto black (the sources fill the whole frame anyway).
# Colour at full resolution (4:4:4) keeps the red symbol numbers crisp.
jpeg() { # name width height
  raster "$1" "$2" "$3" "$work/$1.png"
  convert "$work/$1.png" -background black -alpha remove -alpha off \
    -sampling-factor 1x1 -quality 92 -interlace none "${strip[@]}" "$out/$1.jpg"
}

# Cut-out pictures: one image with a transparent colour index. The edge is made
# hard by thresholding coverage at one half, keeping each edge pixel's own colour,
# so no matte colour bleeds into a halo.
gif() { # name width height
  raster "$1" "$2" "$3" "$work/$1.png"
  convert "$work/$1.png" -channel A -threshold 50% +channel \
    -dither FloydSteinberg -colors 255 "${strip[@]}" "$out/$1.gif"
}

# Window icon: 16 and 32 in 256 colours, 48 in true colour with alpha.
icon() {
  raster icon 16 16 "$work/icon-16.png"
  raster icon 32 32 "$work/icon-32.png"
  raster icon 48 48 "$work/icon-48.png"
  convert \
    \( "$work/icon-16.png" -channel A -threshold 50% +channel -dither None -colors 255 -type PaletteAlpha \) \
    \( "$work/icon-32.png" -channel A -threshold 50% +channel -dither None -colors 255 -type PaletteAlpha \) \
    \( "$work/icon-48.png" -type TrueColorAlpha \) \
    "${strip[@]}" "$out/icon.ico"
}

# Desktop icon for the hicolor theme: the source itself as the scalable icon, and PNG
# in true colour with alpha at every size a desktop commonly asks for.
app_id=$(sed -n 's/^set(MAROVEL_APP_ID \(.*\))$/\1/p' "$root/CMakeLists.txt")
[ -n "$app_id" ] || { echo "render-assets.sh: no MAROVEL_APP_ID in CMakeLists.txt" >&2; exit 1; }
icon_sizes=(16 22 24 32 48 64 128 256)
desktop_icons() {
  local dir="$out/icons/hicolor"
  mkdir -p "$dir/scalable/apps"
  cp "$src/icon.svg" "$dir/scalable/apps/$app_id.svg"
  for n in "${icon_sizes[@]}"; do
    mkdir -p "$dir/${n}x${n}/apps"
    raster icon "$n" "$n" "$work/desktop-$n.png"
    convert "$work/desktop-$n.png" -type TrueColorAlpha -depth 8 "${strip[@]}" \
      "$dir/${n}x${n}/apps/$app_id.png"
  done
}

jpeg background 768 850
icon
desktop_icons
for n in 00 01 02 03 04 05 06 07 08 09 10 11 12 13; do
  jpeg "symbol-$n" 200 200
done
gif notice-0 200 182
gif notice-1 78 241
jpeg notice-2 104 78
gif notice-3 175 130
gif notice-4 205 419
jpeg notice-5 126 87
echo "render-assets: wrote 22 pictures to ${out#"$root"/}/ and ${#icon_sizes[@]} desktop icons to ${out#"$root"/}/icons/"

if [ -n "$sheet_dir" ]; then
  mkdir -p "$sheet_dir"
  sheet="$sheet_dir/assets-contact-sheet.png"
  # Cut-outs go onto a checkerboard so their transparent colour shows.
  checker() { # picture name [minimum tile size]
    convert -size "$(identify -format '%wx%h' "$1")" pattern:checkerboard "$1" -composite \
      -background '#303030' -gravity center -extent "${3:-0x0}<" "$work/sheet-$2.png"
  }
  sheet_tile=(-font DejaVu-Sans -pointsize 12 -fill '#e8e8e8' -background '#303030' -geometry '+8+6')
  symbols=()
  for n in 00 01 02 03 04 05 06 07 08 09 10 11 12 13; do
    symbols+=(-label "symbol-$n" "$out/symbol-$n.jpg")
  done
  montage "${symbols[@]}" "${sheet_tile[@]}" -tile 7x "$work/sheet-symbols.png"
  others=()
  for n in 0 1 2 3 4 5; do
    case $n in
      2 | 5) others+=(-label "notice-$n" "$out/notice-$n.jpg") ;;
      *) checker "$out/notice-$n.gif" "notice-$n"; others+=(-label "notice-$n" "$work/sheet-notice-$n.png") ;;
    esac
  done
  for i in 0 1 2; do
    checker "$out/icon.ico[$i]" "icon-$i" 72x72
    others+=(-label "icon.ico[$i]" "$work/sheet-icon-$i.png")
  done
  montage "${others[@]}" "${sheet_tile[@]}" -tile 9x "$work/sheet-others.png"
  montage -label background "$out/background.jpg" "${sheet_tile[@]}" "$work/sheet-background.png"
  convert "$work/sheet-background.png" \
    \( "$work/sheet-symbols.png" "$work/sheet-others.png" -background '#303030' -gravity west -append \) \
    -background '#303030' -gravity north +append -depth 8 "${strip[@]}" "$sheet"
  echo "render-assets: contact sheet at ${sheet#"$root"/}"
fi
