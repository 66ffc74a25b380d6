// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/temporaries.h"
#include "sim/cli/sim_main.h"
#include "sim/output/output.h"
#include "sim/run/progress.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    marovel::io::removeTemporariesOnSignals();
    std::ios::sync_with_stdio(false);
    // Standard output through a stream that keeps the reason of a failed write (a full disk,
    // a closed or broken pipe), so that the run can say it and end with status 1.
    marovel::io::FdStream out(STDOUT_FILENO);
    return marovel::sim::simMain(argc, argv, out, std::cerr, marovel::sim::stderrIsTerminal());
}
