# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands that matter: `make run` opens the window, `make test` runs every test.
# Both install what is missing first (scripts/setup.sh), then configure and build.

.PHONY: all setup setup-package configure build run sim test test-asan test-clang test-slurm test-container bench assets package source-package clean

all: build

setup:
	@scripts/setup.sh

setup-package:
	@scripts/setup.sh --package

configure: setup
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default

run: build
	build/bin/marovel

sim: build
	build/bin/marovel-sim $(ARGS)

test: build
	ctest --preset default
	scripts/cross-i686.sh
	@$(MAKE) --no-print-directory test-slurm
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-clang

# A one-node Slurm on this computer runs marovel-sim in 4 shards and merges them (about 15 s;
# needs root, skipped without it).
test-slurm: build
	scripts/slurm-test.sh build/bin/marovel-sim

# The container image built with podman from the Debian package and a shard run in it (minutes;
# needs root; not part of make test).
test-container: package
	scripts/container-test.sh build-package

test-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	ctest --preset asan

# What ships, built with Debian's clang (build-clang/), every warning an error: the code stays
# clean under a second compiler (a minute or two).
test-clang: setup
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang

bench: build
	@for b in build/bin/bench-*; do echo "== $$b"; $$b; done

# build-package/marovel_<version>_<arch>.deb: only what ships is built (BUILD_TESTING off). The
# package's times are the last commit's, so one commit always gives the same bytes.
package: setup-package
	@cmake --preset package >/dev/null
	@cmake --build --preset package
	@cmake --build --preset package --target package

# The Debian source package of HEAD built in a clean bookworm chroot, with and without its tests,
# then lintian and the package's own tests (minutes; needs root and mmdebstrap; not part of make
# test): build-source-package/ and build-source-package-nocheck/.
source-package: setup
	scripts/source-package.sh --nocheck build-source-package-nocheck
	scripts/source-package.sh build-source-package

assets: setup
	scripts/render-assets.sh

clean:
	rm -rf build build-asan build-clang build-package
