#include "sim/sim_main.h"

#include "sim/draw_script.h"
#include "sim/history_sink.h"
#include "sim/options.h"
#include "sim/progress.h"
#include "sim/report.h"
#include "sim/simulation.h"
#include "sim/summary.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <thread>

namespace marovel::sim {
namespace {

int badInput(std::ostream& err, const std::string& message) {
    err << "marovel-sim: " << message << "\n";
    return 2;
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

} // namespace

int simMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
            bool errIsTerminal) {
    const ParsedOptions parsed = parseOptions(argc, argv, out, err);
    if (parsed.exitCode) return *parsed.exitCode;
    const Options& o = parsed.options;

    // Every file is checked before the run starts.
    std::ifstream script;
    if (!o.drawScript.empty()) {
        script.open(o.drawScript);
        if (!script) return badInput(err, "cannot read the draw script " + o.drawScript);
        try {
            checkDrawScript(script);
        } catch (const ScriptLineMalformed& e) {
            return badInput(err, e.what());
        }
        if (script.bad()) return badInput(err, "cannot read the draw script " + o.drawScript);
        script.clear();
        script.seekg(0);
    }
    std::ofstream traceFile, plotFile;
    std::ostream* trace = nullptr;
    if (o.trace == "-") {
        trace = &out;
    } else if (!o.trace.empty()) {
        traceFile.open(o.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) return badInput(err, "cannot write the trace to " + o.trace);
        trace = &traceFile;
    }
    if (!o.plot.empty()) {
        plotFile.open(o.plot, std::ios::binary | std::ios::trunc);
        if (!plotFile) return badInput(err, "cannot write the plot to " + o.plot);
    }

    SimulationConfig config;
    config.seed = o.seed ? *o.seed : randomSeed();
    std::optional<HistorySink> history;
    if (!o.history.empty()) {
        try {
            history.emplace(o.history, o.historyStartMs ? *o.historyStartMs : wallNowMs(),
                            config.seed);
        } catch (const history::HistoryError& e) {
            return badInput(err, e.what());
        }
        config.firstMachineGames = &*history;
    }
    config.machines = o.machines;
    config.threads = o.threads > 0
                         ? o.threads
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (o.hours)
        config.limitMs = static_cast<Ms>(std::llround(*o.hours * 3'600'000.0));
    else
        config.games = o.games;
    config.sessionGames = o.session;
    config.plot = !o.plot.empty();
    config.drawScript = o.drawScript.empty() ? nullptr : &script;
    config.trace = trace;
    std::optional<ProgressBar> progress;
    if (errIsTerminal) {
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
        err << "marovel-sim: writing the history to " << o.history << " failed: " << e.what()
            << "\n";
        return 1;
    } catch (const std::exception& e) {
        if (progress) progress->finish();
        err << "marovel-sim: " << e.what() << "\n";
        return 1;
    }
    if (progress) progress->finish();
    if (trace) trace->flush();
    if (!result.scriptError.empty()) return badInput(err, result.scriptError);
    if (!result.scriptRanOut.empty()) err << "marovel-sim: " << result.scriptRanOut << "\n";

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
    run.games = result.games;
    run.machineHours = result.machineHours;
    const Summary summary = summarize(result.stats, run);
    out << (o.json ? jsonReport(summary) : textReport(summary));
    out.flush();

    if (plotFile.is_open()) {
        std::string subtitle = run.drawScript.empty() ? "seed " + std::to_string(run.seed)
                                                      : "draws from " + run.drawScript;
        subtitle +=
            ", " + std::to_string(o.machines) + (o.machines == 1 ? " machine" : " machines");
        if (o.machines > kMaxPlotted)
            subtitle += " (the first " + std::to_string(kMaxPlotted) + " shown)";
        plotFile << slumpSvg(result.plots, subtitle);
        plotFile.flush();
        if (!plotFile) {
            err << "marovel-sim: writing the plot to " << o.plot << " failed\n";
            return 1;
        }
    }
    if (traceFile.is_open() && !traceFile) {
        err << "marovel-sim: writing the trace to " << o.trace << " failed\n";
        return 1;
    }
    return 0;
}

} // namespace marovel::sim
