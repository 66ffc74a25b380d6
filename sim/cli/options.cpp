// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/cli/options.h"

#include "history/local_day.h"
#include "packaging/version_notice.h"
#include "sim/run/excerpt.h"
#include "sim/stats/summary.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace marovel::sim {

namespace {

// A whole number from lo to hi, said in words of its own (no doubled blanks, no "INT").
template <class T> CLI::Validator whole(T lo, T hi) {
    // CLI11 takes the returned text as the error and an empty text as a pass, so the lambda judges
    // the argument without changing it. The limits are captured by value because the validator
    // outlives this call, inside the option it is attached to. The empty description adds nothing
    // to the help text.
    return CLI::Validator(
        [lo, hi](const std::string& text) -> std::string {
            // The type parsed is the option's own, so a number too large for it fails in
            // from_chars before the limits are compared: 2^64 as a seed comes back as out of range
            // instead of wrapping to 0. A leading blank or plus sign is refused too.
            T value{};
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // Parsing must use up the whole text. For "1e6" from_chars reads 1 and stops at the
            // "e", so without the comparison of `end` the run would quietly get one game.
            if (text.empty() || ec != std::errc{} || end != text.data() + text.size() ||
                value < lo || value > hi)
                return "expected a whole number from " + std::to_string(lo) + " to " +
                       std::to_string(hi) + ", found " + excerpt(text);
            return {};
        },
        "");
}

// A finite decimal number with lo <= x <= hi (NaN and infinities are no numbers of hours).
CLI::Validator decimal(double lo, double hi, const char* what) {
    // The caller words the range in `what`, since std::to_string would print a limit such as 1e-6
    // with fixed decimals.
    return CLI::Validator(
        [lo, hi, what](const std::string& text) -> std::string {
            char* end = nullptr;
            // Unlike whole(), this takes exponents, so "1e-6" passes. A value too large becomes
            // infinity and is caught by isfinite, as is "nan", which would slip through the two
            // range comparisons because each is false for NaN.
            const double value = std::strtod(text.c_str(), &end);
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) ||
                value < lo || value > hi)
                return std::string("expected ") + what + ", found " + excerpt(text);
            return {};
        },
        "");
}

// CLI11's messages quote what was given: long or unprintable arguments are cut short.
std::string shortened(std::string message, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::string shown = excerpt(arg);
        // An argument that excerpt merely puts in quotes can stay as it is. An empty one has to be
        // skipped: find("") matches at once in whatever message there is, so the loop below would
        // never end.
        if (arg.empty() || shown == "\"" + arg + "\"") continue;
        for (std::size_t at; (at = message.find(arg)) != std::string::npos;)
            message.replace(at, arg.size(), shown);
    }
    // The cuts come after the replacements. A message cut first could end in the middle of a long
    // argument, which find would then no longer recognise. The limit of 300 is in bytes and leaves
    // room for the three dots on top.
    if (const auto nl = message.find('\n'); nl != std::string::npos) message.resize(nl);
    if (message.size() > 300) message = message.substr(0, 300) + "...";
    return message;
}

// Returns nullopt when the caller may go on, otherwise the exit status: 0 after help or version, 2
// for a bad argument.
std::optional<int> parseWith(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                             std::ostream& err) {
    // CLI11 derives its help and version signals from ParseError, so they must be caught before
    // it. In the other order --help would be reported as an error with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << '\n';
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "marovel-sim: " << shortened(e.what(), argc, argv) << " (see --help)\n";
        return 2;
    }
    return std::nullopt;
}

ParsedOptions parseMerge(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    ParsedOptions parsed;
    // CLI11 writes straight into these fields while it parses, so the options are complete when
    // parseWith returns; a merge needs neither convert nor refused.
    Options& o = parsed.options;
    o.merge = true;
    CLI::App app{"marovel-sim merge: the report of a run played in shards (--shard I/N "
                 "--state FILE), exactly as if one process had played all its machines.",
                 "marovel-sim merge"};
    app.add_option("STATE", o.states, "the state files of all the shards of one run")
        ->required()
        ->type_name("FILE");
    app.add_flag("--json", o.json, "the summary as JSON on stdout");
    app.add_option("--plot", o.plot, "the slump graph as an SVG picture")->type_name("FILE.svg");
    // argv[1] is "merge".
    parsed.exitCode = parseWith(app, argc - 1, argv + 1, out, err);
    return parsed;
}

