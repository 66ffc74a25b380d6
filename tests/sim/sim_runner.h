// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs marovel-sim in-process, and keeps scratch files for a test.

#include "sim/cli/sim_main.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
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
class ScratchDir {
  public:
    ScratchDir() {
        // current_test_info is null outside a running test, so a ScratchDir must be made within
        // one.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after the test, and of its own: two builds' tests may run at once.
        std::string pattern = (std::filesystem::temp_directory_path() /
                               ("marovel-sim-test-" + std::string(info->test_suite_name()) + "-" +
                                info->name() + "-XXXXXX"))
                                  .string();
        // mkdtemp replaces the X's in place, so pattern must be writable and is copied to path_
        // only afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is returned.
        std::ofstream(file(name), std::ios::binary) << text;
        return file(name);
    }
    static std::string read(const std::string& path) {
        // A file that cannot be opened reads as an empty string, without an error.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::filesystem::path path_;
};

} // namespace marovel::sim::testing
