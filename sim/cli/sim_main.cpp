// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/cli/sim_main.h"

#include "history/inputs.h"
#include "io/same_file.h"
#include "io/wall_clock.h"
#include "rules/law/machine_chain.h"
#include "rules/machine_clock.h"
#include "rules/machine_file.h"
#include "sim/cli/options.h"
#include "sim/output/history_sink.h"
#include "sim/output/output.h"
#include "sim/output/report.h"
#include "sim/output/slump_plot.h"
#include "sim/output/trace_csv.h"
#include "sim/output/trace_output.h"
#include "sim/run/excerpt.h"
#include "sim/run/progress.h"
#include "sim/run/run_layout.h"
#include "sim/run/run_state.h"
#include "sim/run/simulation.h"
#include "sim/stats/session_risk.h"
#include "sim/stats/summary.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>

namespace marovel::sim {
namespace {

// Turns parsed options into one of two jobs and an exit status: playing the machines, or merging
// saved state files into one report. Both check their inputs first, open their output files next,
// print the report and rename the files into place last. Run holds what the steps of a play share:
// the checked shard, script and streams go into the SimulationConfig, the history sink is hooked
// into it, and the result of the simulation is then reported and saved. A step that returns a
// status other than 0 ends the sequence there.
int badInput(std::ostream& err, const std::string& message) {
    err << "marovel-sim: " << message << "\n";
    return 2;
}

// Status 1 as against badInput's 2: the input was accepted, and the run or a write went wrong.
int failed(std::ostream& err, const std::string& message) {
    err << "marovel-sim: " << message << "\n";
    return 1;
}

std::string named(const std::string& path) {
    return excerpt(path, 200);
}

std::string minutes(std::int64_t n) {
    return std::to_string(n) + (n == 1 ? " minute" : " minutes");
}

std::uint64_t randomSeed() {
    // Each call of random_device gives an unsigned int, so two are joined into 64 bits: one is
    // shifted into the upper half and the other fills the lower.
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// The files a run writes, opened before it starts (beside their targets, renamed in at the
// end), so that a run refused for any reason leaves every file as it was.
struct Outputs {
    std::unique_ptr<OutputFile> trace, plot, state;

    // Opens `path` as `what`; an error message for the user when it cannot be.
    static std::string open(std::unique_ptr<OutputFile>& file, const std::string& path,
                            const std::string& what) {
        // An output that was not asked for has an empty path; its pointer stays null, and close
        // later takes null as nothing to do.
        if (path.empty()) return {};
        auto opened = OutputFile::open(path);
        if (auto* message = std::get_if<std::string>(&opened))
            return "cannot write the " + what + " to " + named(path) + ": " + *message;
        file = std::move(std::get<std::unique_ptr<OutputFile>>(opened));
        return {};
    }
};

using NamedPaths = std::vector<std::pair<std::string, std::string>>;

// Two outputs into one file, or an output over an input, are refused before anything runs.
std::string clash(const NamedPaths& outputs, const NamedPaths& inputs) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].second.empty() || outputs[i].second == "-") continue;
        for (const auto& [what, path] : inputs)
            if (!path.empty() && io::sameFile(outputs[i].second, path))
                return "the " + outputs[i].first + " " + named(outputs[i].second) +
                       " would overwrite the " + what;
        for (std::size_t k = i + 1; k < outputs.size(); ++k)
            if (!outputs[k].second.empty() && io::sameFile(outputs[i].second, outputs[k].second))
                return "the " + outputs[i].first + " and the " + outputs[k].first +
                       " would be the same file " + named(outputs[i].second);
    }
    return {};
}

std::string plotSubtitle(const RunInfo& run) {
    // Seed 42 with 4 machines gives "seed 42, 4 machines"; a replay names its script instead,
    // since its draws do not come from a seed.
    std::string subtitle = run.drawScript.empty() ? "seed " + std::to_string(run.seed)
                                                  : "draws from " + run.drawScript;
    subtitle +=
        ", " + std::to_string(run.machines) + (run.machines == 1 ? " machine" : " machines");
    if (run.machines > kMaxPlotted)
        subtitle += " (the first " + std::to_string(kMaxPlotted) + " shown)";
    return subtitle;
}

