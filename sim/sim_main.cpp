// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_main.h"

#include "machine/scripted_source.h"
#include "sim/excerpt.h"
#include "sim/history_sink.h"
#include "sim/options.h"
#include "sim/output.h"
#include "sim/progress.h"
#include "sim/report.h"
#include "sim/run_state.h"
#include "sim/simulation.h"
#include "sim/summary.h"
#include "sim/trace_csv.h"

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

namespace marovel::sim {
namespace {

// Returns status 2 for input the run refuses, such as clashing paths, an unreadable state file or
// a malformed script, so that a caller can report and leave in one return statement. Failures
// during the work go through failed() instead.
int badInput(std::ostream& err, const std::string& message) {
    err << "marovel-sim: " << message << "\n";
    return 2;
}

// Returns status 1 for a run that was accepted but could not be completed, for instance when a
// write fails or the simulation throws.
int failed(std::ostream& err, const std::string& message) {
    err << "marovel-sim: " << message << "\n";
    return 1;
}

std::string named(const std::string& path) {
    return excerpt(path, 200);
}

std::int64_t wallNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::uint64_t randomSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// The files a run writes, opened before it starts (beside their targets, renamed in at the
// end), so that a run refused for any reason leaves every file as it was.
struct Outputs {
    // A null pointer means that the output was not asked for, and finish(), commit() and report()
    // skip it on that sign. A trace sent to standard output also leaves its pointer null.
    std::unique_ptr<OutputFile> trace, plot, state;

    // Opens `path` as `what`; an error message for the user when it cannot be.
    static std::string open(std::unique_ptr<OutputFile>& file, const std::string& path,
                            const std::string& what) {
        if (path.empty()) return {};
        auto opened = OutputFile::open(path);
        if (auto* message = std::get_if<std::string>(&opened))
            return "cannot write the " + what + " to " + named(path) + ": " + *message;
        file = std::move(std::get<std::unique_ptr<OutputFile>>(opened));
        return {};
    }
};

// Two outputs into one file, or an output over an input, are refused before anything runs.
std::string clash(const std::vector<std::pair<std::string, std::string>>& outputs,
                  const std::vector<std::pair<std::string, std::string>>& inputs) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].second.empty() || outputs[i].second == "-") continue;
        for (const auto& [what, path] : inputs)
            if (!path.empty() && sameFile(outputs[i].second, path))
                return "the " + outputs[i].first + " " + named(outputs[i].second) +
                       " would overwrite the " + what;
        for (std::size_t k = i + 1; k < outputs.size(); ++k)
            if (!outputs[k].second.empty() && sameFile(outputs[i].second, outputs[k].second))
                return "the " + outputs[i].first + " and the " + outputs[k].first +
                       " would be the same file " + named(outputs[i].second);
    }
    return {};
}

std::string plotSubtitle(const RunInfo& run) {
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
    // Flushing brings a failure still hidden in the buffer to light here, before the plot is
    // written and before the callers put any file in place after the report.
    out.flush();
    if (!out) return failed(err, "writing to standard output failed" + failureReason(out));
    if (plot) plot->stream() << slumpSvg(plots, plotSubtitle(summary.run));
    return 0;
}

// Completes the file beside its target without replacing the target yet, so that simMain can do
// this for each file before the first commit().
int finish(std::unique_ptr<OutputFile>& file, const std::string& what, std::ostream& err) {
    if (!file) return 0;
    const std::string reason = file->finish();
    if (!reason.empty())
        return failed(err,
                      "writing the " + what + " to " + named(file->path()) + " failed: " + reason);
    return 0;
}

// Puts the file at its target path. mergeMain and the early returns for a bad script call it
// without finish() before it, as they have a single file to place.
int commit(std::unique_ptr<OutputFile>& file, const std::string& what, std::ostream& err) {
    if (!file) return 0;
    const std::string reason = file->commit();
    if (!reason.empty())
        return failed(err,
                      "writing the " + what + " to " + named(file->path()) + " failed: " + reason);
    return 0;
}

