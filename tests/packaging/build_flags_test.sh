#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The flags a build gets, as a distribution configures it: the project's hardening only where
# the caller gives none (debhelper's build type None, or compiler or linker flags that already
# harden, keep the distribution's fortify level), and warnings as errors only with
# MAROVEL_WERROR. Each case configures the simulator alone (no Qt, no tests) into a scratch
# folder and reads the compile and link commands of one of its files.
#
#   build_flags_test.sh SOURCE_DIR
set -euo pipefail
source=$1
command -v ninja >/dev/null || { echo "SKIP: ninja is not installed (scripts/setup.sh installs it)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# name | CXXFLAGS | LDFLAGS | cmake arguments | wanted in the compile line | not wanted there
cases=(
  "plain|||-DCMAKE_BUILD_TYPE=RelWithDebInfo|-D_FORTIFY_SOURCE=2 -fstack-clash-protection|-Werror"
  "debhelper|||-DCMAKE_BUILD_TYPE=None|-ffile-prefix-map=|-U_FORTIFY_SOURCE -fstack-clash-protection"
  "fortify 3 given|-O2 -D_FORTIFY_SOURCE=3||-DCMAKE_BUILD_TYPE=RelWithDebInfo|-D_FORTIFY_SOURCE=3|-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2"
  "relro given||-Wl,-z,relro|-DCMAKE_BUILD_TYPE=RelWithDebInfo||-U_FORTIFY_SOURCE"
  "werror|||-DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAROVEL_WERROR=ON|-Werror|"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r name cxxflags ldflags args wanted unwanted <<<"$c"
  n=$((n + 1))
  dir="$work/$n"
  # shellcheck disable=SC2086 # the arguments are words
  if ! env CXXFLAGS="$cxxflags" LDFLAGS="$ldflags" cmake -S "$source" -B "$dir" -G Ninja \
      -DMAROVEL_WITH_GUI=OFF -DBUILD_TESTING=OFF $args >"$work/$n.log" 2>&1; then
    cat "$work/$n.log"
    fail "$name: cmake failed"
    continue
  fi
  # The commands are read whole first: grep -m1 ending the pipe early would make ninja's SIGPIPE
  # the pipeline's status.
  commands=$(ninja -C "$dir" -t commands)
  line=$(grep -m1 -- '-c .*machine/machine\.cpp' <<<"$commands") || { fail "$name: no compile line"; continue; }
  # A flag is a whole word of the line; one that ends in = is the start of one.
  has() { if [[ $1 == *= ]]; then [[ " $line " == *" $1"* ]]; else [[ " $line " == *" $1 "* ]]; fi; }
  for flag in $wanted; do
    has "$flag" || fail "$name: $flag is missing: $line"
  done
  for flag in $unwanted; do
    ! has "$flag" || fail "$name: $flag is there: $line"
  done
done
[ "$failures" -eq 0 ] || exit 1
echo "ok: the flags of ${#cases[@]} ways of configuring"
