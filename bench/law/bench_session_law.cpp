// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// bench-session-law: the time and memory of the exact law of a session on one core, for
// sessions of 1,000, 5,000 and 10,000 games of the built-in machine (or of a machine file's)
// from its long-run state:
// the end's law alone (the transform), and with a budget (the lowest point's programme, which
// gives the ruin risk of every budget at once). Each case runs in a process of its own, so
// that its peak resident memory (VmHWM) is its own; time: the best of five runs.
//
//   bench-session-law [--machine FILE]               every case, one line each
//   bench-session-law [--machine FILE] law|lowest K  one case
#include "rules/law/built_in_chain.h"
#include "rules/law/machine_chain.h"
#include "rules/law/session_law.h"
#include "rules/machine_file.h"
#include "rules/theory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const marovel::rules::SessionChain* played = &marovel::rules::builtInChain();

// VmHWM of this process, in MiB.
double peakMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024;
    return -1;
}

int runCase(const char* what, std::int64_t games) {
    using namespace marovel::rules;
    const SessionChain& chain = *played;
    const std::vector<double> from = chain.longRunMix();
    const double before = peakMiB();
    double best = 1e300, figure = 0;
    std::size_t span = 0;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (std::strcmp(what, "law") == 0) {
            const PointsLaw law = pointsAfter(chain, games, from);
            figure = static_cast<double>(law.quantile(0.5));
            span = law.mass.size();
        } else {
            const LowestLaw lowest = lowestPoint(chain, games, from);
            figure = static_cast<double>(lowest.budgetFor(0.05));
            span = lowest.below.size();
        }
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        best = std::min(best, s);
    }
    std::printf("%-6s K = %6lld: %8.1f ms, peak memory +%6.1f MiB (%zu points; %s %.0f)\n", what,
                static_cast<long long>(games), best * 1000, peakMiB() - before, span,
                std::strcmp(what, "law") == 0 ? "median" : "budget for 5 %", figure);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--machine") == 0) {
        try {
            static const marovel::MachineFile m = marovel::readMachineFile(argv[2]);
            static const marovel::rules::SessionChain c =
                marovel::rules::chainOf(m.rules, marovel::solve(m.rules));
            played = &c;
        } catch (const marovel::MachineFileError& e) {
            for (const std::string& line : e.lines())
                std::fprintf(stderr, "%s\n", line.c_str());
            return 2;
        }
        std::printf("%s: %zu states\n", argv[2], played->states.size());
        argc -= 2;
        argv += 2;
    }
    if (argc == 3) return runCase(argv[1], std::atoll(argv[2]));
    if (argc != 1) {
        std::fprintf(stderr, "usage: bench-session-law [--machine FILE] [law|lowest K]\n");
        return 2;
    }
    for (const char* what : {"law", "lowest"})
        for (const std::int64_t k : {1'000, 5'000, 10'000}) {
            std::fflush(stdout);
            const pid_t child = fork();
            if (child == 0) {
                const int status = runCase(what, k);
                std::fflush(stdout);
                std::_Exit(status);
            }
            int status = 0;
            waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
        }
    return 0;
}
