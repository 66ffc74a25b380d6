#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian source package as a distribution builds it: the tree at HEAD exported into
# marovel_VERSION.orig.tar.xz with packaging/debian as debian/, the source package made from
# them, then built by an unprivileged user with dpkg-buildpackage -us -uc in a clean Debian 12
# chroot made by mmdebstrap from the machine's apt sources (its build dependencies and nothing
# else installed), lintian on the .changes (no error, no warning), and the autopkgtest tests of
# debian/tests run against the built package installed in a second clean chroot. Takes minutes;
# needs root for mmdebstrap; not part of make test.
#
#   scripts/source-package.sh [--nocheck] [OUTPUT_DIR]   (default build-source-package/)
#
# --nocheck builds as DEB_BUILD_OPTIONS=nocheck with the nocheck profile: no tests, and no
# GoogleTest or other test-only dependency installed.
set -euo pipefail
cd "$(dirname "$0")/.."
nocheck=0
if [ "${1:-}" = --nocheck ]; then
    nocheck=1
    shift
fi
out=$(realpath -m "${1:-build-source-package}")
# The folder is emptied for the results: only one that is empty or that this script filled
# before (it leaves a mark there).
mark=.marovel-source-package
if [ -e "$out" ] && { [ ! -d "$out" ] || { [ -n "$(ls -A "$out")" ] && [ ! -e "$out/$mark" ]; }; }; then
    echo "source-package: $out is not an empty folder nor one this script filled; give another" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "source-package: skipped: it needs root for mmdebstrap" >&2
    exit 0
