#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user gets it: build it with CPack, unpack it into an empty root, check
# its control fields and file list, run Debian's lintian and hardening-check on it, validate the
# desktop entry and the AppStream metadata of the unpacked tree, and run both programs from there.
# Two builds of one commit give the same bytes.
#
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION APP_ID BINDIR
set -euo pipefail

# BINDIR: where an install puts the programs (CMAKE_INSTALL_BINDIR: bin, or games as a
# distribution's build has it); the package has them in /usr/games either way.
build=$1 source=$2 version=$3 app_id=$4 bindir=${5:-bin}
# What the package and its checks need; lintian and hardening-check are welcome (said below
# where missing). Skipped (status 77) without them.
for tool in cpack dpkg-deb dpkg-parsechangelog dpkg-shlibdeps desktop-file-validate appstreamcli file; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
# Installing writes the build folder's install manifest, which a person's own install of the
# build tree may need for uninstalling: keep it as it was.
manifest="$build/install_manifest.txt"
[ -f "$manifest" ] && cp -p "$manifest" "$work/manifest.saved"
restore() {
  if [ -f "$work/manifest.saved" ]; then cp -p "$work/manifest.saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap restore EXIT
fail() { echo "FAIL: $*"; exit 1; }

arch=$(dpkg --print-architecture)
MANUAL_PAGES=(marovel marovel-sim)

# Build the package into a folder of its own (the build folder's copy stays as `make package`
# left it).
(umask 0022 && cpack --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$work/out/marovel_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack wrote: $(ls "$work/out")"

# Reproducible: a second build, a while later and by one whose umask lets the group write,
# gives the same bytes (every time in it is the last commit's, every folder 0755).
sleep 1
(umask 0002 && cpack --config "$build/CPackConfig.cmake" -B "$work/again") >"$work/cpack-again.log" 2>&1 ||
  { cat "$work/cpack-again.log"; fail "the second cpack failed"; }
cmp -s "$deb" "$work/again/$(basename "$deb")" ||
  fail "two builds of the package differ: $(sha256sum "$deb" "$work/again/$(basename "$deb")")"
echo "reproducible: $(sha256sum "$deb" | cut -d' ' -f1) twice, $(stat -c %s "$deb") bytes"

# Control fields: one version everywhere, the section, what dpkg-shlibdeps found, what a
# person wants beside it.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = marovel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Homepage)" = "https://marovel.example/" ] || fail "Homepage: $(field Homepage)"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
  field Depends | grep -q "\b$lib\b" || fail "Depends lacks $lib: $(field Depends)"
done
# A Japanese gothic face is needed: every text of the machine is Japanese. The styled faces are
# welcome.
field Depends | grep -q -F "fonts-ipafont-gothic | fonts-japanese-gothic" ||
  fail "Depends lacks a Japanese gothic face: $(field Depends)"
for font in fonts-kouzan-mouhitsu fonts-mplus fonts-rocknroll; do
  field Recommends | grep -q "\b$font\b" || fail "Recommends lacks $font: $(field Recommends)"
done

# The file list, exactly: nothing missing, nothing that does not belong in the package.
sizes=(16 22 24 32 48 64 128 256)
{
  echo ./usr/games/marovel
  echo ./usr/games/marovel-sim
  echo ./usr/share/doc/marovel/changelog.gz
  echo ./usr/share/doc/marovel/copyright
  echo "./usr/share/applications/$app_id.desktop"
  echo "./usr/share/metainfo/$app_id.metainfo.xml"
  echo "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  for n in "${sizes[@]}"; do echo "./usr/share/icons/hicolor/${n}x${n}/apps/$app_id.png"; done
  for page in "${MANUAL_PAGES[@]}"; do echo "./usr/share/man/man6/$page.6.gz"; done
  for machine in "$source"/machines/*.toml "$source"/docs/MACHINES.md; do
    echo "./usr/share/marovel/machines/${machine##*/}"
  done
} | sort >"$work/expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/actual"
diff -u "$work/expected" "$work/actual" || fail "the package's files differ from the list above"

root="$work/root"
dpkg-deb -x "$deb" "$root"

# Installed without root into a home folder, the same files land under that prefix.
home="$work/home/.local"
cmake --install "$build" --prefix "$home" >"$work/install.log" || fail "cmake --install failed"
# Games go to /usr/games in the package, to BINDIR (bin/, on the user's PATH) under a prefix.
# Debian's copyright file and changelog are the package's alone: a plain install has NEWS.
(cd "$home" && find . -type f | sed "s|^\./|./usr/|; s|^\./usr/$bindir/|./usr/games/|" | sort) >"$work/home-files"
grep -v -e '/doc/marovel/copyright$' -e '/doc/marovel/changelog.gz$' "$work/expected" |
  { cat; echo ./usr/share/doc/marovel/NEWS; } | sort >"$work/home-expected"
diff -u "$work/home-expected" "$work/home-files" || fail "cmake --install --prefix puts other files"
[ -x "$home/$bindir/marovel" ] || fail "cmake --install --prefix puts no $bindir/marovel"

# Each icon is the size its folder says.
for n in "${sizes[@]}"; do
  png="$root/usr/share/icons/hicolor/${n}x${n}/apps/$app_id.png"
  file -b "$png" | grep -q "PNG image data, $n x $n," || fail "$png: $(file -b "$png")"
done

# The validators of the ecosystem, on the unpacked tree.
entry="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$entry" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
# The entry starts a program of the package and shows its icon.
exec_line=$(grep '^Exec=' "$entry")
[ "$exec_line" = Exec=/usr/games/marovel ] || fail "the entry says $exec_line"
[ -x "$root${exec_line#Exec=}" ] || fail "$exec_line names no program of the package"
grep -q '^StartupWMClass=marovel$' "$entry" || fail "the entry's StartupWMClass is not marovel"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
  fail "the metainfo's project_license is not GPL-3.0-or-later"
grep -q "^Icon=$app_id$" "$entry" || fail "the entry's icon is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" ||
  fail "the metainfo's release is not $version"

# Manual pages in section 6, made from the programs' own --help and --version.
for page in "${MANUAL_PAGES[@]}"; do
  text=$(gzip -dc "$root/usr/share/man/man6/$page.6.gz")
  grep -q "^\.TH \"\?${page^^}\"\? \"6\" .* \"$page $version\"" <<<"$text" ||
    fail "$page.6: $(grep '^\.TH' <<<"$text")"
  grep -q -F -- '\-\-version' <<<"$text" || fail "$page.6 does not list --version"
  grep -q '^\.SH COPYRIGHT' <<<"$text" || fail "$page.6 has no COPYRIGHT section"
done

# The licence and the changelog, where Debian keeps them, each made from the tree's own facts.
doc="$root/usr/share/doc/marovel"
head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "the copyright file is not machine-readable"
grep -q '^License: GPL-3.0-or-later$' "$doc/copyright" || fail "the copyright file lacks the licence"
gzip -dc "$doc/changelog.gz" >"$work/changelog"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version) ||
  fail "the changelog does not parse"