// What the command line gives as text, converted once CLI11 has checked it, and the options
// whose presence counts.
struct Given {
    // Kept as text so that the validators above word the errors. Empty means not given for the
    // precision, the trace format and the history's start; hours and seed go by the count of their
    // option.
    std::string hours, seed, precision, traceFormat, historyStart;
    // The CLI::App owns these options, so the pointers hold only as long as it lives. The add
    // functions set all of them, and convert and refused use them without a null check.
    CLI::Option* gamesOption = nullptr;
    CLI::Option* hoursOption = nullptr;
    CLI::Option* seedOption = nullptr;
    CLI::Option* historyOption = nullptr;
    CLI::Option* targetOption = nullptr;
};

// How long, from what and on how many machines and threads.
void addRunOptions(CLI::App& app, Options& o, Given& g) {
    g.gamesOption = app.add_option("--games", o.games,
                                   "stop once N games have ended, per machine (default 100000)")
                        ->type_name("N")
                        ->check(whole<std::int64_t>(1, 1'000'000'000'000));
    g.hoursOption =
        app.add_option("--hours", g.hours, "stop after H hours of machine time, per machine")
            ->type_name("H")
            ->check(decimal(1e-6, 1e7, "hours from 0.000001 to 10000000"));
    // Giving both makes the parse itself fail, so later code meets at most one of the two limits
    // on the command line.
    g.gamesOption->excludes(g.hoursOption);
    g.seedOption =
        app.add_option("--seed", g.seed,
                       "seed of the draws, 0 to 2^64 - 1: the same seed and options give the "
                       "same output (default: chosen at random and reported)")
            ->type_name("S")
            ->check(whole<std::uint64_t>(0, UINT64_MAX));
    app.add_option("--machines", o.machines,
                   "M independent machines, seeds derived from the seed (default 1)")
        ->type_name("M")
        ->check(whole<int>(1, 1'000'000));
    // The range starts at 1, so a 0 in o.threads can only be the default, which stands for one
    // thread per core.
    app.add_option("--threads", o.threads,
                   "threads to spread the machines over (default: all cores)")
        ->type_name("T")
        ->check(whole<int>(1, 4096));
    app.add_option("--machine", o.machine,
                   "play the machine of this machine file (default: the built-in Marovel, "
                   "machines/marovel.toml)")
        ->type_name("FILE");
    app.add_flag("--check", o.check,
                 "only check the machine file of --machine: each fault as FILE:LINE: key: what");
}

// The budget of a session, for its ruin risk.
void addBudget(CLI::App& app, Options& o) {
    app.add_option("--budget", o.budget,
                   "with --session: the chance that a session's points fall below -B")
        ->type_name("B")
        ->check(whole<std::int64_t>(0, 1'000'000'000'000));
}

std::string budgetRefused(const Options& o) {
    // A budget of 0 is still a budget: the optional is tested for presence, not for its value. A
    // session of 0, on the other hand, means that --session was not given.
    if (!o.budget) return {};
    if (o.session == 0) return "--budget needs --session";
    if (o.session > kLowestGames)
        return "--budget follows every session's path; --session must be at most " +
               std::to_string(kLowestGames) + " games with it";
    return {};
}

// The trace, the replay's script, the report's form, the plot and the sessions.
void addOutputOptions(CLI::App& app, Options& o, Given& g) {
    app.add_option("--trace", o.trace,
                   "one line per game to FILE (- for stdout): JSON lines, or CSV with a header "
                   "row for FILE.csv")
        ->type_name("FILE");
    app.add_option("--trace-format", g.traceFormat, "json or csv (default: by the extension)")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"json", "csv"}));
    app.add_option("--draw-script", o.drawScript,
                   "replay: every Draw(n) from FILE, one line \"n v\" per draw")
        ->type_name("FILE");
    app.add_flag("--json", o.json, "the summary as JSON on stdout");
    app.add_option("--plot", o.plot, "the slump graph as an SVG picture")->type_name("FILE.svg");
    app.add_option("--session", o.session, "also the outcome of sessions of K games")
        ->type_name("K")
        ->check(whole<std::int64_t>(1, 1'000'000'000'000));
    addBudget(app, o);
}

