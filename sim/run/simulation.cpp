// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/run/simulation.h"

#include "machine/game_recorder.h"
#include "machine/machine.h"
#include "machine/scripted_source.h"
#include "machine/splitmix64.h"
#include "rules/machine_clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace marovel::sim {

namespace {

// Another machine failed: this one stops too.
struct Stopped {};

struct MachineOutcome {
    Statistics stats;
    std::optional<SlumpSeries> plot; // the plotted machines' alone
    std::uint64_t ticks = 0;
    std::int64_t games = 0;
    Ms endMs = 0;
    std::string scriptError, scriptRanOut;
};

int segmentsOf(const SimulationConfig& c) {
    return segmentsPerMachine(c.machines, c.limitMs ? std::nullopt : c.games, c.limitMs);
}

class MachineRun final : public GameSink {
  public:
    MachineRun(int machine, const SimulationConfig& c, GameSink* games,
               std::atomic<std::int64_t>& progress)
        : c_(c), segments_(c.precise ? 1 : segmentsOf(c)), games_(games), progress_(progress),
          outcome_{Statistics(segments_, c.sessionGames), std::nullopt, 0, 0, 0, {}, {}},
          plot_(c.plot && machine < kMaxPlotted) {
        if (plot_)
            outcome_.plot.emplace(static_cast<std::size_t>(
                std::clamp(8192 / std::min(c.machines, kMaxPlotted), 64, 2048)));
    }

    void gameEnded(const GameRecord& g) override {
        outcome_.stats.add(g, segmentOf(g));
        if (plot_) outcome_.plot->add(g.game, g.board.points, g.jackpot != JackpotKind::None);
        if (c_.firstMachineGames && g.machine == 0) c_.firstMachineGames->gameEnded(g);
        if (games_) games_->gameEnded(g);
        // Told to the shared counter now and then, not for every game: the threads would
        // otherwise fight over its cache line.
        // By time, counted up to the limit: the game played past it is the run's last.
        unreported_ +=
            c_.limitMs ? std::min(g.endMs, *c_.limitMs) - std::min(outcome_.endMs, *c_.limitMs) : 1;
        if (++sinceReport_ == 256) reportProgress();
        outcome_.endMs = g.endMs;
        ++outcome_.games;
    }

    MachineOutcome& outcome() { return outcome_; }
    void reportProgress() {
        progress_.fetch_add(unreported_, std::memory_order_relaxed);
        unreported_ = 0;
        sinceReport_ = 0;
    }

  private:
    int segmentOf(const GameRecord& g) const {
        if (segments_ == 1) return 0;
        const std::int64_t s = c_.limitMs ? g.startMs * segments_ / *c_.limitMs
                                          : (g.game - 1) * segments_ / c_.games.value_or(1);
        return static_cast<int>(std::clamp<std::int64_t>(s, 0, segments_ - 1));
    }

    const SimulationConfig& c_;
    int segments_;
    GameSink* games_;
    std::atomic<std::int64_t>& progress_;
    MachineOutcome outcome_;
    bool plot_;
    std::int64_t unreported_ = 0;
    int sinceReport_ = 0;
};

// A replay's draws come from its script; every other machine's from its own seeded stream.
std::unique_ptr<ScriptedSource> scriptOf(const SimulationConfig& c) {
    return c.drawScript ? std::make_unique<ScriptedSource>(*c.drawScript) : nullptr;
}

// A machine as it stands before its first Start, which every machine of the run is a copy of:
// a run of a million short machines would otherwise build each one's timers and board anew.
// Its draws are never asked for.
struct StartState {
    SeededSource unused{0};
    Machine machine{unused};
};

// One machine with its draws and its recorder, which can play on in steps.
class MachineTask final : GameSink {
  public:
    MachineTask(int i, const Machine& start, const SimulationConfig& c, GameSink* games,
                std::atomic<std::int64_t>& progress)
        : c_(c), script_(scriptOf(c)), seeded_(machineSeed(c.seed, static_cast<std::uint64_t>(i))),
          machine_(start, script_ ? static_cast<RandomSource&>(*script_) : seeded_),
          run_(i, c, games, progress), recorder_(i, *this) {
        machine_.setSkipIdlePolls(c.skipIdlePolls);
        machine_.setFastForward(c.fastForward);
        machine_.setObserver(&recorder_);
        machine_.clickStart();
    }