// The report on stdout, then the plot; a write that fails ends with status 1.
int report(const Summary& summary, const std::vector<SlumpSeries>& plots, bool json,
           OutputFile* plot, std::ostream& out, std::ostream& err) {
    out << (json ? jsonReport(summary) : textReport(summary));
    // Output is buffered, so a full disk or a closed pipe may show only at the flush; a test
    // before it could miss the failure.
    out.flush();
    if (!out) return failed(err, "writing to standard output failed" + failureReason(out));
    // A failed write is not reported here: the stream keeps it, and close finds it when finish
    // tests the stream.
    if (plot) plot->stream() << slumpSvg(plots, plotSubtitle(summary.run));
    return 0;
}

// Flushes and closes (`rename` false) or renames into place (true) an output.
int close(std::unique_ptr<OutputFile>& file, const std::string& what, bool rename,
          std::ostream& err) {
    if (!file) return 0;
    // commit begins with finish, which returns at once for a file already closed. Calling with
    // false and then with true therefore writes everything out first and only renames the second
    // time.
    const std::string reason = rename ? file->commit() : file->finish();
    if (!reason.empty())
        return failed(err,
                      "writing the " + what + " to " + named(file->path()) + " failed: " + reason);
    return 0;
}

int commit(std::unique_ptr<OutputFile>& file, const std::string& what, std::ostream& err) {
    return close(file, what, true, err);
}

// The state files of a merge, read, checked and taken in one at a time; a status when one is
// not a state file or does not belong with the others.
int readStates(const Options& o, StateMerge& merge, std::ostream& err) {
    for (std::size_t i = 0; i < o.states.size(); ++i) {
        const std::string& path = o.states[i];
        std::ifstream in(path, std::ios::binary);
        if (!in) return badInput(err, "cannot read the state file " + named(path));
        // Read no further than a state file can be long: a device such as /dev/zero, or a
        // file that is no state, would otherwise be read until memory runs out.
        std::string text;
        char chunk[1 << 16];
        while (text.size() <= kMaxStateBytes) {
            in.read(chunk, sizeof chunk);
            if (in.gcount() <= 0) break;
            text.append(chunk, static_cast<std::size_t>(in.gcount()));
        }
        if (in.bad()) return badInput(err, "cannot read the state file " + named(path));
        if (text.size() > kMaxStateBytes)
            return badInput(err, named(path) + " is longer than a state file can be (" +
                                     std::to_string(kMaxStateBytes >> 20) + " MiB)");
        auto state = parseState(text);
        if (auto* message = std::get_if<std::string>(&state))
            return badInput(err, named(path) + ": " + *message);
        if (const std::string wrong = merge.add(i, std::move(std::get<RunState>(state)));
            !wrong.empty())
            return badInput(err, wrong);
    }
    return 0;
}

int mergeMain(const Options& o, std::ostream& out, std::ostream& err) {
    NamedPaths inputs;
    for (const std::string& s : o.states)
        inputs.emplace_back("state file " + named(s), s);
    if (const std::string c = clash({{"plot", o.plot}}, inputs); !c.empty())
        return badInput(err, c);
    StateMerge merge(o.states);
    if (const int status = readStates(o, merge, err)) return status;
    auto merged = merge.finish();
    if (auto* message = std::get_if<std::string>(&merged)) return badInput(err, *message);
    const RunState& s = std::get<RunState>(merged);
    // The figures are the theory of the machine the shards played.
    playMachine(s.run.machineHash.empty() ? builtInMachine()
                                          : parseMachine(s.run.machineCanonical, "machine"));

    Outputs outputs;
    if (const auto e = Outputs::open(outputs.plot, o.plot, "plot"); !e.empty())
        return badInput(err, e);
    std::vector<SlumpSeries> plots(static_cast<std::size_t>(std::min(s.run.machines, kMaxPlotted)));
    for (const auto& [machine, series] : s.plots)
        plots[static_cast<std::size_t>(machine)] = series;
    if (const int status =
            report(summarize(s.stats, s.run), plots, o.json, outputs.plot.get(), out, err))
        return status;
    return commit(outputs.plot, "plot", err);
}

// One run of the machines, from its options to its outputs. Each step returns an exit status,
// 0 to go on.
class Run {
  public:
    // The options and both streams are held by reference and must outlive the Run. The config
    // later gets pointers and lambdas into this object, so it must also stay where it was built.
    Run(const Options& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}

