#include "sim/simulation.h"

#include "machine/game_recorder.h"
#include "machine/machine.h"
#include "machine/splitmix64.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace marovel::sim {

int segmentsPerMachine(int machines) {
    return machines >= kBatches ? 1 : (kBatches + machines - 1) / machines;
}

int batchCount(int machines) {
    return machines >= kBatches ? kBatches : machines * segmentsPerMachine(machines);
}

int firstBatch(int machine, int machines) {
    if (machines < kBatches) return machine * segmentsPerMachine(machines);
    return static_cast<int>(static_cast<std::int64_t>(machine) * kBatches / machines);
}

namespace {

// Trace lines of one machine, to the output itself or to a file of its own that is copied
// there in machine order.
class TraceWriter {
  public:
    explicit TraceWriter(std::ostream* out) : out_(out) {}
    explicit TraceWriter(std::FILE* file) : file_(file) {}
    ~TraceWriter() { flush(); }
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    std::string& buffer() { return buffer_; }
    void flushIfFull() {
        if (buffer_.size() >= 1 << 16) flush();
    }
    void flush() {
        if (out_) out_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        if (file_) std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
        buffer_.clear();
    }

  private:
    std::ostream* out_ = nullptr;
    std::FILE* file_ = nullptr;
    std::string buffer_;
};

struct MachineOutcome {
    Statistics stats;
    SlumpSeries plot;
    std::uint64_t ticks = 0;
    std::int64_t games = 0;
    Ms endMs = 0;
    std::string scriptError, scriptRanOut;
};

class MachineRun final : public GameSink {
  public:
    MachineRun(int machine, const SimulationConfig& c, TraceWriter* trace,
               std::atomic<std::int64_t>& progress)
        : c_(c), segments_(segmentsPerMachine(c.machines)), trace_(trace),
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
            appendTraceLine(trace_->buffer(), g);
            trace_->flushIfFull();
        }
        // Told to the shared counter now and then, not for every game: the threads would
        // otherwise fight over its cache line.
        unreported_ += c_.limitMs ? g.endMs - outcome_.endMs : 1;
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

MachineOutcome runMachine(int i, const SimulationConfig& c, TraceWriter* trace,
                          std::atomic<std::int64_t>& progress) {
    std::unique_ptr<RandomSource> source;
    if (c.drawScript)
        source = std::make_unique<ScriptedSource>(*c.drawScript);
    else
        source = std::make_unique<SeededSource>(machineSeed(c.seed, static_cast<std::uint64_t>(i)));
    Machine machine(*source);
    machine.setSkipIdlePolls(c.skipIdlePolls);
    machine.setFastForward(c.fastForward);
    MachineRun run(i, c, trace, progress);
    GameRecorder recorder(i, run);
    machine.setObserver(&recorder);
    machine.clickStart();
    try {
        if (c.limitMs) {
            machine.advanceTo(*c.limitMs);
        } else {
            // A second at a time: a game ends at least 1500 ms before the next one draws, so
            // the run stops without a draw of a game beyond the last.
            for (Ms t = 1000; recorder.gamesEnded() < *c.games; t += 1000)
                machine.advanceTo(t);
        }
    } catch (const ScriptRanOut& e) {
        run.outcome().scriptRanOut = std::string(e.what()) + "; the run ends after game " +
                                     std::to_string(recorder.gamesEnded());
    } catch (const ScriptDrawMismatch& e) {
        run.outcome().scriptError = e.what();
    } catch (const ScriptLineMalformed& e) {
        run.outcome().scriptError = e.what();
    }
    run.reportProgress();
    MachineOutcome out = std::move(run.outcome());
    out.ticks = recorder.ticks();
    if (c.limitMs && out.scriptError.empty() && out.scriptRanOut.empty()) out.endMs = *c.limitMs;
    return out;
}

void copyInto(std::FILE* file, std::ostream& out) {
    std::rewind(file);
    char buf[1 << 16];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, file)) > 0;)
        out.write(buf, static_cast<std::streamsize>(n));
    std::fclose(file);
}

} // namespace

SimulationResult simulate(const SimulationConfig& c) {
    const int machines = c.machines;
    const int threads = std::clamp(c.threads, 1, machines);
    SimulationResult result{Statistics(batchCount(machines), c.sessionGames), {}, 0, 0, 0, {}, {}};
    if (c.plot) result.plots.resize(static_cast<std::size_t>(std::min(machines, kMaxPlotted)));

    alignas(64) std::atomic<int> next{0};
    alignas(64) std::atomic<std::int64_t> progress{0};
    std::mutex mutex;
    std::condition_variable changed;
    int finished = 0;
    std::vector<char> done(static_cast<std::size_t>(machines), 0);
    std::vector<std::FILE*> files(static_cast<std::size_t>(machines), nullptr);
    std::exception_ptr failure;
    Ms machineMs = 0;

    const auto worker = [&] {
        for (int i; (i = next.fetch_add(1)) < machines;) {
            const auto ii = static_cast<std::size_t>(i);
            try {
                std::unique_ptr<TraceWriter> trace;
                if (c.trace && i == 0) trace = std::make_unique<TraceWriter>(c.trace);
                if (c.trace && i > 0) {
                    files[ii] = std::tmpfile();
                    if (!files[ii])
                        throw std::runtime_error("cannot make a temporary file for the trace");
                    trace = std::make_unique<TraceWriter>(files[ii]);
                }
                MachineOutcome out = runMachine(i, c, trace.get(), progress);
                trace.reset();
                const std::lock_guard lock(mutex);
                result.stats.merge(out.stats, firstBatch(i, machines));
                if (c.plot && i < kMaxPlotted) result.plots[ii] = std::move(out.plot);
                result.ticks += out.ticks;
                result.games += out.games;
                machineMs += out.endMs;
                result.scriptError = out.scriptError;
                result.scriptRanOut = out.scriptRanOut;
            } catch (...) {
                const std::lock_guard lock(mutex);
                failure = std::current_exception();
            }
            const std::lock_guard lock(mutex);
            done[ii] = 1;
            ++finished;
            changed.notify_all();
        }
    };

    const double total =
        static_cast<double>(machines) *
        (c.limitMs ? static_cast<double>(*c.limitMs) : static_cast<double>(c.games.value_or(0)));
    std::size_t written = 1; // machine 0 writes into the trace itself
    const auto copyReady = [&](std::unique_lock<std::mutex>& lock) {
        while (written < files.size() && done[0] && done[written]) {
            std::FILE* file = files[written++];
            if (!file || !c.trace) continue;
            lock.unlock();
            copyInto(file, *c.trace);
            lock.lock();
        }
    };
    {
        std::vector<std::jthread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back(worker);
        std::unique_lock lock(mutex);
        while (finished < machines) {
            changed.wait_for(lock, std::chrono::milliseconds(200));
            copyReady(lock);
            if (c.progress) {
                lock.unlock();
                c.progress(static_cast<double>(progress.load()), total);
                lock.lock();
            }
        }
        copyReady(lock);
    }
    if (failure) std::rethrow_exception(failure);
    result.machineHours = static_cast<double>(machineMs) / 3'600'000.0;
    return result;
}

} // namespace marovel::sim