// Joins the saved states into one report without playing anything. A problem with a state file or
// with the merge itself ends with status 2 before the plot file is opened, so a refused merge
// leaves an existing plot alone.
int mergeMain(const Options& o, std::ostream& out, std::ostream& err) {
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const std::string& s : o.states)
        inputs.emplace_back("state file " + named(s), s);
    if (const std::string c = clash({{"plot", o.plot}}, inputs); !c.empty())
        return badInput(err, c);
    std::vector<StateFile> files;
    for (const std::string& path : o.states) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // An empty file passes this test, because only the string stream notes that nothing was
        // copied; it then reaches parseState() as empty text.
        if (!in || in.bad()) return badInput(err, "cannot read the state file " + named(path));
        auto state = parseState(text.str());
        if (auto* message = std::get_if<std::string>(&state))
            return badInput(err, named(path) + ": " + *message);
        files.push_back({path, std::move(std::get<RunState>(state))});
    }
    auto merged = mergeStates(std::move(files));
    if (auto* message = std::get_if<std::string>(&merged)) return badInput(err, *message);
    const RunState& s = std::get<RunState>(merged);

    Outputs outputs;
    if (const auto e = Outputs::open(outputs.plot, o.plot, "plot"); !e.empty())
        return badInput(err, e);
    // Slots are indexed by machine number, up to kMaxPlotted of them; a machine for which the
    // states carry no series keeps an empty one.
    std::vector<SlumpSeries> plots(static_cast<std::size_t>(std::min(s.run.machines, kMaxPlotted)));
    for (const auto& [machine, series] : s.plots)
        plots[static_cast<std::size_t>(machine)] = series;
    if (const int status =
            report(summarize(s.stats, s.run), plots, o.json, outputs.plot.get(), out, err))
        return status;
    return commit(outputs.plot, "plot", err);
}

} // namespace