[ "$changelog_version" = "$version" ] || fail "the changelog's newest entry is $changelog_version"

# Debian's own checks: lintian on the package (no error and no warning; the rest is shown), and
# the hardening of both programs.
if command -v lintian >/dev/null; then
  lintian --info --pedantic --display-experimental --color never "$deb" >"$work/lintian.log" 2>&1 || true
  echo "lintian --info --pedantic --display-experimental:"
  sed 's/^/  /' "$work/lintian.log"
  if grep -q '^[EW]:' "$work/lintian.log"; then fail "lintian reports errors or warnings"; fi
else
  echo "note: lintian missing (scripts/setup.sh installs it); the package was not linted"
fi
# Control flow integrity is left out: the programs are built with -fcf-protection, but Debian
# 12's C library start files (Scrt1.o, crti.o) carry no IBT/SHSTK note, so no program linked
# on Debian 12 gets one (/usr/bin/ls has none either).
if command -v hardening-check >/dev/null; then
  hardening-check --nocfprotection "$root/usr/games/marovel" "$root/usr/games/marovel-sim" \
    >"$work/hardening.log" 2>&1 || { cat "$work/hardening.log"; fail "hardening-check"; }
  sed 's/^/  /' "$work/hardening.log"
else
  echo "note: hardening-check missing (devscripts); the programs' hardening was not checked"
