#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Marovel needs on Debian 12. Does nothing when every package is already there.
#
#   scripts/setup.sh            # everything: build, run, test, benchmark (make run, make test)
#   scripts/setup.sh --package  # only what building the Debian package needs (make package)
set -euo pipefail

# What building the programs, their manual pages and the package needs: the build dependencies
# a Debian packager would list.
package_build=(
  # build
  build-essential cmake ninja-build pkg-config git
  # window
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev libxcb1-dev
  # the machine's sounds
  qt6-multimedia-dev
  # simulator; the rules' exact fractions (Boost.Multiprecision, in libboost-dev, over GMP)
  libcli11-dev nlohmann-json3-dev libboost-math-dev libboost-dev libssl-dev libgmp-dev
  # machine files (TOML)
  libtomlplusplus-dev
  # game history
  libsqlite3-dev
  # translations, manual pages, the package
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools help2man dpkg-dev file
)
# What running, developing and testing need beside it.
development=(
  # the history by hand
  sqlite3
  # the package's validators: desktop entry, metainfo, Debian policy, licences, hardening
  desktop-file-utils appstream lintian reuse devscripts
  # Qt's own Japanese texts
  qt6-translations-l10n
  # batch runs: a one-node Slurm and GNU parallel
  slurm-wlm munge parallel
  # the container image test (make test-container)
  mmdebstrap podman runc
  # a second compiler (make test-clang), and the layout of the sources (.clang-format)
  clang clang-format-14
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # the libraries without Qt compiled for 32-bit x86 (scripts/cross-i686.sh, in make test)
  g++-i686-linux-gnu
  # tests in a real X server
  xvfb xauth xdotool x11-utils imagemagick openbox
  # the names a screen reader reads, over AT-SPI
  at-spi2-core python3-pyatspi dbus-x11
  # picture sources
  librsvg2-bin
  # the Japanese gothic face the package depends on, and the faces standing in for the
  # machine's styled ones
  fonts-ipafont-gothic fonts-kouzan-mouhitsu fonts-mplus fonts-rocknroll
)

case ${1:-} in
  '') packages=("${package_build[@]}" "${development[@]}") ;;
  --package) packages=("${package_build[@]}") ;;
  *)
    echo "usage: scripts/setup.sh [--package]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
