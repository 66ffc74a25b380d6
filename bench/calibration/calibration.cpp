// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The verdict's calibration: K fair seeds for each shape of run, played as the program plays
// them (its own command line, --json), how many were judged not consistent at the 1% level,
// with a one-sided 95% upper bound for that share, and a histogram of the runs' p-values
// (the smallest p-value of a run's tests times their number, at most 1), and which figures
// were flagged; then its power: the reach hit chance outside kakuhen mode off by 5%, 10% and
// 20%, caught in how many of K runs.
//
//   bench-calibration [K] [--power-only|--fair-only] [--shape NAME] [--seeds FIRST]
//                     [--threads N]
//
// K = 10 unless given; the fair seeds are FIRST, FIRST + 1, ... (1000000 unless given), the
// same for every shape; --shape plays only the shape of that name, so that several
// processes can share the shapes out; --threads N for each run (1 unless given). The shapes
// named after a machine file play it: the shipped ST of 163 games and loop with 100 jitan games,
// and the same with 10,000 (written to a scratch folder for the run).

#include "machine/game_recorder.h"
#include "machine/machine.h"
#include "machine/random_source.h"
#include "machine/splitmix64.h"
#include "sim/cli/sim_main.h"
#include "sim/run/simulation.h"
#include "sim/stats/summary.h"

#include <algorithm>
#include <array>
#include <boost/math/special_functions/beta.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace marovel;
using namespace marovel::sim;

