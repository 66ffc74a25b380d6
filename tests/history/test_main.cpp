// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mounts.h"

#include <cstdio>
#include <gtest/gtest.h>

// Enters the mount namespace before any test can start a thread; if that is refused, it prints a
// notice and runs the tests anyway.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!marovel::history::testing::enterMountNamespace())
        std::fprintf(stderr, "history_test: no private mount namespace here; the tests of a "
                             "full disk and a read-only folder are skipped\n");
    return RUN_ALL_TESTS();
}