    int main(bool errIsTerminal) {
        if (const int status = checkInputs()) return status;
        if (const int status = openOutputs()) return status;
        configure();
        if (const int status = placeHistory()) return status;
        // This comes after placeHistory because the dry run there copies the config and would
        // otherwise take the progress callback along.
        if (errIsTerminal && !o_.precision) showProgress();
        if (const int status = play()) return status;
        if (const int status = checkReplay()) return status;
        return writeOutputs();
    }

  private:
    int checkInputs();
    int openOutputs();
    void configure();
    void describe();
    int placeHistory();
    void writeHistory();
    void showProgress();
    int play();
    int checkReplay();
    void saveState();
    int writeOutputs();

    const Options& o_;
    std::ostream& out_;
    std::ostream& err_;
    Shard shard_;
    std::ifstream script_;
    Outputs outputs_;
    std::ostream* trace_ = nullptr;
    std::string traceName_;
    std::unique_ptr<TraceOutput> traceOutput_;
    SimulationConfig config_;
    RunInfo run_;
    std::optional<HistorySink> history_;
    std::optional<ProgressBar> progress_;
    SimulationResult result_;
};

// The shard, the names and the draw script: every input is checked before any output is
// opened.
int Run::checkInputs() {
    if (!o_.shard.empty()) {
        const auto s = o_.shard == "auto" ? shardFromEnvironment(processEnvironment(), o_.shards)
                                          : parseShard(o_.shard);
        if (const auto* message = std::get_if<std::string>(&s)) return badInput(err_, *message);
        shard_ = std::get<Shard>(s);
    }
    if (const std::string c = clash(
            {{"trace", o_.trace}, {"plot", o_.plot}, {"state", o_.state}, {"history", o_.history}},
            {{"draw script", o_.drawScript}});
        !c.empty())
        return badInput(err_, c);
    // Nor over what the history is read with: its WAL, its spill files, its last check's record.
    for (const auto& [what, path] :
         {std::pair{"trace", o_.trace}, {"plot", o_.plot}, {"state", o_.state}})
        if (!o_.history.empty() && !path.empty() && path != "-")
            if (const std::string in = history::historyInputAt(path, o_.history); !in.empty())
                return badInput(err_, std::string("the ") + what + " " + named(path) +
                                          " would overwrite " + in);
    // The script is read once, line by line as the machine asks, so that a pipe or a FIFO
    // works; a bad line ends the run there (the trace keeps the games that ended).
    if (!o_.drawScript.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(o_.drawScript, ec))
            return badInput(err_, "the draw script " + named(o_.drawScript) + " is a folder");
        script_.open(o_.drawScript, std::ios::binary);
        if (!script_) return badInput(err_, "cannot read the draw script " + named(o_.drawScript));
    }
    return 0;
}

int Run::openOutputs() {
    // For "-" the trace gets an empty path, so no file of that name is made and trace_ becomes
    // out_ below. The tuples hold pointers so that the loop fills outputs_ itself.
    for (const auto& [file, path, what] :
         {std::tuple{&outputs_.trace, o_.trace == "-" ? std::string() : o_.trace, "trace"},
          std::tuple{&outputs_.plot, o_.plot, "plot"},
          std::tuple{&outputs_.state, o_.state, "state"}})
        if (const auto e = Outputs::open(*file, path, what); !e.empty()) return badInput(err_, e);
    trace_ = o_.trace == "-" ? &out_ : outputs_.trace ? &outputs_.trace->stream() : nullptr;
    traceName_ = o_.trace == "-" ? "standard output" : named(o_.trace);
    return 0;
}

void Run::configure() {
    SimulationConfig& c = config_;
    c.seed = o_.seed ? *o_.seed : randomSeed();
    c.machines = o_.machines;
    c.shard = shard_;
    c.threads = o_.threads > 0
                    ? o_.threads
                    : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (o_.hours)
        c.limitMs = msOfHours(*o_.hours);
    else if (!o_.precision || o_.gamesGiven)
        c.games = o_.games;
    c.sessionGames = o_.session;
    c.plot = !o_.plot.empty() || !o_.state.empty();
    c.drawScript = o_.drawScript.empty() ? nullptr : &script_;
    if (trace_) {
        const bool csv = o_.traceFormat == TraceFormat::Csv;
        // Another machine than the built-in one is named in a line of its own before the games.
        if (const MachineFile& m = playedMachine(); !m.builtIn()) {
            const nlohmann::ordered_json machine = {{"machine_name", m.name},
                                                    {"machine_hash", m.hash}};
            *trace_ << (csv ? "# " : "") << machine.dump() << "\n";
        }
        if (csv) *trace_ << traceCsvHeader();
        traceOutput_ =
            std::make_unique<TraceOutput>(*trace_, csv ? appendTraceCsvLine : appendTraceLine);
        c.gameOutput = traceOutput_.get();
    }
    describe();
}

