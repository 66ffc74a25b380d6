#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ file git knows is laid out as .clang-format says, by Debian 12's clang-format (14):
# another version lays some constructs out otherwise, so only that one is asked. Skipped
# (status 77) without clang-format-14 or outside a git clone. To mend a tree:
#   git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i
#
#   format_test.sh SOURCE_DIR
set -euo pipefail
source=$1
command -v clang-format-14 >/dev/null ||
  { echo "SKIP: clang-format-14 is not installed (scripts/setup.sh installs it)"; exit 77; }
[ -e "$source/.git" ] || { echo "SKIP: $source is no git clone"; exit 77; }
cd "$source"
bad=()
while IFS= read -r -d '' f; do
  [ -e "$f" ] || continue
  clang-format-14 --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
if [ ${#bad[@]} -gt 0 ]; then
  echo "FAIL: ${#bad[@]} files are not laid out as .clang-format says:"
  printf '  %s\n' "${bad[@]}"
  echo "mend them with: git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i"
  exit 1
fi
echo "every C++ file is laid out as .clang-format says"
