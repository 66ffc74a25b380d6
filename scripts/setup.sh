#!/usr/bin/env bash
# Installs what Marovel needs to build, run and test on Debian 12.
# Does nothing when every package is already there.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  # window
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev libxcb1-dev
  # simulator
  libcli11-dev nlohmann-json3-dev libboost-math-dev libssl-dev
  # game history
  libsqlite3-dev sqlite3
  # translations, manual pages, packaging and its validators
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools help2man dpkg-dev file
  desktop-file-utils appstream qt6-translations-l10n
  # batch runs: a one-node Slurm and GNU parallel
  slurm-wlm munge parallel
  # the container image test (make test-container)
  mmdebstrap podman runc
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # tests in a real X server
  xvfb xauth xdotool x11-utils imagemagick openbox
  # picture sources
  librsvg2-bin
  # fonts standing in for the named Japanese faces
  fonts-ipafont-gothic fonts-kouzan-mouhitsu fonts-mplus fonts-rocknroll
)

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
