#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The container image of deploy/kubernetes, built and run for real: a Debian 12 base image made
# offline from the apt mirror (mmdebstrap --variant=minbase, podman import), the project's image
# built on it with podman from the project's own Debian package, and a seeded shard run in it,
# whose state must equal that of the same shard run here. Takes minutes; not part of make test.
#
#   scripts/container-test.sh [build-package]   (the build folder holding bin/marovel-sim and the .deb)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-package}")
start=$(date +%s)
if [ "$(id -u)" -ne 0 ]; then
    echo "container-test: skipped: it needs root for mmdebstrap and podman" >&2
    exit 0
fi
for tool in mmdebstrap podman runc; do
    command -v "$tool" >/dev/null || { echo "container-test: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
deb=$(ls "$build"/marovel_*.deb 2>/dev/null | head -n 1 || true)
[ -n "$deb" ] || { echo "container-test: no package in $build (make package)" >&2; exit 2; }
sim=$build/bin/marovel-sim

work=$(mktemp -d /var/tmp/marovel-container-XXXXXX)
tag=marovel-container-test-$$
base=localhost/$tag-base:bookworm
image=localhost/$tag:latest
cleanup() {
    podman rmi -f "$image" "$base" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

# podman on these machines: runc, and limits of its own (the defaults ask for more than the
# host allows).
cat >"$work/containers.conf" <<CONF
[containers]
default_ulimits = ["nofile=20000:20000", "nproc=32768:32768"]
[engine]
runtime = "runc"
CONF
export CONTAINERS_CONF=$work/containers.conf

echo "container-test: a Debian 12 base image with mmdebstrap"
mmdebstrap --quiet --variant=minbase bookworm "$work/rootfs.tar"
podman import --quiet "$work/rootfs.tar" "$base" >/dev/null
rm -f "$work/rootfs.tar"

echo "container-test: the image from $(basename "$deb")"
mkdir "$work/context"
cp "$deb" deploy/kubernetes/Dockerfile "$work/context/"
podman build --quiet --network=host --build-arg BASE="$base" -t "$image" "$work/context" >/dev/null

# The same shard in the image and here: the states must be the same, byte for byte.
args=(--games 3000 --machines 5 --seed 20261214 --shard 2/3)
mkdir -m 777 "$work/data"
podman run --rm --network=none -v "$work/data:/data" "$image" \
    sh -c 'exec marovel-sim "$@" --state /data/shard.json' sh "${args[@]}" >"$work/container.txt"
"$sim" "${args[@]}" --state "$work/host.json" >"$work/host.txt"
cmp -s "$work/data/shard.json" "$work/host.json" || {
    echo "container-test: the state made in the image differs from the one made here" >&2
    exit 1
}
cmp -s "$work/container.txt" "$work/host.txt" || {
    echo "container-test: the report made in the image differs from the one made here" >&2
    exit 1
}
echo "container-test: the image's shard equals the host's (state and report) in $(($(date +%s) - start)) s"