namespace {

// Both halves of the benchmark end in a Summary whose verdict main counts. The fair half hands a
// shape and a seed to the simulator. The biased half drives one Machine itself, since the altered
// draws go in as its RandomSource and the ended games come out through a GameRecorder into a
// tally. The seed fixes the draws of either kind of run, so a count can be repeated; the times
// cannot. This constant only feeds the printed heading: verdict.consistent() decides what is
// flagged.
constexpr double kLevel = 0.01;

struct Shape {
    const char* name;
    std::vector<std::string> args; // besides --seed, --threads and --json
};

struct Outcome {
    bool consistent = true;
    double p = 1;
    std::vector<std::string> failing;
};

Outcome fairRun(const Shape& shape, std::uint64_t seed, int threads) {
    std::vector<std::string> args{"marovel-sim"};
    args.insert(args.end(), shape.args.begin(), shape.args.end());
    for (const std::string& a :
         {std::string("--seed"), std::to_string(seed), std::string("--threads"),
          std::to_string(threads), std::string("--json")})
        args.push_back(a);
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    if (const int status = simMain(static_cast<int>(argv.size()), argv.data(), out, err, false)) {
        std::fprintf(stderr, "bench-calibration: %s failed (%d): %s\n", shape.name, status,
                     err.str().c_str());
        std::exit(1);
    }
    const auto j = nlohmann::json::parse(out.str());
    const auto& v = j.at("verdict");
    return {v.at("consistent").get<bool>(), v.at("p_value").get<double>(),
            v.at("inconsistent").get<std::vector<std::string>>()};
}

// A shipped machine file with one line replaced, written to `folder`; its path.
std::string editedMachine(const std::string& shipped, const std::string& from,
                          const std::string& to, const std::filesystem::path& folder,
                          const std::string& name) {
    std::ifstream in(std::string(MAROVEL_MACHINES_DIR) + "/" + shipped, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    if (!in || at == std::string::npos) {
        std::fprintf(stderr, "bench-calibration: %s has no \"%s\"\n", shipped.c_str(),
                     from.c_str());
        std::exit(1);
    }
    s.replace(at, from.size(), to);
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << s;
    return path.string();
}

// The one-sided 95% upper bound of Clopper and Pearson for k successes in n.
double upper95(int k, int n) {
    if (k >= n) return 1;
    return boost::math::ibeta_inv(k + 1, n - k, 0.95);
}

// Fair draws, except that the reach lottery outside kakuhen mode (Draw(9), 0 a hit) hits with
// `factor` times its chance.
class BiasedHits final : public RandomSource {
  public:
    BiasedHits(std::uint64_t seed, double factor)
        : fair_(seed), coin_(seed ^ 0x9e3779b97f4a7c15), factor_(factor) {}
    std::int16_t draw(std::int16_t n) override {
        if (n != 9) return fair_.draw(n);
        const double u = static_cast<double>(splitmix64(coin_) >> 11) * 0x1.0p-53;
        return u < factor_ / 9 ? 0 : static_cast<std::int16_t>(1 + fair_.draw(8));
    }

  private:
    SeededSource fair_;
    std::uint64_t coin_;
    double factor_;
};

class Tallying final : public GameSink {
  public:
    explicit Tallying(std::int64_t games)
        : stats(segmentsPerMachine(1, games)), segments_(segmentsPerMachine(1, games)),
          games_(games) {}
    void gameEnded(const GameRecord& g) override {
        if (g.game > games_) return;
        stats.add(g, static_cast<int>((g.game - 1) * segments_ / games_));
        ++played;
    }
    Statistics stats;
    std::int64_t played = 0;

  private:
    int segments_;
    std::int64_t games_;
};

Summary biasedRun(std::int64_t games, double factor, std::uint64_t seed) {
    BiasedHits source(seed, factor);
    Machine machine(source);
    Tallying sink(games);
    GameRecorder recorder(0, sink);
    machine.setObserver(&recorder);
    machine.setSkipIdlePolls(true);
    machine.setFastForward(true);
    machine.clickStart();
    // Time goes forward a minute of machine time at a step, because how long the wanted number of
    // games takes is not known beforehand.
    for (Ms t = 60'000; sink.played < games; t += 60'000)
        machine.advanceTo(t);
    RunInfo info;
    info.seed = seed;
    info.gamesEach = games;
    info.games = games;
    return summarize(sink.stats, info);
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv) {
    int k = 10, threads = 1;
    std::uint64_t firstSeed = 1'000'000;
    std::string only, shapeFilter;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--shape" || a == "--seeds" || a == "--threads") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--shape")
                shapeFilter = v;
            else if (a == "--seeds")
                firstSeed = std::strtoull(v.c_str(), nullptr, 10);
            else
                threads = std::atoi(v.c_str());
        } else if (a == "--power-only" || a == "--fair-only") {
            only = a;
        } else {
            k = std::atoi(a.c_str());
        }
    }
    if (k < 1 || threads < 1) {
        std::fprintf(stderr, "bench-calibration: K and N must be whole numbers from 1 on\n");
        return 2;
    }
    if (only != "--power-only") {
        using V = std::vector<std::string>;
        std::deque<std::string> names; // the machine shapes' names, which Shape points into
        // Every shape of run the verdict must hold for: long and short machines, few and many,
        // sessions, runs of so many hours, and runs until precise.
        const std::vector<Shape> shapes{
            {"1x3000000", V{"--games", "3000000"}},
            {"3x333333", V{"--games", "333333", "--machines", "3"}},
            {"50x20000", V{"--games", "20000", "--machines", "50"}},
            {"1000x1000", V{"--games", "1000", "--machines", "1000"}},
            {"100000x10", V{"--games", "10", "--machines", "100000"}},
            {"1x500", V{"--games", "500"}},
            {"1x1000", V{"--games", "1000"}},
            {"1x2000", V{"--games", "2000"}},
            {"2x1000", V{"--games", "1000", "--machines", "2"}},
            {"1x5000", V{"--games", "5000"}},
            {"10x100000-session500",
             V{"--games", "100000", "--machines", "10", "--session", "500"}},
            {"1x100000-session25000", V{"--games", "100000", "--session", "25000"}},
            {"hours2x5000", V{"--hours", "2", "--machines", "5000"}},
            {"hours2x50000", V{"--hours", "2", "--machines", "50000"}},
            {"hours0.2x100000", V{"--hours", "0.2", "--machines", "100000"}},
            {"hours2000x1", V{"--hours", "2000"}},
            {"precision0.01", V{"--precision", "0.01"}},
            {"precision0.01x4", V{"--precision", "0.01", "--machines", "4"}},
            {"precision0.005", V{"--precision", "0.005"}},
        };
        const bool machineShapes = shapeFilter.empty() || shapeFilter.rfind("st", 0) == 0 ||
                                   shapeFilter.rfind("jitan", 0) == 0;
        std::filesystem::path scratch;
        std::vector<Shape> all = shapes;
        if (machineShapes) {
            scratch = std::filesystem::temp_directory_path() /
                      ("bench-calibration-" + std::to_string(::getpid()));
            std::filesystem::create_directories(scratch);
            const std::string dir = MAROVEL_MACHINES_DIR;
            const std::vector<std::pair<std::string, std::string>> machines{
                {"st163", dir + "/st-163.toml"},
                {"st10000", editedMachine("st-163.toml", "st_games = 163", "st_games = 10000",
                                          scratch, "st-10000.toml")},
                {"jitan100", dir + "/loop-jitan-100.toml"},
                {"jitan10000", editedMachine("loop-jitan-100.toml", "jitan_games = 100",
                                             "jitan_games = 10000", scratch, "jitan-10000.toml")},
            };
            // Short runs (shorter than the chain's memory times the batches' need), long ones,
            // many machines, runs of so many hours, and runs until precise.
            const std::vector<std::pair<std::string, V>> runs{
                {"1x2000", V{"--games", "2000"}},
                {"1x20000", V{"--games", "20000"}},
                {"1x1000000", V{"--games", "1000000"}},
                {"4x50000", V{"--games", "50000", "--machines", "4"}},
                {"50x20000", V{"--games", "20000", "--machines", "50"}},
                {"1000x1000", V{"--games", "1000", "--machines", "1000"}},
                {"hours5x1000", V{"--hours", "5", "--machines", "1000"}},
                {"hours500x1", V{"--hours", "500"}},
                {"precision0.02", V{"--precision", "0.02"}},
            };
            for (const auto& [machine, file] : machines)
                for (const auto& [run, args] : runs) {
                    V a{"--machine", file};
                    a.insert(a.end(), args.begin(), args.end());
                    names.push_back(machine + "-" + run);
                    all.push_back({names.back().c_str(), a});
                }
        }
        std::printf("Fair machines: %d seeds per shape from %llu, verdict at the %g%% level\n", k,
                    static_cast<unsigned long long>(firstSeed), kLevel * 100);
        std::printf("%-22s %9s %7s %7s   p-value histogram (tenths)   median s  flagged figures\n",
                    "shape", "flagged", "share", "up95");
        for (const Shape& shape : all) {
            if (!shapeFilter.empty() && shapeFilter != shape.name) continue;
            int flagged = 0;
            std::array<int, 10> bins{};
            std::vector<double> times;
            std::map<std::string, int> figures;
            for (int i = 0; i < k; ++i) {
                const auto start = std::chrono::steady_clock::now();
                const Outcome o =
                    fairRun(shape, firstSeed + static_cast<std::uint64_t>(i), threads);
                times.push_back(seconds(start));
                if (!o.consistent) ++flagged;
                for (const std::string& f : o.failing)
                    ++figures[f];
                ++bins[static_cast<std::size_t>(std::clamp(static_cast<int>(o.p * 10), 0, 9))];
            }
            std::sort(times.begin(), times.end());
            std::string hist, which;
            for (const int b : bins)
                hist += std::to_string(b) + " ";
            for (const auto& [f, n] : figures)
                which += f + ":" + std::to_string(n) + " ";
            std::printf("%-22s %4d/%-4d %6.2f%% %6.2f%%   %-28s %8.2f  %s\n", shape.name, flagged,
                        k, 100.0 * flagged / k, 100 * upper95(flagged, k), hist.c_str(),
                        times[times.size() / 2], which.c_str());
            std::fflush(stdout);
        }
        if (!scratch.empty()) std::filesystem::remove_all(scratch);
    }
    if (only != "--fair-only") {
        std::printf(
            "\nPower: reach hit chance outside kakuhen mode times a factor, caught in K = %d "
            "runs of one machine\n",
            k);
        std::printf("%-10s  factor:caught/K for each factor\n", "games");
        for (const std::int64_t games : {std::int64_t{100'000}, std::int64_t{1'000'000}}) {
            std::string line;
            char cell[64];
            std::snprintf(cell, sizeof cell, "%-10lld", static_cast<long long>(games));
            line = cell;
            for (const double factor : {0.80, 0.90, 0.95, 1.05, 1.10, 1.20}) {
                int caught = 0;
                for (int i = 0; i < k; ++i)
                    if (!biasedRun(games, factor, 2'000'000 + static_cast<std::uint64_t>(i))
                             .verdict.consistent())
                        ++caught;
                std::snprintf(cell, sizeof cell, " %5.2f:%3d/%-3d", factor, caught, k);
                line += cell;
            }
            std::printf("%s\n", line.c_str());
        }
    }
    return 0;
}