// Shards and their state, playing until precise, and the history.
void addBatchOptions(CLI::App& app, Options& o, Given& g) {
    // Taken as plain text here. The form I/N is parsed, and auto resolved from the environment,
    // when the run checks its inputs.
    app.add_option("--shard", o.shard,
                   "play only the machines m with m mod N = I - 1, each with its seed in the "
                   "whole run; auto: I and N from a Slurm array job or a Kubernetes Indexed Job")
        ->type_name("I/N|auto");
    app.add_option("--shards", o.shards, "N for --shard auto in a Kubernetes Indexed Job")
        ->type_name("N")
        ->check(whole<int>(1, 1'000'000));
    app.add_option("--state", o.state, "save what the report is made from, for marovel-sim merge")
        ->type_name("FILE");
    app.add_option("--precision", g.precision,
                   "play until the 95% interval of the target figure has a half-width of at "
                   "most E of its theory (0.01: 1%); --games caps the run")
        ->type_name("E")
        ->check(decimal(1e-6, 1, "a share from 0.000001 to 1"));
    // This pointer must be set before --history-start is added below, since needs() there reads it
    // at once.
    g.historyOption = app.add_option("--history", o.history,
                                     "also keep every game in the history database FILE, as the "
                                     "window does (one machine)")
                          ->type_name("FILE");
    app.add_option("--history-start", g.historyStart,
                   "the local time of the run's start in the history: YYYY-MM-DD or "
                   "YYYY-MM-DDTHH:MM[:SS] (default: now)")
        ->type_name("T")
        ->needs(g.historyOption)
        ->check(
            [](const std::string& text) -> std::string {
                // A text that fails to parse is then tried as a time skipped by the clocks, to
                // give the more exact message. Where they jump from 02:00 to 03:00, 02:30 on that
                // day has the right form but names no moment.
                if (history::parseLocalTime(text)) return {};
                if (history::skippedLocalTime(text))
                    return excerpt(text) + " is a local time that does not exist here: the "
                                           "clocks went forward past it";
                return excerpt(text) +
                       " is not a time of the form YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS]";
            },
            "");
    // The name is not checked against the known figures until precisionRefused, which also covers
    // the default.
    g.targetOption = app.add_option("--target", o.target,
                                    "the figure for --precision (default jackpot_rate_outside): "
                                    "the key of a figure with an exact theory, as in --json")
                         ->type_name("NAME");
}

// The texts CLI11 has checked, as numbers and times.
void convert(Options& o, const Given& g) {
    // o.games holds 100000 whether typed or left alone, so only the count tells them apart. With
    // --precision the number caps the run only when it was given.
    o.gamesGiven = g.gamesOption->count() > 0;
    if (g.hoursOption->count() > 0) o.hours = std::strtod(g.hours.c_str(), nullptr);
    if (g.seedOption->count() > 0) {
        // The result of from_chars can be ignored because the validator has accepted this same
        // text. A seed of 0 is stored like another and does not mean a random one.
        std::uint64_t value = 0;
        std::from_chars(g.seed.data(), g.seed.data() + g.seed.size(), value);
        o.seed = value;
    }
    if (!g.historyStart.empty()) o.historyStartMs = history::parseLocalTime(g.historyStart);
    if (!g.precision.empty()) o.precision = std::strtod(g.precision.c_str(), nullptr);
    // A format given by name wins over the extension: "--trace run.csv --trace-format json" stays
    // JSON. The size test asks for at least one character before ".csv", and the comparison is
    // case-sensitive.
    if (g.traceFormat == "csv" ||
        (g.traceFormat.empty() && o.trace.size() > 4 && o.trace.ends_with(".csv")))
        o.traceFormat = TraceFormat::Csv;
}

// Why --precision does not go with the other options, "" when it does.
std::string precisionRefused(const Options& o) {
    if (o.hours) return "--precision plays whole rounds of games; it does not go with --hours";
    if (!o.trace.empty()) return "--precision does not go with --trace";
    if (!o.drawScript.empty()) return "--precision does not go with --draw-script";
    if (!o.shard.empty() || !o.state.empty())
        return "--precision decides when to stop from all the machines; it does not go with "
               "--shard or --state";
    const auto targets = precisionTargets();
    if (std::find(targets.begin(), targets.end(), o.target) == targets.end()) {
        std::string some;
        // Six names at most serve as examples; the separator goes before each one but the first.
        for (std::size_t i = 0; i < targets.size() && i < 6; ++i)
            some += (i ? ", " : "") + targets[i];
        return "--target " + excerpt(o.target) + " is not a figure with an exact theory (such as " +
               some + ", ...)";
    }
    return {};
}