fi

# The programs hold no path into the source or the build tree, so they cannot read from them.
for program in marovel marovel-sim; do
  for tree in "$source" "$build"; do
    if grep -q -F "$(realpath "$tree")/" "$root/usr/games/$program"; then
      fail "$program names $tree"
    fi
  done
done

# Run them from the unpacked tree, in a folder of their own.
cd "$work"
bin="$root/usr/games"
# Whatever the programs keep goes into this test's folders, not the user's.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
# --version: the name and version, then the copyright and the licence.
for program in marovel-sim marovel; do
  out=$("$bin/$program" --version) || fail "$program --version: status $?"
  [ "$(head -n 1 <<<"$out")" = "$program $version" ] || fail "$program --version says: $out"
  grep -q '^Copyright (C) 2026 Marovel developers$' <<<"$out" || fail "$program --version names no copyright: $out"
  grep -q '^License GPL-3.0-or-later: ' <<<"$out" || fail "$program --version names no licence: $out"
done

# Help in one language: in a language the program does not speak, Qt's part is English too.
out=$(LANG=de_DE.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE= "$bin/marovel" --help) || fail "marovel --help: status $?"
[[ $(head -n 1 <<<"$out") == "Usage: "* ]] || fail "German --help begins: $(head -n 1 <<<"$out")"
out=$(LANG=ja_JP.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE= "$bin/marovel" --help)
grep -q 'キー:' <<<"$out" || fail "Japanese --help has no Japanese keys section"

# A short seeded run plays the same games as the built program.
"$bin/marovel-sim" --games 50 --seed 7 --trace "$work/trace.jsonl" >/dev/null ||
  fail "marovel-sim run: status $?"
[ "$(wc -l <"$work/trace.jsonl")" -eq 50 ] || fail "the trace of 50 games has $(wc -l <"$work/trace.jsonl") lines"
"$build/bin/marovel-sim" --games 50 --seed 7 --trace "$work/trace-built.jsonl" >/dev/null
cmp -s "$work/trace.jsonl" "$work/trace-built.jsonl" ||
  fail "the unpacked marovel-sim plays another course than the built one"

# The window, offscreen: it opens, plays the seeded course of the simulator's machine 0 at full
# speed and ends by itself.
QT_QPA_PLATFORM=offscreen timeout 120 "$bin/marovel" --seed 7 --autostart --speed max --games 5 \
  --trace "$work/window.jsonl" >"$work/window.log" 2>&1 ||
  { cat "$work/window.log"; fail "marovel offscreen: status $?"; }
cmp -s "$work/window.jsonl" <(head -n 5 "$work/trace.jsonl") ||
  fail "the unpacked window does not play the simulator's course"

# The window in a real X server, until its first frame is on the screen: the pictures and
# fonts are drawn, not an empty window.
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null; then
  cat >"$work/first-frame.sh" <<'SH'
set -eu
"$1" & pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Marovel$' | head -n1)
sleep 0.5
import -window "$wid" "$2"
xprop -id "$wid" WM_CLASS >"$3"
SH
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh "$work/first-frame.sh" "$bin/marovel" \
    "$work/first-frame.png" "$work/wm-class" >"$work/x.log" 2>&1 || { cat "$work/x.log"; fail "no window in X"; }
  # Docks group the window with its launcher by the class the entry names.
  class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' "$work/wm-class")
  [ "$class" = "$(sed -n 's/^StartupWMClass=//p' "$entry")" ] ||
    fail "the window's class is \"$class\" ($(cat "$work/wm-class")), the entry's StartupWMClass another"
  colours=$(identify -format '%k' "$work/first-frame.png")
  size=$(identify -format '%wx%h' "$work/first-frame.png")
  [ "$size" = 707x687 ] || fail "the first frame is $size"
  [ "$colours" -gt 1000 ] || fail "the first frame has only $colours colours"
else
  echo "note: xvfb-run, xdotool or ImageMagick missing; the window ran offscreen only"
fi

echo "PASS: $(basename "$deb"): $(wc -l <"$work/actual") files, validators pass, programs run"
