// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulation.h"

#include "machine/game_recorder.h"
#include "machine/machine.h"
#include "machine/scripted_source.h"
#include "machine/splitmix64.h"
#include "sim/interrupt.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace marovel::sim {

// Splits each machine's run into enough segments to reach at least kBatches batches overall,
// rounding up: if kBatches were 32, 5 machines would get (32 + 4) / 5 = 7 segments each. With
// kBatches machines or more, one segment each is enough. machines must be positive, as it is a
// divisor.
int segmentsPerMachine(int machines) {
    return machines >= kBatches ? 1 : (kBatches + machines - 1) / machines;
}

int batchCount(int machines) {
    return machines >= kBatches ? kBatches : machines * segmentsPerMachine(machines);
}

// The batch where a machine's statistics begin. Few machines own consecutive blocks; many share
// batches, spread evenly: if kBatches were 32, then of 100 machines numbers 0 to 3 would fall into
// batch 0 and number 99 into batch 31. The 64-bit product keeps machine * kBatches from
// overflowing.
int firstBatch(int machine, int machines) {
    if (machines < kBatches) return machine * segmentsPerMachine(machines);
    return static_cast<int>(static_cast<std::int64_t>(machine) * kBatches / machines);
}

namespace {

// toOutput is false here, so simMain prints this text as the whole message. An error of 0 means
// that the C library left no reason, and EIO stands in for it.
[[noreturn]] void tempFailed(const std::string& doing, const std::string& path, int error) {
    throw TraceFailed(doing + " the trace's temporary file " + path +
                          " failed: " + std::strerror(error ? error : EIO),
                      false);
}

// Another machine failed: this one stops too.
struct Stopped {};

// A folder of temporary files, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string name =
            (std::filesystem::temp_directory_path() / "marovel-sim-trace-XXXXXX").string();
        if (!::mkdtemp(name.data()))
            throw TraceFailed("cannot make a temporary folder for the trace in " +
                                  std::filesystem::temp_directory_path().string() + ": " +
                                  std::strerror(errno),
                              false);
        path_ = name;
        ticket_ = registerTemporary(name, true);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        forgetTemporary(ticket_);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(int machine) const {
        return (path_ / ("machine-" + std::to_string(machine))).string();
    }

  private:
    std::filesystem::path path_;
    int ticket_;
};

// Trace lines of one machine, to the output itself or to a temporary file of its own that is
// copied there in machine order. The file is open only while its machine plays, so the open
// files stay as few as the threads.
class TraceWriter {
  public:
    explicit TraceWriter(std::ostream* out) : out_(out) {}
    explicit TraceWriter(std::string path) : path_(std::move(path)) {
        file_ = std::fopen(path_.c_str(), "wb");
        if (!file_) tempFailed("opening", path_, errno);
    }
    // Closes the file when an exception cuts the machine short; lines still in the buffer are not
    // written then. After close() there is nothing left to do.
    ~TraceWriter() {
        if (file_) std::fclose(file_);
    }
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    std::string& buffer() { return buffer_; }
    void flushIfFull() {
        if (buffer_.size() >= 1 << 16) flush();
    }
    void flush() {
        if (buffer_.empty()) return;
        if (out_) {
            out_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
            if (!*out_) throw TraceFailed("the trace could not be written", true);
        }
        if (file_) {
            errno = 0;
            if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
                tempFailed("writing", path_, errno);
        }
        buffer_.clear();
    }
    void close() {
        flush();
        if (file_) {
            errno = 0;
            const int status = std::fclose(file_);
            // Set to null before the status is tested, since the file is closed even when fclose()
            // fails and the destructor must not close it again.
            file_ = nullptr;
            if (status != 0) tempFailed("writing", path_, errno);
        }
    }

  private:
    std::ostream* out_ = nullptr;
    std::string path_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
};

// Copies a machine's temporary trace into the output and removes it.
void copyInto(const std::string& path, std::ostream& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) tempFailed("reading", path, errno);
    char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) {
        out.write(buf, static_cast<std::streamsize>(n));
        if (!out) {
            std::fclose(file);
            throw TraceFailed("the trace could not be written", true);
        }
    }
    // The error flag and errno are saved before fclose(), which ends the use of the stream and may
    // change errno.
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) tempFailed("reading", path, error);
    std::remove(path.c_str());
}

