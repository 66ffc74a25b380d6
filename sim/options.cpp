/*
 * Declares the command line with CLI11, parses it and turns it into Options, plus an exit code
 * when the program should stop. CLI11 writes most values straight into the Options, while the
 * hours, the seed and the history start go through locals and are converted after the parse, so
 * that their optional fields stay empty unless given. Validators run during the parse; the
 * one-machine rules of --history and --draw-script are checked after it. Bad input is told on
 * `err` with status 2, while help and the version go to `out` with status 0.
 */
#include "sim/options.h"

#include "history/local_day.h"

#include <CLI/CLI.hpp>
#include <charconv>

namespace marovel::sim {

namespace {

// A check that adds nothing to the help text: the option's own words say the range.
CLI::Validator quiet(CLI::Validator v) {
    v.description("");
    return v;
}

} // namespace

ParsedOptions parseOptions(int argc, const char* const* argv, std::ostream& out,
                           std::ostream& err) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    CLI::App app{"marovel-sim: runs the Marovel machine on a virtual clock, as fast as the CPU "
                 "allows, and sets what it does beside what its rules say.",
                 "marovel-sim"};
    app.footer("Example: marovel-sim --games 1000000 --seed 42 --machines 4 --plot slump.svg");
    app.set_version_flag("--version", "marovel-sim " MAROVEL_VERSION, "print the version and exit");

    double hours = 0;
    std::string seed;
    // The bounds are inclusive: 1 and 1'000'000'000'000 pass, 0 is refused. When the option is not
    // given, o.games keeps the default it was made with.
    auto* games = app.add_option("--games", o.games,
                                 "stop once N games have ended, per machine (default 100000)")
                      ->type_name("N")
                      ->check(quiet(CLI::TypeValidator<std::int64_t>()))
                      ->check(quiet(CLI::Range(std::int64_t{1}, std::int64_t{1'000'000'000'000})));
    auto* hoursOption =
        app.add_option("--hours", hours, "stop after H hours of machine time, per machine")
            ->type_name("H")
            ->check(quiet(CLI::TypeValidator<double>()))
            ->check(quiet(CLI::Range(1e-6, 1e7)));
    // A command line with both limits is a parse error, so later code never has to choose between
    // two values the user typed.
    games->excludes(hoursOption);
    // Read as text: a 64-bit seed, no sign, nothing that does not fit.
    auto* seedOption =
        app.add_option("--seed", seed,
                       "seed of the draws, 0 to 2^64 - 1: the same seed and options give the "
                       "same output (default: chosen at random and reported)")
            ->type_name("S")
            ->check(
                [](const std::string& text) -> std::string {
                    std::uint64_t value = 0;
                    const auto [end, ec] =
                        std::from_chars(text.data(), text.data() + text.size(), value);
                    // Each test catches something else: a sign or a letter at the start and
                    // 18446744073709551616, which is 2^64, set `ec`, while "42x" parses as 42 but
                    // stops before the end of the text.
                    if (text.empty() || ec != std::errc{} || end != text.data() + text.size())
                        return text + " is not a whole number from 0 to 2^64 - 1";
                    return {};
                },
                "");
    app.add_option("--machines", o.machines,
                   "M independent machines, seeds derived from the seed (default 1)")
        ->type_name("M")
        ->check(quiet(CLI::TypeValidator<int>()))
        ->check(quiet(CLI::Range(1, 1'000'000)));
    // The range starts at 1, so the 0 that stands for one thread per core can come only from the
    // default.
    app.add_option("--threads", o.threads,
                   "threads to spread the machines over (default: all cores)")
        ->type_name("T")
        ->check(quiet(CLI::TypeValidator<int>()))
        ->check(quiet(CLI::Range(1, 4096)));
    app.add_option("--trace", o.trace, "one JSON line per game to FILE (- for stdout)")
        ->type_name("FILE");
    auto* script = app.add_option("--draw-script", o.drawScript,
                                  "replay: every Draw(n) from FILE, one line \"n v\" per draw")
                       ->type_name("FILE");
    app.add_flag("--json", o.json, "the summary as JSON on stdout");
    app.add_option("--plot", o.plot, "the slump graph as an SVG picture")->type_name("FILE.svg");
    app.add_option("--session", o.session, "also the outcome of sessions of K games")
        ->type_name("K")
        ->check(quiet(CLI::TypeValidator<std::int64_t>()))
        ->check(quiet(CLI::Range(std::int64_t{1}, std::int64_t{1'000'000'000'000})));
    auto* history = app.add_option("--history", o.history,
                                   "also keep every game in the history database FILE, as the "
                                   "window does (one machine)")
                        ->type_name("FILE");
    std::string historyStart;
    app.add_option("--history-start", historyStart,
                   "the local time of the run's start in the history: YYYY-MM-DD or "
                   "YYYY-MM-DDTHH:MM[:SS] (default: now)")
        ->type_name("T")
        ->needs(history)
        ->check(
            [](const std::string& text) -> std::string {
                if (history::parseLocalTime(text)) return {};
                return text + " is not a time of the form YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS]";
            },
            "");
    (void)script;

    // CLI11 reports help and version as exceptions derived from ParseError, so their handlers must
    // come first; otherwise --help would end as bad input with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        parsed.exitCode = 0;
        return parsed;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << '\n';
        parsed.exitCode = 0;
        return parsed;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // A message of several lines is cut at the first line break, which keeps the error to one
        // line.
        if (const auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
        err << "marovel-sim: " << what << " (see --help)\n";
        parsed.exitCode = 2;
        return parsed;
    }
    // The count tells whether the option was given; the local alone would pass its starting 0 on
    // as a limit.
    if (hoursOption->count() > 0) o.hours = hours;
    if (seedOption->count() > 0) {
        std::uint64_t value = 0;
        // The result needs no test here: the validator has already accepted the same text with the
        // same call.
        std::from_chars(seed.data(), seed.data() + seed.size(), value);
        o.seed = value;
    }
    if (!historyStart.empty()) o.historyStartMs = history::parseLocalTime(historyStart);
    // There is no return after this check, so a command line that breaks both one-machine rules
    // gets both messages.
    if (!o.history.empty() && o.machines != 1) {
        err << "marovel-sim: --history keeps the games of one machine; --machines must be 1\n";
        parsed.exitCode = 2;
    }
    if (!o.drawScript.empty() && o.machines != 1) {
        err << "marovel-sim: --draw-script replays one machine; --machines must be 1\n";
        parsed.exitCode = 2;
    }
    return parsed;
}

} // namespace marovel::sim