    // Plays until `games` games have ended (or, without a number, to the run's machine
    // time). A replay's script that runs out or does not fit ends the machine's run.
    void play(std::optional<std::int64_t> games, const std::atomic<bool>& stop) {
        if (over_) return;
        try {
            if (!games) {
                // A minute at a time, to hear of a failure elsewhere.
                for (Ms t = std::min(machine_.now() + kMsPerMinute, *c_.limitMs);;
                     t = std::min(t + kMsPerMinute, *c_.limitMs)) {
                    if (stop.load(std::memory_order_relaxed)) throw Stopped{};
                    machine_.advanceTo(t);
                    if (t == *c_.limitMs) break;
                }
                // A game that started within the run's time is played to its end: cut at the
                // limit, the games lost would be the long ones (reaches, jackpots), and every
                // per-game share would lean towards the short games.
                if (recorder_.inGame()) {
                    holdAt_ = recorder_.gamesEnded() + 1;
                    for (Ms t = machine_.now() + kMsPerMinute; recorder_.gamesEnded() < holdAt_;
                         t += kMsPerMinute) {
                        if (stop.load(std::memory_order_relaxed)) throw Stopped{};
                        machine_.advanceTo(t);
                    }
                }
            } else if (recorder_.gamesEnded() < *games) {
                // A minute at a time, held at the end of the last game, then on to the next
                // whole second after the start: where steps of a second would have stopped,
                // with the same ticks run (a game ends at least kNextGame before the next one
                // draws, so never a draw of a game beyond the last). Steps of a second would
                // cut the reels' runs at every second.
                const Ms from = machine_.now();
                holdAt_ = *games;
                for (Ms t = from + kMsPerMinute; recorder_.gamesEnded() < *games;
                     t += kMsPerMinute) {
                    if (stop.load(std::memory_order_relaxed)) throw Stopped{};
                    machine_.advanceTo(t);
                }
                machine_.advanceTo(from + (machine_.now() - from + 999) / 1000 * 1000);
            }
        } catch (const ScriptRanOut& e) {
            over_ = true;
            run_.outcome().scriptRanOut = std::string(e.what()) + "; the run ends after game " +
                                          std::to_string(recorder_.gamesEnded());
        } catch (const ScriptDrawMismatch& e) {
            over_ = true;
            run_.outcome().scriptError = e.what();
        } catch (const ScriptLineMalformed& e) {
            over_ = true;
            run_.outcome().scriptError = e.what();
        }
        run_.reportProgress();
    }

    MachineOutcome& outcome() { return run_.outcome(); }
    MachineOutcome finish() {
        MachineOutcome out = std::move(run_.outcome());
        out.ticks = recorder_.ticks();
        if (c_.limitMs && !over_) out.endMs = std::max(out.endMs, *c_.limitMs);
        return out;
    }

  private:
    void gameEnded(const GameRecord& g) override {
        run_.gameEnded(g);
        if (recorder_.gamesEnded() == holdAt_) machine_.hold();
    }

