// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs marovel-sim in-process; a test's scratch files are kept in a ScratchDir.

#include "sim/cli/sim_main.h"
#include "tests/support/scratch_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace marovel::sim::testing {

// Lets a test run the program and compare its output without starting a child process. runSim
// fills a SimRun from the return value of simMain and the two streams given to it. ScratchDir
// supplies paths for the arguments and reads back the files a run leaves, which must happen while
// the ScratchDir is still in scope.
struct SimRun {
    int status = -1;
    std::string out, err;

    std::vector<std::string> outLines() const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

inline SimRun runSim(const std::vector<std::string>& args) {
    // The pointers refer to the strings in args, which outlive the call to simMain.
    std::vector<const char*> argv{"marovel-sim"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    SimRun run;
    run.status = simMain(static_cast<int>(argv.size()), argv.data(), out, err, false);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A folder of its own for each test, removed afterwards.
using ScratchDir = marovel::testing::ScratchDir;

} // namespace marovel::sim::testing