struct MachineOutcome {
    Statistics stats;
    SlumpSeries plot;
    std::uint64_t ticks = 0;
    std::int64_t games = 0;
    Ms endMs = 0;
    std::string scriptError, scriptRanOut;
};

// Collects one machine's finished games into statistics, plot, history and trace, on whichever
// thread is playing the machine. Apart from the outputs, only the progress counter is shared
// between machines, which is why it is atomic.
class MachineRun final : public GameSink {
  public:
    MachineRun(int machine, const SimulationConfig& c, TraceWriter* trace,
               std::atomic<std::int64_t>& progress)
        : c_(c), segments_(c.precise ? 1 : segmentsPerMachine(c.machines)), trace_(trace),
          progress_(progress), outcome_{Statistics(segments_, c.sessionGames),
                                        SlumpSeries(static_cast<std::size_t>(std::clamp(
                                            8192 / std::min(c.machines, kMaxPlotted), 64, 2048))),
                                        0,
                                        0,
                                        0,
                                        {},
                                        {}},
          plot_(c.plot && machine < kMaxPlotted) {}

    void gameEnded(const GameRecord& g) override {
        outcome_.stats.add(g, segmentOf(g));
        if (plot_) outcome_.plot.add(g.game, g.board.points, g.jackpot != JackpotKind::None);
        if (c_.firstMachineGames && g.machine == 0) c_.firstMachineGames->gameEnded(g);
        if (trace_) {
            c_.traceLine(trace_->buffer(), g);
            trace_->flushIfFull();
        }
        // Told to the shared counter now and then, not for every game: the threads would
        // otherwise fight over its cache line.
        unreported_ += c_.limitMs ? g.endMs - outcome_.endMs : 1;
        if (++sinceReport_ == 256) reportProgress();
        // Updated after the progress sum above, which takes the difference from the previous
        // game's end: games ending at 3,000 and 5,000 ms add 3,000 and then 2,000.
        outcome_.endMs = g.endMs;
        ++outcome_.games;
    }

    MachineOutcome& outcome() { return outcome_; }
    // Adds what has gathered since the last report. play() also calls it at its end, so that a
    // remainder below 256 games is not lost. Relaxed order is enough, since the counter is only
    // shown.
    void reportProgress() {
        progress_.fetch_add(unreported_, std::memory_order_relaxed);
        unreported_ = 0;
        sinceReport_ = 0;
    }

  private:
    // Places a game in its part of the run, by its start time or its number. With 4 segments and
    // 1,000 games, game 250 gives 249 * 4 / 1000 = 0 and game 251 gives 1. The clamp keeps the
    // result a valid segment index.
    int segmentOf(const GameRecord& g) const {
        if (segments_ == 1) return 0;
        const std::int64_t s = c_.limitMs ? g.startMs * segments_ / *c_.limitMs
                                          : (g.game - 1) * segments_ / c_.games.value_or(1);
        return static_cast<int>(std::clamp<std::int64_t>(s, 0, segments_ - 1));
    }

    const SimulationConfig& c_;
    int segments_;
    TraceWriter* trace_;
    std::atomic<std::int64_t>& progress_;
    MachineOutcome outcome_;
    bool plot_;
    std::int64_t unreported_ = 0;
    int sinceReport_ = 0;
};

// The seed uses the machine's number in the whole run, not its place in the shard, so a machine
// plays the same games however the run is divided.
std::unique_ptr<RandomSource> sourceOf(int i, const SimulationConfig& c) {
    if (c.drawScript) return std::make_unique<ScriptedSource>(*c.drawScript);
    return std::make_unique<SeededSource>(machineSeed(c.seed, static_cast<std::uint64_t>(i)));
}

// One machine with its draws and its recorder, which can play on in steps.
class MachineTask {
  public:
    MachineTask(int i, const SimulationConfig& c, TraceWriter* trace,
                std::atomic<std::int64_t>& progress)
        : c_(c), source_(sourceOf(i, c)), machine_(*source_), run_(i, c, trace, progress),
          recorder_(i, run_) {
        machine_.setSkipIdlePolls(c.skipIdlePolls);
        machine_.setFastForward(c.fastForward);
        // The observer is the address of a member, so a task must stay where it was built:
        // simulateWhole() keeps it as a local and simulateUntilPrecise() behind a unique_ptr.
        machine_.setObserver(&recorder_);
        machine_.clickStart();
    }

