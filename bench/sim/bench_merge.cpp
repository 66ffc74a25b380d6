// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// bench-merge: what splitting a run into shards costs. Plays the same run once in one process
// and once as 8 shard processes saving their states plus the merge, and compares the CPU time
// (user + system, from the kernel's accounting of each child) of the two. Every child runs
// alone, one after another, on one thread; the two sides take turns at going first, and the
// figure is the median of the rounds, so that a neighbour's load on a shared host falls on both
// sides alike.
//
//   bench-merge [--games N] [--rounds R] [--sim PATH]     (N games per machine, 500000)
//   bench-merge --memory K [--sim PATH]
//
// With --memory: the peak resident memory of merging the K shards of a run of K machines (one
// machine a shard, 200 games each), from the kernel's accounting of the merge process.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Runs the program with its output to `out`; returns its CPU seconds (and in `peakKb` its peak
// resident memory), exits on a failure.
double cpuOf(const std::vector<std::string>& args, const std::string& out, long* peakKb = nullptr) {
    std::fflush(nullptr); // or the child writes what this process still holds a second time
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!std::freopen(out.c_str(), "w", stdout)) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench-merge: %s failed\n", args[0].c_str());
        std::exit(1);
    }
    if (peakKb) *peakKb = usage.ru_maxrss;
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The merge's peak memory for `shards` shards, each one machine of a run of as many machines.
int memoryOfMerge(const std::string& sim, int shards) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("bench-merge-memory-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> merge{sim, "merge"};
    for (int i = 1; i <= shards; ++i) {
        const std::string state = (dir / ("shard-" + std::to_string(i) + ".json")).string();
        cpuOf({sim, "--games", "200", "--machines", std::to_string(shards), "--seed", "20261213",
               "--threads", "1", "--shard", std::to_string(i) + "/" + std::to_string(shards),
               "--state", state},
              "/dev/null");
        merge.push_back(state);
    }
    long bytes = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        bytes += static_cast<long>(e.file_size());
    long peakKb = 0;
    const double cpu = cpuOf(merge, (dir / "merged.txt").string(), &peakKb);
    std::filesystem::remove_all(dir);
    std::printf(
        "bench-merge: merge of %d shards (%.1f MB of states): peak resident memory %.1f MB, "
        "%.2f s of CPU\n",
        shards, static_cast<double>(bytes) / 1e6, static_cast<double>(peakKb) / 1024, cpu);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string sim = (std::filesystem::path(argv[0]).parent_path() / "marovel-sim").string();
    long games = 500'000;
    int rounds = 3, memoryShards = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--memory")
            memoryShards = std::atoi(argv[i + 1]);
        else if (a == "--games")
            games = std::atol(argv[i + 1]);
        else if (a == "--rounds")
            rounds = std::atoi(argv[i + 1]);
        else if (a == "--sim")
            sim = argv[i + 1];
    }
    if (memoryShards > 0) return memoryOfMerge(sim, memoryShards);
    rounds = std::max(1, rounds);
    games = std::max(1L, games);
    constexpr int kShards = 8;
    const auto dir =
        std::filesystem::temp_directory_path() / ("bench-merge-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<std::string> run{sim,          "--games",   std::to_string(games),
                                       "--machines", "8",         "--seed",
                                       "20261213",   "--threads", "1"};
    const auto runWhole = [&] { return cpuOf(run, (dir / "whole.txt").string()); };
    // The shards and the merge; `merging` gets the merge's share.
    const auto runSharded = [&](double& merging) {
        double cpu = 0;
        std::vector<std::string> merge{sim, "merge"};
        for (int i = 1; i <= kShards; ++i) {
            auto args = run;
            const std::string state = (dir / ("shard-" + std::to_string(i) + ".json")).string();
            args.insert(args.end(), {"--shard", std::to_string(i) + "/" + std::to_string(kShards),
                                     "--state", state});
            cpu += cpuOf(args, (dir / "shard.txt").string());
            merge.push_back(state);
        }
        merging = cpuOf(merge, (dir / "merged.txt").string());
        return cpu + merging;
    };
    std::printf("bench-merge: 8 machines x %ld games, seed 20261213, one thread, %d rounds\n",
                games, rounds);
    std::printf("CPU seconds        one process   8 shards + merge   (the merge)      extra\n");
    std::vector<double> extra;
    double whole = 0, sharded = 0, merging = 0;
    for (int r = 0; r < rounds; ++r) {
        double w = 0, s = 0, m = 0;
        if (r % 2 == 0) {
            w = runWhole();
            s = runSharded(m);
        } else {
            s = runSharded(m);
            w = runWhole();
        }
        whole += w;
        sharded += s;
        merging += m;
        extra.push_back((s / w - 1) * 100);
        std::printf("round %-3d        %12.3f %18.3f %12.3f %+9.2f%%\n", r + 1, w, s, m,
                    extra.back());
    }
    std::filesystem::remove_all(dir);
    std::sort(extra.begin(), extra.end());
    std::printf("all rounds       %12.3f %18.3f %12.3f %+9.2f%%\n", whole, sharded, merging,
                (sharded / whole - 1) * 100);
    std::printf("extra CPU time, median of the rounds: %+.2f%% (target: at most +5%%)\n",
                extra[extra.size() / 2]);
    return 0;
}
