#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page's KEYS section holds the window's keys as --help lists them, each an entry of
# its own: as many tagged entries as key lines, each key's name the tag of one.
#
#   manual_keys_test.sh MAROVEL PAGE.gz
set -euo pipefail
marovel=$1 page=$2
keys=$(QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LANGUAGE= "$marovel" --help | sed -n '/^Keys:$/,/^$/p' | sed '1d;/^$/d')
entries=$(zcat "$page" | sed -n '/^\.SH KEYS/,/^\.SH /p' | grep -c '^\.TP$')
lines=$(wc -l <<<"$keys")
echo "--help lists $lines keys; the manual page's KEYS has $entries entries"
[ "$entries" -eq "$lines" ] || { echo "FAIL: the entries run together"; exit 1; }
while IFS= read -r line; do
  tag=$(sed -E 's/^  (.*[^ ]) {2,}.*$/\1/' <<<"$line")
  want=".B ${tag//-/\\-}"
  zcat "$page" | grep -qxF -- "$want" || { echo "FAIL: no entry \"$want\" for the key $tag"; exit 1; }
done <<<"$keys"
echo PASS