    // Plays until `games` games have ended (or, without a number, to the run's machine
    // time). A replay's script that runs out or does not fit ends the machine's run.
    void play(std::optional<std::int64_t> games, const std::atomic<bool>& stop) {
        // games counts from the machine's start, not from this call: a second round with a higher
        // total plays on from where the first ended. A machine whose script is over returns at
        // once.
        if (over_) return;
        try {
            // Without a count, limitMs has to be set. The last step is cut to the limit: 150,000
            // ms are played to 60,000, 120,000 and 150,000.
            if (!games) {
                // A minute at a time, to hear of a failure elsewhere.
                for (Ms t = std::min(machine_.now() + 60'000, *c_.limitMs);;
                     t = std::min(t + 60'000, *c_.limitMs)) {
                    if (stop.load(std::memory_order_relaxed)) throw Stopped{};
                    machine_.advanceTo(t);
                    if (t == *c_.limitMs) break;
                }
            } else {
                // A second at a time: a game ends at least 1500 ms before the next one draws,
                // so the run stops without a draw of a game beyond the last.
                for (Ms t = machine_.now() + 1000; recorder_.gamesEnded() < *games; t += 1000) {
                    if (t % 60'000 == 0 && stop.load(std::memory_order_relaxed)) throw Stopped{};
                    machine_.advanceTo(t);
                }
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
    // Moves the outcome out, so it is to be called once, after the last play(). A run by time
    // counts its full limit as machine time, even past the last game; a run by games, or one whose
    // script ended it, counts up to the end of its last game.
    MachineOutcome finish() {
        MachineOutcome out = std::move(run_.outcome());
        out.ticks = recorder_.ticks();
        if (c_.limitMs && !over_) out.endMs = *c_.limitMs;
        return out;
    }

  private:
    const SimulationConfig& c_;
    std::unique_ptr<RandomSource> source_;
    Machine machine_;
    MachineRun run_;
    GameRecorder recorder_;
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
    int finished = 0;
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
            // Jobs that threw or were stopped are counted too; otherwise the waiting loop below
            // would not end.
            const std::lock_guard lock(mutex);
            ++finished;
            changed.notify_all();
        }
    };
    {
        std::vector<std::jthread> pool;
        for (int t = 0; t < std::clamp(threads, 1, std::max(count, 1)); ++t)
            pool.emplace_back(worker);
        std::unique_lock lock(mutex);
        while (finished < count) {
            changed.wait_for(lock, std::chrono::milliseconds(200));
            // The mutex is free while idle runs, so that workers can count their jobs while it
            // copies traces or shows progress.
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

// Plots are sized by the run's machines, not the shard's, because takeMachine() indexes them by
// machine number; slots of other shards stay empty.
SimulationResult emptyResult(const SimulationConfig& c) {
    SimulationResult result{
        Statistics(batchCount(c.machines), c.sessionGames), {}, 0, 0, 0, 0, 0, false, {}, {}};
    if (c.plot) result.plots.resize(static_cast<std::size_t>(std::min(c.machines, kMaxPlotted)));
    return result;
}

// Adds one machine's totals. Statistics are left to the caller, because the two modes combine them
// differently: merge() at a machine's own batch, or append() after each round. Calls do not
// overlap: simulateWhole() holds its mutex, and simulateUntilPrecise() calls this after the
// threads are done.
void takeMachine(SimulationResult& result, const SimulationConfig& c, int i, MachineOutcome out) {
    if (c.plot && i < kMaxPlotted) result.plots[static_cast<std::size_t>(i)] = std::move(out.plot);
    result.ticks += out.ticks;
    result.games += out.games;
    result.machineMs += out.endMs;
    if (!out.scriptError.empty()) result.scriptError = out.scriptError;
    if (!out.scriptRanOut.empty()) result.scriptRanOut = out.scriptRanOut;
}

// Machines are dealt out in turn: index 1 with a count of 3 gets machines 1, 4 and 7 out of 8.
std::vector<int> machinesOf(const SimulationConfig& c) {
    std::vector<int> mine;
    for (int m = c.shard.index; m < c.machines; m += c.shard.count)
        mine.push_back(m);
    return mine;
}

// Every machine from its start to the run's end, one after another on each thread.
SimulationResult simulateWhole(const SimulationConfig& c) {
    const std::vector<int> mine = machinesOf(c);
    const int count = static_cast<int>(mine.size());
    SimulationResult result = emptyResult(c);
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> progress{0};
    std::mutex mutex;
    std::vector<char> done(mine.size(), 0);
    std::optional<TempDir> temp;
    if (c.trace && count > 1) temp.emplace();

    const auto job = [&](int k) {
        const int i = mine[static_cast<std::size_t>(k)];
        std::optional<TraceWriter> trace;
        if (c.trace && k == 0) trace.emplace(c.trace);
        if (c.trace && k > 0) trace.emplace(temp->file(i));
        MachineOutcome out;
        {
            MachineTask task(i, c, trace ? &*trace : nullptr, progress);
            task.play(c.limitMs ? std::nullopt : c.games, stop);
            // Closed before done is set, so that the copying thread finds the whole file; a failed
            // last write also surfaces here as an exception, which the destructor would not raise.
            if (trace) trace->close();
            out = task.finish();
        }
        const std::lock_guard lock(mutex);
        result.stats.merge(out.stats, firstBatch(i, c.machines));
        takeMachine(result, c, i, std::move(out));
        done[static_cast<std::size_t>(k)] = 1;
    };

    const double total =
        static_cast<double>(count) *
        (c.limitMs ? static_cast<double>(*c.limitMs) : static_cast<double>(c.games.value_or(0)));
    std::size_t written = 1; // the first machine writes into the trace itself
    const auto copyReady = [&] {
        for (;;) {
            {
                const std::lock_guard lock(mutex);
                // done[0] is needed because the first machine writes to the same stream from its
                // own thread. If positions finish in the order 0, 2, 1, nothing is copied until 1
                // is done, and then 1 and 2 follow.
                if (written >= done.size() || !done[0] || !done[written]) break;
            }
            if (c.trace) copyInto(temp->file(mine[written]), *c.trace);
            ++written;
        }
    };
    runJobs(count, c.threads, stop, job, [&] {
        copyReady();
        if (c.progress) c.progress(static_cast<double>(progress.load()), total);
    });
    // runJobs() can return before idle has seen the last machines finish, so the files still
    // waiting are copied here.
    copyReady();
    result.machineHours = static_cast<double>(result.machineMs) / 3'600'000.0;
    return result;
}

// Rounds of kRoundGames games on every machine until the figures are precise enough.
SimulationResult simulateUntilPrecise(const SimulationConfig& c) {
    const std::vector<int> mine = machinesOf(c);
    const int count = static_cast<int>(mine.size());
    SimulationResult result = emptyResult(c);
    result.stats = Statistics(0, c.sessionGames);
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> progress{0};
    // Tasks live across the rounds, so that each machine plays on instead of starting again; a
    // task is built by its first job.
    std::vector<std::unique_ptr<MachineTask>> tasks(mine.size());
    std::int64_t each = 0;
    for (;;) {
        // With a limit of 2.5 rounds, the targets are 1, 2 and 2.5 times kRoundGames.
        each = c.games ? std::min(each + kRoundGames, *c.games) : each + kRoundGames;
        runJobs(
            count, c.threads, stop,
            [&](int k) {
                auto& task = tasks[static_cast<std::size_t>(k)];
                if (!task)
                    task = std::make_unique<MachineTask>(mine[static_cast<std::size_t>(k)], c,
                                                         nullptr, progress);
                task->play(each, stop);
            },
            [] {});
        // Runs after runJobs() has joined its threads, and in machine order rather than order of
        // finishing, so thread timing has no influence on the statistics or on when the rounds
        // stop.
        for (auto& task : tasks)
            result.stats.append(task->outcome().stats.takeNew(), 2 * kBatches);
        result.precise = c.precise(result.stats);
        if (result.precise || (c.games && each >= *c.games)) break;
    }
    for (int k = 0; k < count; ++k)
        takeMachine(result, c, mine[static_cast<std::size_t>(k)],
                    tasks[static_cast<std::size_t>(k)]->finish());
    result.gamesEach = each;
    result.machineHours = static_cast<double>(result.machineMs) / 3'600'000.0;
    return result;
}

} // namespace

// With c.precise set the run goes by rounds, and neither c.trace nor c.progress is used. An
// exception from a machine or from copying a trace reaches the caller after the worker threads
// have ended.
SimulationResult simulate(const SimulationConfig& c) {
    return c.precise ? simulateUntilPrecise(c) : simulateWhole(c);
}

} // namespace marovel::sim
