#!/bin/sh
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The include roots at work in a tree of two libraries, each given its root as the project's
# libraries are (marovel_include_root): `low`, and `high` above it, which links it. The tree
# builds; a back edge added on purpose (low including a header of high) stops the build, at
# that include; taken out again, the tree builds again.
# usage: layers_tree.sh CMAKE INCLUDE_ROOTS_CMAKE GENERATOR CXX_COMPILER
set -u
cmake=$1
module=$2
generator=$3
cxx=$4
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$tree/src/low" "$tree/src/high"
cat > "$tree/src/CMakeLists.txt" <<END
cmake_minimum_required(VERSION 3.16)
project(tree CXX)
include("$module")
add_library(low STATIC low/low.cpp)
marovel_include_root(low low)
add_library(high STATIC high/high.cpp)
marovel_include_root(high high)
target_link_libraries(high PUBLIC low)
END
printf 'int low();\n' > "$tree/src/low/low.h"
printf 'int high();\n' > "$tree/src/high/high.h"
printf '#include "high/high.h"\n#include "low/low.h"\nint high() { return low() + 1; }\n' \
    > "$tree/src/high/high.cpp"
# low.cpp with or without the back edge.
low() {
    { [ "$1" = back ] && printf '#include "high/high.h"\n'
      printf '#include "low/low.h"\nint low() { return 1; }\n'; } > "$tree/src/low/low.cpp"
}
build() { "$cmake" --build "$tree/build" > "$tree/build.log" 2>&1; }

low plain
"$cmake" -S "$tree/src" -B "$tree/build" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
    > "$tree/configure.log" 2>&1 || fail "the tree does not configure: $(tail -n 5 "$tree/configure.log")"
build || fail "the tree without a back edge does not build: $(tail -n 5 "$tree/build.log")"
low back
build && fail "low including high/high.h built"
grep -q 'low\.cpp.*high/high\.h' "$tree/build.log" ||
    fail "the build stopped, but not at the back edge: $(tail -n 5 "$tree/build.log")"
low plain
build || fail "the back edge taken out, the tree does not build: $(tail -n 5 "$tree/build.log")"
echo PASS
