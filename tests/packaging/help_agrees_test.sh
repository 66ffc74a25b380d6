#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What a user reads of the options and keys agrees with the programs: every option of each
# program's --help has its entry in that program's manual page; every option the README names (in
# a command of marovel or marovel-sim, or alone in backquotes) is an option of one of them; every
# key of the README's table of keys is a key of marovel --help.
#
#   help_agrees_test.sh MAROVEL MAROVEL_SIM MAROVEL_PAGE.gz SIM_PAGE.gz README.md
set -euo pipefail
marovel=$1 sim=$2 page=$3 simpage=$4 readme=$5
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LANGUAGE=
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$marovel" --help >"$work/marovel.help"
"$sim" --help >"$work/sim.help"
status=0

# The long options of a --help: the first of each line that opens with one ("  -h, --help",
# "  --games N Excludes: --hours").
options() { sed -nE 's/^  (-[a-zA-Z], ?)?(--[a-z][a-z0-9-]*).*/\2/p' "$1" | sort -u; }
# A manual page's tagged entries as plain text: "-h, --help", "--seed <S>".
entries() { zcat "$1" | sed 's/\\-/-/g; s/\\f[BRIP]//g; s/^\.B //'; }

for pair in "marovel.help:$page" "sim.help:$simpage"; do
  help=$work/${pair%%:*} man=${pair#*:}
  entries "$man" >"$work/entries"
  count=0
  for option in $(options "$help"); do
    count=$((count + 1))
    grep -qE -- "^(-[a-zA-Z], ?)?$option( |,|\$)" "$work/entries" ||
      { echo "FAIL: $(basename "$man") has no entry for $option of --help"; status=1; }
  done
  echo "$(basename "$man"): $count options of --help looked up"
done

cat <(options "$work/marovel.help") <(options "$work/sim.help") | sort -u >"$work/known"
# Options in the README: in a code line or backquoted span that runs marovel or marovel-sim, or in
# a span of options alone ("`--seed 11 --games 40`"); another program's (cmake --install) are not
# looked at.
perl -ne '
  my @spans = /`([^`]+)`/g;
  push @spans, $_ if /^\s*(build\/bin\/)?marovel/;
  for (@spans) {
    next unless /(^|[\s\/])marovel(-sim)?(\s|$)/ || /^--/;
    print "$1\n" while /(?:^|\s)(--[a-z][a-z0-9-]*)/g;
  }' "$readme" | sort -u >"$work/named"
echo "README: $(wc -l <"$work/named") options named"
while IFS= read -r option; do
  grep -qxF -- "$option" "$work/known" ||
    { echo "FAIL: the README names $option, which neither program has"; status=1; }
done <"$work/named"

# The keys: each cell of the first column of the README's table after "## Keys", split at " or "
# and " / ", against the words of the key column of marovel --help's "Keys:" block.
sed -n '/^Keys:$/,/^$/p' "$work/marovel.help" | sed -nE 's/^  (.*[^ ]) {2,}.*$/\1/p' |
  tr ',' ' ' | tr ' ' '\n' | sed '/^$/d' | sort -u >"$work/keys"
perl -ne '
  $in = 1, next if /^## Keys/;
  $in = 0 if $in && /^## /;
  next unless $in && /^\| *([^|]+?) *\|/ && $1 ne "Key" && $1 !~ /^-+$/;
  my $cell = $1;
  $cell =~ s/`//g;
  print "$_\n" for split / or | \/ /, $cell;' "$readme" >"$work/readme-keys"
[ -s "$work/readme-keys" ] || { echo "FAIL: no table of keys found in the README"; status=1; }
echo "README: $(wc -l <"$work/readme-keys") keys in its table"
while IFS= read -r key; do
  grep -qxF -- "$key" "$work/keys" ||
    { echo "FAIL: the README's key $key is no key of marovel --help"; status=1; }
done <"$work/readme-keys"

[ "$status" -eq 0 ] && echo PASS
exit "$status"
