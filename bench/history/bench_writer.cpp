// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// bench-writer: the history writer of a window at Max, on its own. The games of a seeded run of
// the simulator are handed over as fast as the writer takes them, play held while it is behind
// as the window holds it, into a fresh history. It reports the games kept a second and the CPU
// time a game of the thread that hands them over and of the others (the writer's).
//
//   bench-writer [DIR] [--games N]   (500,000 by default; DIR/history.sqlite is made anew, in a
//                                    temporary folder without DIR)
#include "history/writer.h"
#include "sim/run/simulation.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace h = marovel::history;

namespace {

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::int64_t wallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct Collect final : marovel::GameSink {
    std::vector<marovel::GameRecord> games;
    void gameEnded(const marovel::GameRecord& g) override { games.push_back(g); }
};

} // namespace

int main(int argc, char** argv) {
    long long games = 500'000;
    int at = 1;
    std::string dirArg;
    if (at < argc && std::strcmp(argv[at], "--games") != 0) dirArg = argv[at++];
    if (at + 2 == argc && std::strcmp(argv[at], "--games") == 0) {
        games = std::atoll(argv[at + 1]);
        at += 2;
    }
    if (at != argc || games <= 0) {
        std::fprintf(stderr, "usage: bench-writer [DIR] [--games N]\n");
        return 2;
    }
    // Without DIR, a folder of its own in the temporary folder, removed afterwards.
    std::string made;
    if (dirArg.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-writer-XXXXXX");
        if (!mkdtemp(pattern.data())) {
            std::perror("bench-writer: a temporary folder");
            return 2;
        }
        dirArg = made = pattern;
    }
    const std::filesystem::path dir = dirArg;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / "history.sqlite").string();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix, ec);
    struct RemoveMade {
        const std::string& dir;
        ~RemoveMade() {
            std::error_code ignored;
            if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
        }
    } removeMade{made};

    Collect collect;
    collect.games.reserve(static_cast<std::size_t>(games));
    marovel::sim::SimulationConfig run;
    run.seed = 1;
    run.games = games;
    run.firstMachineGames = &collect;
    marovel::sim::simulate(run);

    h::WriterConfig config;
    config.path = path;
    config.launchStartedAtMs = wallMs();
    h::HistoryWriter writer(config);
    const auto started = std::chrono::steady_clock::now();
    const double cpuAtStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double mainAtStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    long long held = 0;
    for (const marovel::GameRecord& g : collect.games) {
        // The window looks again 2 ms later.
        for (; writer.behind(); ++held)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        writer.add({wallMs(), g});
    }
    writer.flush();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuAtStart;
    const double mainCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainAtStart;
    const h::WriterStatus s = writer.status();
    const auto n = static_cast<double>(collect.games.size());
    std::printf("kept %lld of %zu games, %lld lost, in %.2f s: %.0f games/s; held %lld times\n",
                static_cast<long long>(s.kept), collect.games.size(),
                static_cast<long long>(s.lost), wall, n / wall, held);
    std::printf("CPU a game: %.3f us handing over, %.3f us in the other threads (the writer's)\n",
                1e6 * mainCpu / n, 1e6 * (cpu - mainCpu) / n);
    return s.kept == static_cast<std::int64_t>(collect.games.size()) ? 0 : 1;
}