// Returns the exit status: 0 for success, 2 for refused input, 1 for a failure during the run;
// parseOptions() may end it earlier with a status of its own. The order matters: options and paths
// are checked, outputs opened, a history placed in time by a trial run, and only then is the real
// simulation played. The report follows, and files replace their targets last.
int simMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
            bool errIsTerminal) {
    const ParsedOptions parsed = parseOptions(argc, argv, out, err);
    if (parsed.exitCode) return *parsed.exitCode;
    const Options& o = parsed.options;
    if (o.merge) return mergeMain(o, out, err);

    Shard shard;
    if (!o.shard.empty()) {
        const auto s = o.shard == "auto" ? shardFromEnvironment(processEnvironment(), o.shards)
                                         : parseShard(o.shard);
        if (const auto* message = std::get_if<std::string>(&s)) return badInput(err, *message);
        shard = std::get<Shard>(s);
    }

    // Every input and output is checked before any output is opened.
    if (const std::string c = clash(
            {{"trace", o.trace}, {"plot", o.plot}, {"state", o.state}, {"history", o.history}},
            {{"draw script", o.drawScript}});
        !c.empty())
        return badInput(err, c);
    // The script is read once, line by line as the machine asks, so that a pipe or a FIFO
    // works; a bad line ends the run there (the trace keeps the games that ended).
    std::ifstream script;
    if (!o.drawScript.empty()) {
        std::error_code ec;
        // On Linux a folder can be opened as a stream and fails only when read, so it is caught
        // here, where the message can say what is wrong.
        if (std::filesystem::is_directory(o.drawScript, ec))
            return badInput(err, "the draw script " + named(o.drawScript) + " is a folder");
        script.open(o.drawScript, std::ios::binary);
        if (!script) return badInput(err, "cannot read the draw script " + named(o.drawScript));
    }
    Outputs outputs;
    // A trace to "-" is passed as an empty path, so no file is opened for it and its lines go
    // straight to out. If one open fails, the run ends before any simulation.
    for (const auto& [file, path, what] :
         {std::tuple{&outputs.trace, o.trace == "-" ? std::string() : o.trace, "trace"},
          std::tuple{&outputs.plot, o.plot, "plot"}, std::tuple{&outputs.state, o.state, "state"}})
        if (const auto e = Outputs::open(*file, path, what); !e.empty()) return badInput(err, e);
    std::ostream* trace = o.trace == "-"  ? &out
                          : outputs.trace ? &outputs.trace->stream()
                                          : nullptr;
    const std::string traceName = o.trace == "-" ? "standard output" : named(o.trace);

    SimulationConfig config;
    config.seed = o.seed ? *o.seed : randomSeed();
    config.machines = o.machines;
    config.shard = shard;
    config.threads = o.threads > 0
                         ? o.threads
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Hours win over games: 1.5 hours becomes 5,400,000 ms. A precision run gets a limit on games
    // only when the user gave one; otherwise the rounds go on until the figure is precise enough.
    if (o.hours)
        config.limitMs = static_cast<Ms>(std::llround(*o.hours * 3'600'000.0));
    else if (!o.precision || o.gamesGiven)
        config.games = o.games;
    config.sessionGames = o.session;
    // The state file also stores the series, so that a later merge can draw the plot; they are
    // collected even if this run draws none.
    config.plot = !o.plot.empty() || !o.state.empty();
    config.drawScript = o.drawScript.empty() ? nullptr : &script;
    config.trace = trace;
    if (o.traceFormat == TraceFormat::Csv) {
        config.traceLine = appendTraceCsvLine;
        if (trace) *trace << traceCsvHeader();
    }

    RunInfo run;
    run.seed = config.seed;
    run.seedChosen = !o.seed.has_value();
    run.machines = o.machines;
    if (o.hours)
        run.hoursEach = o.hours;
    else
        run.gamesEach = o.games;
    run.drawScript = o.drawScript;
    run.sessionGames = o.session;
    if (shard.count > 1) run.shard = shard.str();
    if (o.precision) {
        run.precisionTarget = o.target;
        run.precision = *o.precision;
        // Called after each round with the statistics so far. It captures run and o by reference,
        // so both must outlive simulate(). A figure that is absent, or has no relative half-width,
        // counts as not precise; with a precision of 0.01, a half-width of 0.012 asks for another
        // round if the limit on games allows one.
        config.precise = [&](const Statistics& stats) {
            const Summary s = summarize(stats, run);
            const Figure* f = s.figure(o.target);
            const auto half = f ? relativeHalfWidth(*f) : std::nullopt;
            return half && *half <= *o.precision;
        };
    }

    // A history never holds games after the moment it is written: the run is placed so that
    // its last game ends by now. Its length in machine time is found first by playing the
    // machine once without outputs (the same seed or script gives the same games).
    std::optional<HistorySink> history;
    if (!o.history.empty()) {
        std::ifstream again;
        // A copy with the same seed and limits, so that it plays the same games as the real run.
        // It is taken before the progress callback is set and therefore shows no bar.
        SimulationConfig dry = config;
        dry.trace = nullptr;
        dry.plot = false;
        if (!o.drawScript.empty()) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(o.drawScript, ec))
                return badInput(err, "--history with a draw script needs the script in a file "
                                     "(it is read twice), not " +
                                         named(o.drawScript));
            again.open(o.drawScript, std::ios::binary);
            dry.drawScript = &again;
        }
        // Keeps the latest end among the first machine's games. It stays 0 if no game ends, and
        // the history is then placed at the present moment by default.
        struct LastEnd final : GameSink {
            void gameEnded(const GameRecord& g) override { ms = std::max(ms, g.endMs); }
            Ms ms = 0;
        } lastEnd;
        dry.firstMachineGames = &lastEnd;
        try {
            simulate(dry);
        } catch (const std::exception& e) {
            return failed(err, e.what());
        }
        const std::int64_t now = wallNowMs();
        // If the last game ends at 7,200,000 ms of machine time, the run is placed to start two
        // hours before now.
        std::int64_t start = now - lastEnd.ms;
        if (o.historyStartMs) {
            if (*o.historyStartMs + lastEnd.ms > now)
                return badInput(err, "--history-start: the run's " +
                                         std::to_string(lastEnd.ms / 60'000) +
                                         " minutes of machine time from there would end after "
                                         "now; a history holds no games from the future");
            start = *o.historyStartMs;
        }
        // A history that cannot be set up counts as refused input, status 2; a database error
        // while games are being written is a failure, status 1, handled further down.
        try {
            history.emplace(o.history, start, config.seed);
        } catch (const history::HistoryError& e) {
            return badInput(err, e.what());
        }
        if (!o.historyStartMs)
            err << "marovel-sim: the history's games end now: the run is placed to begin "
                << lastEnd.ms / 60'000 << " minutes of machine time ago\n";
        config.firstMachineGames = &*history;
    }

    std::optional<ProgressBar> progress;
    // Rounds until precision have no known total and simulateUntilPrecise() does not call
    // progress, so they get no bar.
    if (errIsTerminal && !o.precision) {
        progress.emplace(err, true, 0.0, o.hours ? "ms of machine time" : "games");
        config.progress = [&](double done, double total) {
            progress->setTotal(total);
            progress->show(done);
        };
    }

    SimulationResult result;
    try {
        result = simulate(config);
        if (history) history->finish();
    } catch (const history::SqliteError& e) {
        if (progress) progress->finish();
        return failed(err, "writing the history to " + named(o.history) + " failed: " + e.what());
    } catch (const TraceFailed& e) {
        if (progress) progress->finish();
        // When toOutput is true, the trace stream itself failed and its state gives the reason;
        // when false, the exception's text is already the whole message about a temporary file or
        // folder.
        return failed(err, e.toOutput ? "writing the trace to " + traceName + " failed" +
                                            failureReason(*trace)
                                      : std::string(e.what()));
    } catch (const std::exception& e) {
        if (progress) progress->finish();
        return failed(err, e.what());
    }
    if (progress) progress->finish();
    if (trace) {
        trace->flush();
        if (!*trace)
            return failed(err,
                          "writing the trace to " + traceName + " failed" + failureReason(*trace));
    }
    // Only the trace is put in place after a script error; the plot and the state are not
    // committed, and the status is 2.
    if (!result.scriptError.empty()) {
        // The games that ended before the script went wrong stay in the trace.
        if (const int status = commit(outputs.trace, "trace", err)) return status;
        return badInput(err, result.scriptError);
    }
    // A read error may look like the end of the script to its reader, so it is tested before the
    // note that the script ran out.
    if (script.bad()) {
        if (const int status = commit(outputs.trace, "trace", err)) return status;
        return badInput(err, "reading the draw script " + named(o.drawScript) + " failed");
    }
    if (!result.scriptRanOut.empty()) err << "marovel-sim: " << result.scriptRanOut << "\n";

    if (o.precision) {
        run.gamesEach = result.gamesEach;
        run.precise = result.precise;
    }
    run.games = result.games;
    run.machineHours = result.machineHours;
    if (outputs.state) {
        RunState state;
        state.run = run;
        state.shard = shard;
        state.machineMs = result.machineMs;
        state.ticks = result.ticks;
        state.stats = result.stats;
        // result.plots has a slot for each plotted machine of the whole run, but only this shard's
        // are filled; the others are left out of the state rather than saved as empty.
        for (std::size_t m = 0; m < result.plots.size(); ++m)
            if (shard.holds(static_cast<int>(m)))
                state.plots.emplace(static_cast<int>(m), result.plots[m]);
        outputs.state->stream() << stateJson(state);
    }
    if (const int status = report(summarize(result.stats, run), result.plots, o.json,
                                  outputs.plot.get(), out, err))
        return status;
    // Every file written out first, then all renamed into place: none is replaced unless all
    // could be written.
    const std::array files{std::pair{&outputs.trace, "trace"}, std::pair{&outputs.plot, "plot"},
                           std::pair{&outputs.state, "state"}};
    for (auto& [file, what] : files)
        if (const int status = finish(*file, what, err)) return status;
    for (auto& [file, what] : files)
        if (const int status = commit(*file, what, err)) return status;
    return 0;
}

} // namespace marovel::sim
