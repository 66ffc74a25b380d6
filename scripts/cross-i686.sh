#!/bin/sh
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles the libraries without Qt (the rules, the machine, the history, the simulator) for
# 32-bit x86 with Debian's cross compiler, as Debian's 32-bit architectures would build them:
# nothing in them may need a 64-bit-only type. Only compiles: no 32-bit libraries are needed.
#
#   scripts/cross-i686.sh [SOURCE_DIR]    # status 0 when every file compiles; 77 without the compiler
set -eu
src=${1:-$(dirname "$0")/..}
cxx=${CXX_I686:-i686-linux-gnu-g++}
if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "cross-i686: $cxx not installed (scripts/setup.sh installs g++-i686-linux-gnu); skipped" >&2
  exit 77
fi
cd "$src"
# The cross compiler's own C library first; the architecture-free headers of Boost, CLI11,
# nlohmann-json and SQLite after it. OpenSSL's configuration header is installed for the host
# only; what it sets is the library's own inside, and nothing of it shapes the simulator's code.
# GMP's header is the host's too: its limb size shapes only GMP's own code, which is not built
# here (a Debian i386 build takes libgmp-dev:i386 from Build-Depends).
files=$(for dir in rules rules/law machine machine/play history io sim sim/stats sim/run sim/output sim/cli; do
  [ -d "$dir" ] && find "$dir" -maxdepth 1 -name '*.cpp'
done | sort)
[ -n "$files" ] || { echo "cross-i686: no sources under $src" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cat > "$out/flags" <<'FLAGS'
-std=c++20 -O1 -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror -Wno-restrict
-DMAROVEL_VERSION=\"i686\"
-I. -idirafter /usr/include -idirafter /usr/include/x86_64-linux-gnu
FLAGS
# Four at a time at most: the host is shared.
if echo "$files" | xargs -P 4 -I{} sh -c "$cxx @$out/flags -c {} -o $out/\$(echo {} | tr / _).o || { echo 'cross-i686: {} does not compile for i686' >&2; exit 255; }"; then
  echo "cross-i686: $(echo "$files" | wc -l) files compile for i686"
else
  exit 1
fi