// The run as the report and the state file tell it.
void Run::describe() {
    run_.seed = config_.seed;
    run_.seedChosen = !o_.seed.has_value();
    run_.machines = o_.machines;
    if (o_.hours)
        run_.hoursEach = o_.hours;
    else
        run_.gamesEach = o_.games;
    run_.drawScript = o_.drawScript;
    if (const MachineFile& m = playedMachine(); !m.builtIn()) {
        run_.machineName = m.name;
        run_.machineHash = m.hash;
        run_.machineCanonical = m.canonical;
    }
    run_.sessionGames = o_.session;
    run_.budget = o_.budget;
    if (shard_.count > 1) run_.shard = shard_.str();
    if (o_.precision) {
        run_.precisionTarget = o_.target;
        run_.precision = *o_.precision;
        config_.precise = [this](const Statistics& stats) {
            const Summary s = summarize(stats, run_);
            const Figure* f = s.figure(o_.target);
            const auto half = f ? relativeHalfWidth(*f) : std::nullopt;
            return half && *half <= *o_.precision;
        };
    }
}

// A history never holds games after the moment it is written: the run is placed at
// --history-start, where it must end by now, or else so that its last game ends as the run
// does. Where that is is known once the machine has played; its games wait till then.
int Run::placeHistory() {
    if (o_.history.empty()) return 0;
    const std::int64_t now = io::wallNowMs();
    if (o_.historyStartMs && *o_.historyStartMs > now)
        return badInput(err_, "--history-start: the run would begin after now; a history "
                              "holds no games from the future");
    try {
        history_.emplace(o_.history, o_.historyStartMs, now, config_.seed);
    } catch (const history::HistoryError& e) {
        return badInput(err_, e.what());
    } catch (const std::system_error& e) {
        return badInput(err_, named(o_.history) + ": " + e.what());
    }
    config_.firstMachineGames = &*history_;
    return 0;
}

// The run is over: its games go into the history where it is placed.
// Said before the games are written, which for years of games takes a while.
void Run::writeHistory() {
    const std::int64_t now = io::wallNowMs();
    if (!o_.historyStartMs)
        err_ << "marovel-sim: the history's games end now: the run is placed to begin "
             << minutes(history_->length() / kMsPerMinute) << " of machine time ago\n"
             << std::flush;
    if (!progress_) {
        history_->finish(now);
        return;
    }
    ProgressBar bar(err_, true, 0.0, "games into the history");
    history_->finish(now, [&](std::int64_t done, std::int64_t total) {
        bar.setTotal(static_cast<double>(total));
        bar.show(static_cast<double>(done));
    });
    bar.finish();
}

void Run::showProgress() {
    progress_.emplace(err_, true, 0.0, o_.hours ? "ms of machine time" : "games");
    config_.progress = [this](double done, double total) {
        progress_->setTotal(total);
        progress_->show(done);
    };
}

int Run::play() {
    const auto stopped = [&](const std::string& message) {
        if (progress_) progress_->finish();
        return failed(err_, message);
    };
    try {
        result_ = simulate(config_);
        if (progress_ && history_) progress_->finish();
        if (history_) writeHistory();
    } catch (const ReachesPastNow& e) {
        if (progress_) progress_->finish();
        return badInput(err_, "--history-start: from there the run reaches past now after " +
                                  minutes(e.machineMs() / kMsPerMinute) +
                                  " of machine time; a history holds no games from the future");
    } catch (const history::HistoryError& e) {
        return stopped(e.what());
    } catch (const history::SqliteError& e) {
        return stopped("writing the history to " + named(o_.history) + " failed: " + e.what());
    } catch (const std::system_error& e) {
        // The spool beside the history, where the run's games wait.
        if (!history_) return stopped(e.what());
        return stopped("writing the history to " + named(o_.history) +
                       " failed: " + e.code().message());
    } catch (const TraceFailed& e) {
        return stopped(e.toOutput ? "writing the trace to " + traceName_ + " failed" +
                                        failureReason(*trace_)
                                  : std::string(e.what()));
    } catch (const std::exception& e) {
        return stopped(e.what());
    }
    if (progress_) progress_->finish();
    if (trace_) {
        trace_->flush();
        if (!*trace_)
            return failed(err_, "writing the trace to " + traceName_ + " failed" +
                                    failureReason(*trace_));
    }
    return 0;
}

