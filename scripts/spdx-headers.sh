#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# REUSE-IgnoreStart (the lines below speak of the tags; they are not this file's)
#
# Gives every source, script and build file of the tree its licence lines, in the comment syntax
# of its language, where they are missing:
#
#     SPDX-FileCopyrightText: 2026 Marovel developers
#     SPDX-License-Identifier: GPL-3.0-or-later
#
# at the top of the file, after a shebang line or an XML declaration where there is one. A file
# that already names its licence in its first lines is left as it is, so the script may run again
# at any time (after a merge, say); it prints the files it changed. Files that cannot carry a
# comment (pictures, catalogues, data) are named in REUSE.toml instead and skipped here; a file
# of neither kind is reported, and the script then ends with status 1.
#
#   scripts/spdx-headers.sh          # the files git knows, tracked or new (not ignored ones)
#   scripts/spdx-headers.sh FILE...  # only these
set -euo pipefail
cd "$(dirname "$0")/.."

copyright_line='SPDX-FileCopyrightText: 2026 Marovel developers'
license_line='SPDX-License-Identifier: GPL-3.0-or-later'

# The paths of REUSE.toml's annotations: those files carry their licence there. Its `**` (any
# depth) is the shell's `*` here, which also matches a `/`; a `*` of ours never stands before one.
annotated=()
if [ -f REUSE.toml ]; then
  while read -r pattern; do
    annotated+=("${pattern//\*\*/*}")
  done < <(sed -n 's/^path = //p' REUSE.toml | grep -o '"[^"]*"' | tr -d '"')
fi
in_dep5() {
  local pattern
  for pattern in "${annotated[@]}"; do
    # shellcheck disable=SC2053 # the pattern is a glob
    [[ $1 == $pattern ]] && return 0
  done
  return 1
}

# The comment syntax of a file: "line PREFIX", "block OPEN CLOSE", or nothing.
syntax_of() {
  local path=$1 name=${1##*/}
  case $name in
    *.cpp | *.cc | *.c | *.h | *.hpp) echo "line //" ;;
    *.sh | *.bash | *.sbatch | *.py | *.yaml | *.yml | *.cmake | *.h2m | *.desktop | *.conf | \
      *.toml | CMakeLists.txt | Makefile | Dockerfile | .gitignore | .clang-format | \
      .gitattributes) echo "line #" ;;
    *.md | *.xml | *.qrc | *.html) echo "block <!-- -->" ;;
    *.css) echo "block /* */" ;;
    *.in)
      case $(head -c 5 "$path") in
        '<?xml' | '<!DOC') echo "block <!-- -->" ;;
        *) echo "line #" ;;
      esac
      ;;
    *)
      # A script without an extension, by its shebang.
      if [ "$(head -c 2 "$path")" = '#!' ]; then echo "line #"; fi
      ;;
  esac
}

# Writes FILE with the two lines in its syntax, after a first line that must stay first.
add_header() {
  local path=$1 kind=$2 open=$3 close=${4:-} header first keep=0
  if [ "$kind" = line ]; then
    header="$open $copyright_line"$'\n'"$open $license_line"
  else
    header="$open"$'\n'"$copyright_line"$'\n'"$license_line"$'\n'"$close"
  fi
  IFS= read -r first <"$path" || true
  case $first in
    '#!'* | '<?xml'* | '<!DOCTYPE'*) keep=1 ;;
  esac
  local tmp
  tmp=$(mktemp "$path.spdx.XXXXXX")
  {
    if [ $keep = 1 ]; then
      head -n 1 "$path"
      printf '%s\n' "$header"
      tail -n +2 "$path"
    else
      printf '%s\n' "$header"
      cat "$path"
    fi
  } >"$tmp"
  chmod --reference="$path" "$tmp"
  mv "$tmp" "$path"
}

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files --cached --others --exclude-standard | sort -u)
fi

unknown=()
for path in "${files[@]}"; do
  [ -f "$path" ] && [ ! -L "$path" ] || continue
  case $path in
    LICENSE | LICENSES/* | .reuse/* | COPYING*) continue ;;
  esac
  in_dep5 "$path" && continue
  if head -n 12 "$path" | grep -q 'SPDX-License-Identifier:'; then continue; fi
  read -r kind open close < <(syntax_of "$path"; echo) || true
  if [ -z "${kind:-}" ]; then
    unknown+=("$path")
    continue
  fi
  add_header "$path" "$kind" "$open" "${close:-}"
  echo "$path"
done

if [ ${#unknown[@]} -gt 0 ]; then
  echo "spdx-headers: no comment syntax known for these; name them in REUSE.toml:" >&2
  printf '  %s\n' "${unknown[@]}" >&2
  exit 1
fi
# REUSE-IgnoreEnd