    const SimulationConfig& c_;
    std::unique_ptr<ScriptedSource> script_;
    SeededSource seeded_;
    Machine machine_;
    MachineRun run_;
    GameRecorder recorder_;
    std::int64_t holdAt_ = -1; // the game at whose end play holds
    bool over_ = false;
};

// Runs job(k) for k = 0 .. count - 1 on up to `threads` threads, calling `idle` from this
// thread now and then until all are done. The first exception of a job stops the others and is
// thrown again here.
template <class Job, class Idle>
void runJobs(int count, int threads, std::atomic<bool>& stop, Job job, Idle idle) {
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    // Counted without the lock; only the last job wakes the caller: a million short machines
    // would otherwise pay a lock and a wake-up each.
    std::atomic<int> finished{0};
    std::exception_ptr failure;
    const auto worker = [&] {
        for (int k; (k = next.fetch_add(1)) < count;) {
            try {
                job(k);
            } catch (const Stopped&) {
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
                stop = true;
            }
            if (finished.fetch_add(1) + 1 == count) {
                const std::lock_guard lock(mutex);
                changed.notify_all();
            }
        }
    };
    {
        std::vector<std::jthread> pool;
        for (int t = 0; t < std::clamp(threads, 1, std::max(count, 1)); ++t)
            pool.emplace_back(worker);
        std::unique_lock lock(mutex);
        while (finished.load() < count) {
            changed.wait_for(lock, std::chrono::milliseconds(200));
            lock.unlock();
            try {
                idle();
            } catch (...) {
                lock.lock();
                if (!failure) failure = std::current_exception();
                stop = true;
                continue;
            }
            lock.lock();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

SimulationResult emptyResult(const SimulationConfig& c) {
    SimulationResult result{Statistics(batchCount(c.machines, segmentsOf(c)), c.sessionGames),
                            {},
                            0,
                            0,
                            0,
                            0,
                            false,
                            {},
                            {}};
    if (c.plot) result.plots.resize(static_cast<std::size_t>(std::min(c.machines, kMaxPlotted)));
    return result;
}

void takeMachine(SimulationResult& result, int i, MachineOutcome out) {
    if (out.plot) result.plots[static_cast<std::size_t>(i)] = std::move(*out.plot);
    result.ticks += out.ticks;
    result.games += out.games;
    result.machineMs += out.endMs;
    if (!out.scriptError.empty()) result.scriptError = out.scriptError;
    if (!out.scriptRanOut.empty()) result.scriptRanOut = out.scriptRanOut;
}

// Every machine from its start to the run's end, one after another on each thread.
SimulationResult simulateWhole(const SimulationConfig& c) {
    const std::vector<int> mine = c.shard.machinesOf(c.machines);
    const int count = static_cast<int>(mine.size());
    SimulationResult result = emptyResult(c);
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> progress{0};
    std::mutex mutex;
    const StartState start;
    if (c.gameOutput) c.gameOutput->begin(mine);

    const auto job = [&](int k) {
        const int i = mine[static_cast<std::size_t>(k)];
        const auto index = static_cast<std::size_t>(k);
        GameSink* games = c.gameOutput ? c.gameOutput->machineBegins(index) : nullptr;
        MachineOutcome out;
        {
            MachineTask task(i, start.machine, c, games, progress);
            task.play(c.limitMs ? std::nullopt : c.games, stop);
            if (c.gameOutput) c.gameOutput->machineEnds(index);
            out = task.finish();
        }
        const std::lock_guard lock(mutex);
        result.stats.merge(out.stats, firstBatch(i, c.machines, segmentsOf(c)));
        takeMachine(result, i, std::move(out));
    };

    const double total =
        static_cast<double>(count) *
        (c.limitMs ? static_cast<double>(*c.limitMs) : static_cast<double>(c.games.value_or(0)));
    runJobs(count, c.threads, stop, job, [&] {
        if (c.gameOutput) c.gameOutput->poll();
        if (c.progress) c.progress(static_cast<double>(progress.load()), total);
    });
    if (c.gameOutput) c.gameOutput->poll();
    return result;
}

// Rounds of kRoundGames games on every machine until the figures are precise enough.
SimulationResult simulateUntilPrecise(const SimulationConfig& c) {
    const std::vector<int> mine = c.shard.machinesOf(c.machines);
    const int count = static_cast<int>(mine.size());
    SimulationResult result = emptyResult(c);
    result.stats = Statistics(0, c.sessionGames);
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> progress{0};
    const StartState start;
    std::vector<std::unique_ptr<MachineTask>> tasks(mine.size());
    std::int64_t each = 0;
    for (;;) {
        each = c.games ? std::min(each + kRoundGames, *c.games) : each + kRoundGames;
        runJobs(
            count, c.threads, stop,
            [&](int k) {
                auto& task = tasks[static_cast<std::size_t>(k)];
                if (!task)
                    task = std::make_unique<MachineTask>(mine[static_cast<std::size_t>(k)],
                                                         start.machine, c, nullptr, progress);
                task->play(each, stop);
            },
            [] {});
        for (auto& task : tasks)
            result.stats.append(task->outcome().stats.takeNew(), 2 * kBatches);
        result.precise = c.precise(result.stats);
        if (result.precise || (c.games && each >= *c.games)) break;
    }
    for (int k = 0; k < count; ++k)
        takeMachine(result, mine[static_cast<std::size_t>(k)],
                    tasks[static_cast<std::size_t>(k)]->finish());
    result.gamesEach = each;
    return result;
}

} // namespace

SimulationResult simulate(const SimulationConfig& c) {
    return c.precise ? simulateUntilPrecise(c) : simulateWhole(c);
}

} // namespace marovel::sim