// A replay's script that did not fit: the games that ended before it went wrong stay in the
// trace.
int Run::checkReplay() {
    // Only the trace is committed; the plot and the state are not, and their destructors remove
    // the temporaries. If committing the trace fails, its status 1 is returned in place of 2.
    if (!result_.scriptError.empty()) {
        if (const int status = commit(outputs_.trace, "trace", err_)) return status;
        return badInput(err_, result_.scriptError);
    }
    if (script_.bad()) {
        if (const int status = commit(outputs_.trace, "trace", err_)) return status;
        return badInput(err_, "reading the draw script " + named(o_.drawScript) + " failed");
    }
    // Running out of draws is only a notice: the status stays 0 and the outputs are still written.
    if (!result_.scriptRanOut.empty()) err_ << "marovel-sim: " << result_.scriptRanOut << "\n";
    return 0;
}

void Run::saveState() {
    RunState state;
    state.run = run_;
    state.shard = shard_;
    state.machineMs = result_.machineMs;
    state.ticks = result_.ticks;
    state.stats = result_.stats;
    // The index is the machine number. Only machines of this shard are saved, so that a merge
    // takes each series from the shard that played it.
    for (std::size_t m = 0; m < result_.plots.size(); ++m)
        if (shard_.holds(static_cast<int>(m)))
            state.plots.emplace(static_cast<int>(m), result_.plots[m]);
    outputs_.state->stream() << stateJson(state);
}

int Run::writeOutputs() {
    if (o_.precision) {
        run_.gamesEach = result_.gamesEach;
        run_.precise = result_.precise;
    }
    // These totals are filled in before saveState and summarize, since both read run_.
    run_.games = result_.games;
    run_.machineHours = hoursOf(result_.machineMs);
    if (outputs_.state) saveState();
    if (const int status = report(summarize(result_.stats, run_), result_.plots, o_.json,
                                  outputs_.plot.get(), out_, err_))
        return status;
    // Every file written out first, then all renamed into place: none is replaced unless all
    // could be written.
    const std::array files{std::pair{&outputs_.trace, "trace"}, std::pair{&outputs_.plot, "plot"},
                           std::pair{&outputs_.state, "state"}};
    for (const bool rename : {false, true})
        for (auto& [file, what] : files)
            if (const int status = close(*file, what, rename, err_)) return status;
    return 0;
}

// Reads the machine file of --machine and plays it; with --check only says it is good. The
// status to stop with, if any.
std::optional<int> chooseMachine(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.machine.empty()) {
        playMachine(builtInMachine());
        return std::nullopt;
    }
    try {
        MachineFile m = readMachineFile(o.machine);
        if (o.check) {
            out << o.machine << ": the machine " << m.name << " (" << m.hash << ") is good\n";
            return 0;
        }
        playMachine(std::move(m));
        if (const std::int64_t most = lowestGamesOf(rules::playedChain());
            o.budget && o.session > most) {
            err << "marovel-sim: --budget follows every session's path; with the "
                << rules::playedChain().states.size() << " states of this machine's chain "
                << "--session must be at most " << most << " games with it\n";
            return 2;
        }
    } catch (const MachineFileError& e) {
        for (const std::string& line : e.lines())
            err << line << "\n";
        return 2;
    }
    return std::nullopt;
}

} // namespace

int simMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
            bool errIsTerminal) {
    const ParsedOptions parsed = parseOptions(argc, argv, out, err);
    if (parsed.exitCode) return *parsed.exitCode;
    if (parsed.options.merge) return mergeMain(parsed.options, out, err);
    if (const auto status = chooseMachine(parsed.options, out, err)) return *status;
    return Run(parsed.options, out, err).main(errIsTerminal);
}

} // namespace marovel::sim