// "-", or a name of the file standard output goes to (/dev/stdout, /proc/self/fd/1, the file
// it is redirected to).
bool namesStandardOutput(const std::string& path) {
    if (path == "-") return true;
    struct stat out {
    }, named{};
    // Equal device and inode numbers mean the same file under whatever name. With output
    // redirected to r.json, "--trace r.json" is therefore found out. A path that does not exist
    // yet fails stat and gives false, as does an empty one, so --json without a trace passes.
    return !path.empty() && ::fstat(STDOUT_FILENO, &out) == 0 &&
           ::stat(path.c_str(), &named) == 0 && out.st_dev == named.st_dev &&
           out.st_ino == named.st_ino;
}

// Why the options do not go together, "" when they do.
std::string refused(const Options& o, const Given& g) {
    // The checks stop at the first conflict, so the user sees one message at a time even when
    // several apply.
    if (const std::string b = budgetRefused(o); !b.empty()) return b;
    if (!g.traceFormat.empty() && o.trace.empty()) return "--trace-format needs --trace";
    if (!o.history.empty() && o.machines != 1)
        return "--history keeps the games of one machine; --machines must be 1";
    // Only the JSON report is kept apart from the trace; the text report may follow a trace on
    // standard output.
    if (o.json && namesStandardOutput(o.trace))
        return "--trace " + (o.trace == "-" ? std::string("-") : excerpt(o.trace)) +
               " and --json would both write to standard output; write the trace to a file";
    if (!o.drawScript.empty() && o.machines != 1)
        return "--draw-script replays one machine; --machines must be 1";
    if (!o.shard.empty()) {
        // Without a given seed each shard's process would draw its own at random, and their
        // machines would not belong to one run.
        if (!o.seed) return "--shard needs --seed: every shard must draw from the same seed";
        if (!o.drawScript.empty()) return "--shard and --draw-script do not go together";
        if (o.shard != "auto" && o.shards) return "--shards goes with --shard auto";
    } else if (o.shards) {
        return "--shards goes with --shard auto";
    }
    if (o.check && o.machine.empty()) return "--check checks the file of --machine";
    // o.target is never empty because of its default, so the option's count shows whether the user
    // named one.
    if (g.targetOption->count() > 0 && !o.precision) return "--target goes with --precision";
    if (o.precision) return precisionRefused(o);
    return {};
}

} // namespace

ParsedOptions parseOptions(int argc, const char* const* argv, std::ostream& out,
                           std::ostream& err) {
    // "merge" counts only as the first argument; anywhere else it goes to the ordinary parser.
    if (argc > 1 && std::string(argv[1]) == "merge") return parseMerge(argc, argv, out, err);
    ParsedOptions parsed;
    Options& o = parsed.options;
    CLI::App app{"marovel-sim: runs the Marovel machine on a virtual clock, as fast as the CPU "
                 "allows, and sets what it does beside what its rules say.",
                 "marovel-sim"};
    app.footer("Example: marovel-sim --games 1000000 --seed 42 --machines 4 --plot slump.svg\n"
               "Shards: marovel-sim --seed 42 --machines 8 --shard I/4 --state shard-I.json, "
               "then marovel-sim merge shard-*.json (--json, --plot FILE.svg)");
    app.set_version_flag("--version",
                         std::string("marovel-sim " MAROVEL_VERSION "\n") + kCopyrightNotice,
                         "print the version and exit");
    Given given;
    addRunOptions(app, o, given);
    addOutputOptions(app, o, given);
    addBatchOptions(app, o, given);
    // Help and version end here as well, with status 0, before anything is converted.
    if (const auto code = parseWith(app, argc, argv, out, err)) {
        parsed.exitCode = code;
        return parsed;
    }
    // This must precede refused, which reads the seed, the hours and the precision from the
    // options; before the conversion they are unset, and "--shard 1/4 --seed 42" would be refused
    // for want of a seed.
    convert(o, given);
    if (const std::string message = refused(o, given); !message.empty()) {
        err << "marovel-sim: " << message << "\n";
        // The options are returned filled in even when refused, so a caller has to look at
        // exitCode before using them.
        parsed.exitCode = 2;
    }
    return parsed;
}

} // namespace marovel::sim
