// bench-merge: what splitting a run into shards costs. Plays the same run once in one process
// and once as 8 shard processes saving their states plus the merge, and compares the CPU time
// (user + system, from the kernel's accounting of each child) of the two.
//
//   bench-merge [--games N] [--rounds R] [--sim PATH]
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

// Runs the program with its output to `out`; returns its CPU seconds, exits on a failure.
double cpuOf(const std::vector<std::string>& args, const std::string& out) {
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
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    std::string sim = (std::filesystem::path(argv[0]).parent_path() / "marovel-sim").string();
    long games = 200'000;
    int rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--games")
            games = std::atol(argv[i + 1]);
        else if (a == "--rounds")
            rounds = std::atoi(argv[i + 1]);
        else if (a == "--sim")
            sim = argv[i + 1];
    }
    constexpr int kShards = 8;
    const auto dir =
        std::filesystem::temp_directory_path() / ("bench-merge-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<std::string> run{sim,          "--games",   std::to_string(games),
                                       "--machines", "8",         "--seed",
                                       "20261213",   "--threads", "1"};
    double whole = 0, sharded = 0, merging = 0;
    for (int r = 0; r < rounds; ++r) {
        whole += cpuOf(run, (dir / "whole.txt").string());
        std::vector<std::string> merge{sim, "merge"};
        for (int i = 1; i <= kShards; ++i) {
            auto args = run;
            const std::string state = (dir / ("shard-" + std::to_string(i) + ".json")).string();
            args.insert(args.end(), {"--shard", std::to_string(i) + "/" + std::to_string(kShards),
                                     "--state", state});
            sharded += cpuOf(args, (dir / "shard.txt").string());
            merge.push_back(state);
        }
        const double m = cpuOf(merge, (dir / "merged.txt").string());
        sharded += m;
        merging += m;
    }
    std::filesystem::remove_all(dir);
    const double n = rounds;
    std::printf(
        "bench-merge: 8 machines x %ld games, seed 20261213, %d rounds (CPU seconds a round)\n",
        games, rounds);
    std::printf("one process              %8.3f\n", whole / n);
    std::printf("8 shards + merge         %8.3f   (the merge alone %.3f)\n", sharded / n,
                merging / n);
    std::printf("extra CPU time           %+7.2f%%\n", (sharded / whole - 1) * 100);
    return 0;
}