fi
for tool in mmdebstrap lintian git dpkg-source xz; do
    command -v "$tool" >/dev/null || { echo "source-package: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
if ! git diff --quiet HEAD -- packaging/debian; then
    echo "source-package: note: packaging/debian has changes not committed; HEAD's is built" >&2
fi

version=$(sed -n 's/^project(Marovel VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
debian_version=$(git show HEAD:packaging/debian/changelog | dpkg-parsechangelog -l - -S Version)
if [ "${debian_version%-*}" != "$version" ]; then
    echo "source-package: packaging/debian/changelog is at $debian_version, the tree at $version" >&2
    exit 2
fi
arch=$(dpkg --print-architecture)
work=$(mktemp -d /var/tmp/marovel-source-XXXXXX)
trap 'rm -rf "$work"' EXIT
start=$(date +%s)

echo "source-package: marovel $debian_version from $(git rev-parse --short HEAD)"
mkdir "$work/source"
git archive --format=tar --prefix="marovel-$version/" HEAD | xz -T1 -6 >"$work/source/marovel_$version.orig.tar.xz"
tar -xJf "$work/source/marovel_$version.orig.tar.xz" -C "$work/source"
git archive --format=tar HEAD packaging/debian | tar -x -C "$work"
mv "$work/packaging/debian" "$work/source/marovel-$version/debian"
(cd "$work/source" && dpkg-source --build "marovel-$version" >"$work/dpkg-source.log") ||
    { cat "$work/dpkg-source.log"; exit 1; }
rm -rf "$work/source/marovel-$version"

build_options="parallel=4"
profiles=""
if [ "$nocheck" -eq 1 ]; then
    build_options="nocheck $build_options"
    profiles="-Pnocheck"
fi
# The packages apt has already fetched on this machine are handed to the chroot, so what the
# machine has seen needs no network.
cache_hook='cp /var/cache/apt/archives/*.deb "$1/var/cache/apt/archives/" 2>/dev/null || true'

echo "source-package: building in a clean bookworm chroot (DEB_BUILD_OPTIONS=$build_options${profiles:+ $profiles})"
mkdir -p "$work/result"
build_start=$(date +%s)
status=0
mmdebstrap --quiet --variant=buildd \
    --essential-hook="$cache_hook" \
    --customize-hook='mkdir -p "$1/build"' \
    --customize-hook="copy-in $work/source /build" \
    --customize-hook='chroot "$1" useradd --create-home builder' \
    --customize-hook="chroot \"\$1\" sh -c 'cd /build/source && dpkg-source --extract marovel_$debian_version.dsc tree >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get build-dep --quiet --yes $profiles ./tree >/build/build-dep.log && chown -R builder /build'" \
    --customize-hook="chroot \"\$1\" runuser -u builder -- sh -c 'cd /build/source/tree && DEB_BUILD_OPTIONS=\"$build_options\" dpkg-buildpackage -us -uc $profiles >/build/build.log 2>&1; echo \$? >/build/status'" \
    --customize-hook="sync-out /build $work/result" \
    bookworm /dev/null || status=$?
build_seconds=$(( $(date +%s) - build_start ))
[ "$status" -eq 0 ] || { echo "source-package: mmdebstrap failed: status $status" >&2; exit 1; }
if [ "$(cat "$work/result/status" 2>/dev/null)" != 0 ]; then
    tail -n 80 "$work/result/build.log" >&2
    echo "source-package: dpkg-buildpackage failed (the log's end above)" >&2
    exit 1
fi
echo "source-package: built in $build_seconds s (the chroot, its build dependencies and the build)"
grep -E '^(100% tests passed|[0-9]+% tests passed)|tests passed, ' "$work/result/build.log" || true
grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*Skipped' "$work/result/build.log" |
    sed 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: /  skipped: /; s/ \.*\*\*\*Skipped.*//' || true

rm -rf "$out"
mkdir -p "$out"
touch "$out/$mark"
cp "$work/result/source/"*.{dsc,debian.tar.xz,orig.tar.xz,changes,buildinfo,deb} "$out/" 2>/dev/null || true
cp "$work/result/build.log" "$out/build.log"
changes="$out/marovel_${debian_version}_${arch}.changes"
[ -f "$changes" ] || { echo "source-package: no $(basename "$changes"); the build left: $(ls "$work/result/source")" >&2; exit 1; }

echo "source-package: lintian --info --pedantic --display-experimental on $(basename "$changes"):"
lintian --info --pedantic --display-experimental --color never "$changes" >"$out/lintian.log" 2>&1 || true
sed 's/^/  /' "$out/lintian.log"
if grep -q '^[EW]:' "$out/lintian.log"; then
    echo "source-package: lintian reports errors or warnings" >&2
    exit 1
fi

# debian/tests, as autopkgtest runs them: in a clean chroot with the package and each test's
# Depends installed, as a user, each in a folder of its own ($AUTOPKGTEST_TMP).
deb="$out/marovel_${debian_version}_${arch}.deb"
tests=$(sed -n 's/^Tests: *//p' packaging/debian/tests/control | tr '\n' ' ')
depends=$(sed -n 's/^Depends: *//p' packaging/debian/tests/control | tr ',' '\n' | sed 's/^ *//; s/ *$//' |
    grep -v '^marovel$' | sort -u | paste -sd, -)
echo "source-package: the package's tests ($tests) in a clean chroot with $(basename "$deb")${depends:+, $depends}"
mkdir -p "$work/tests"
cp "$deb" "$work/tests/"
git archive --format=tar HEAD packaging/debian/tests | tar -x -C "$work/tests"
status=0
mmdebstrap --quiet --variant=apt ${depends:+--include="$depends"} \
    --essential-hook="$cache_hook" \
    --customize-hook="copy-in $work/tests /srv" \
    --customize-hook="chroot \"\$1\" sh -c 'DEBIAN_FRONTEND=noninteractive apt-get install --quiet --yes /srv/tests/$(basename "$deb") >/srv/install.log'" \
    --customize-hook='chroot "$1" useradd --create-home tester' \
    --customize-hook="chroot \"\$1\" sh -c 'for t in $tests; do mkdir -p /srv/tmp/\$t && chown tester /srv/tmp/\$t; echo \"== \$t\"; if runuser -u tester -- env AUTOPKGTEST_TMP=/srv/tmp/\$t sh /srv/tests/packaging/debian/tests/\$t; then echo \"\$t PASS\"; else echo \"\$t FAIL\"; fi; done >/srv/tests.log 2>&1'" \
    --customize-hook="copy-out /srv/tests.log $out" \
    bookworm /dev/null || status=$?
[ "$status" -eq 0 ] || { echo "source-package: mmdebstrap (the tests) failed: status $status" >&2; exit 1; }
sed 's/^/  /' "$out/tests.log"
if grep -q ' FAIL$' "$out/tests.log" || [ "$(grep -c ' PASS$' "$out/tests.log")" -ne "$(wc -w <<<"$tests")" ]; then
    echo "source-package: the package's tests failed" >&2
    exit 1
fi
echo "source-package: done in $(( $(date +%s) - start )) s: $out"
