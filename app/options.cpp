// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options.h"

#include "app/tr.h"
#include "history/day_summary.h"
#include "packaging/version_notice.h"
#include "rules/machine_file.h"
#include "view/window_keys.h"

#include <QCommandLineParser>
#include <charconv>
#include <string>

namespace marovel::app {
namespace {

// Turns the arguments into a ParsedOptions that holds either the values to run with or an exit
// status and a function that makes the text to print. parseOptions builds a CommandLine, answers
// help and version, checks the line's general shape, then hands one Options to readPlayOptions and
// readHistoryOptions in turn. Each reader fills its own fields and returns a ParsedOptions only to
// refuse, so the first fault found is the one the user sees. Nothing is printed here. The
// functions that make the texts run later, when the parser of the first reading is gone, so they
// hold copies of what they need.
struct Declared {
    // declared() fills these by position, and they all have one type: two names swapped here, or
    // two entries swapped there, would still compile and exchange the options' meanings.
    QCommandLineOption help, version, seed, replay, autostart, speed, games, watchFrom, machine,
        trace, reduceFlashing, dataDir, exportCsv, day, historyBudget;
};

// Made in a function of the namespace, whose catalogue context the texts are filed under.
Declared declared() {
    return Declared{
        QCommandLineOption{{QStringLiteral("h"), QStringLiteral("help")},
                           tr("Shows this help and ends.")},
        QCommandLineOption{{QStringLiteral("v"), QStringLiteral("version")},
                           tr("Shows the version and ends.")},
        QCommandLineOption{QStringLiteral("seed"),
                           tr("Draws from the seeded source: the course of machine 0 of "
                              "marovel-sim --seed S."),
                           QStringLiteral("S")},
        QCommandLineOption{QStringLiteral("replay"),
                           tr("Draws from a draw script in marovel-sim's --draw-script "
                              "format (lines \"n v\")."),
                           QStringLiteral("FILE")},
        QCommandLineOption{QStringLiteral("autostart"),
                           tr("Presses Start at launch (machine time 0).")},
        QCommandLineOption{QStringLiteral("speed"),
                           tr("Plays at speed X: 1 (default), 2, 5, 10, 50 or max."),
                           QStringLiteral("X"), QStringLiteral("1")},
        QCommandLineOption{QStringLiteral("games"),
                           tr("Ends the program with status 0 once N games have ended."),
                           QStringLiteral("N")},
        QCommandLineOption{
            QStringLiteral("watch-from"),
            tr("Plays at max until game G starts, then at the chosen speed (1 by default)."),
            QStringLiteral("G")},
        QCommandLineOption{QStringLiteral("machine"),
                           tr("Plays the machine of the machine file FILE, as marovel-sim "
                              "--machine does (default: the built-in Marovel)."),
                           QStringLiteral("FILE")},
        QCommandLineOption{QStringLiteral("trace"),
                           tr("Writes one JSON line per ended game to FILE, as "
                              "marovel-sim --trace does."),
                           QStringLiteral("FILE")},
        QCommandLineOption{
            QStringLiteral("reduce-flashing"),
            tr("Reduce flashing: the title and frame lights change at most three times a second "
               "(remembered; the machine plays as ever).")},
        QCommandLineOption{
            QStringLiteral("data-dir"),
            tr("Keeps the history of games in DIR/history.sqlite (default: the application data "
               "folder)."),
            QStringLiteral("DIR")},
        QCommandLineOption{QStringLiteral("export-csv"),
                           tr("Writes the history's games to FILE as CSV and ends, "
                              "without a window."),
                           QStringLiteral("FILE")},
        QCommandLineOption{QStringLiteral("day"),
                           tr("With --export-csv: only the games of local day D (YYYY-MM-DD); all "
                              "days without it."),
                           QStringLiteral("D")},
        QCommandLineOption{
            QStringLiteral("history-budget"),
            tr("Keeps the history near SIZE (such as 500M or 2G; 2G at first, then as last given): "
               "past it the oldest days are kept as day summaries with all their figures."),
            QStringLiteral("SIZE")},
    };
}

// Built afresh with each CommandLine, so --help shows the keys and texts in the language installed
// at that moment.
QString description() {
    // The keys come from the window's one table of keys, as the help overlay's do.
    return tr("Opens the machine window. With no option it opens in its start state and plays "
              "on the real clock with clock-seeded draws. End or the window's close box ends "
              "the program.") +
           QStringLiteral("\n\n") + tr("Keys:") + QLatin1Char('\n') + view::keyLines();
}

// Every option, declared once with its text and named, for reading the command line and for
// --help alike. The texts are those of the catalogues installed when this is made.
struct CommandLine : Declared {
    QCommandLineParser cli;
    // The base is built before cli and before this body, so the options exist when they are added.
    // Help and version are added as ordinary options, which leaves parseOptions to decide what
    // they do.
    CommandLine() : Declared(declared()) {
        cli.setApplicationDescription(description());
        cli.addOptions({help, version, seed, replay, autostart, speed, games, watchFrom, machine,
                        trace, reduceFlashing, dataDir, exportCsv, day, historyBudget});
    }
};

// A whole number from `least` up, nothing else; nullopt otherwise.
template <class Int> std::optional<Int> wholeNumber(const QString& text, Int least) {
    const std::string s = text.toStdString();
    Int value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars takes no leading space or plus sign and stops at the first character that does
    // not fit, so each test has its own case: "12x" leaves end short of the text's end,
    // 18446744073709551616 is out of range for a 64-bit seed, and "0" falls below a least of 1. A
    // minus sign is no match for an unsigned type, so "-1" fails as a seed instead of wrapping
    // round.
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || value < least)
        return std::nullopt;
    return value;
}

// The command line is read before the catalogues can be installed (they need the application
// object, whose kind the command line chooses), so what it says is made when it is printed.
ParsedOptions ending(int status, std::function<QString()> say) {
    ParsedOptions p;
    // A set exitCode is what tells main to print and end. The options stay at their defaults,
    // since values read before a refusal are dropped with it.
    p.exitCode = status;
    p.say = std::move(say);
    return p;
}

// A bad value: one line and status 2.
ParsedOptions refuse(LaterText message) {
    // The message is captured by value, as the function outlives this call. Status 2 also sends
    // the line to stderr, where main prints every status but 0.
    return ending(2, [message] {
        return tr("marovel: %1 (see --help)").arg(message.said()) + QLatin1Char('\n');
    });
}
// The callers mark their texts with QT_TR_NOOP, which lets the translation tools collect them but
// leaves them untranslated at this point.
ParsedOptions refuse(const char* text) {
    return refuse(LaterText{text, {}});
}
ParsedOptions refuse(const char* text, const QString& value) {
    return refuse(LaterText{text, {value}});
}

// Qt's own word on a command line it cannot read, in the language of Qt's catalogue.
ParsedOptions unreadable(const QStringList& arguments) {
    return ending(2, [arguments] {
        // A second parser reads the same arguments again, because the first one worded its error
        // before any catalogue was installed.
        CommandLine c;
        c.cli.parse(arguments);
        return tr("marovel: %1 (see --help)").arg(c.cli.errorText()) + QLatin1Char('\n');
    });
}

ParsedOptions helpText(const QStringList& arguments) {
    // Status 0 makes main print the help on stdout, so it can be piped or redirected like any
    // other result.
    return ending(0, [arguments] {
        CommandLine c;
        c.cli.parse(arguments);
        return c.cli.helpText();
    });
}

// The values that only the history reads.
std::optional<ParsedOptions> readHistoryOptions(const CommandLine& c, Options& o) {
    const QCommandLineParser& cli = c.cli;
    o.dataDir = cli.value(c.dataDir);
    // value() is empty both for an option not given and for one given as "--data-dir=", so isSet
    // tells the harmless case from the one to refuse. The file names below are checked the same
    // way.
    if (cli.isSet(c.dataDir) && o.dataDir.isEmpty())
        return refuse(QT_TR_NOOP("--data-dir needs a folder"));
    o.exportCsv = cli.value(c.exportCsv);
    if (cli.isSet(c.exportCsv) && o.exportCsv.isEmpty())
        return refuse(QT_TR_NOOP("--export-csv needs a file name"));
    if (cli.isSet(c.historyBudget)) {
        const QString budget = cli.value(c.historyBudget);
        o.historyBudget = history::parseBudget(budget.toStdString());
        if (!o.historyBudget)
            return refuse(
                QT_TR_NOOP("--history-budget needs a size of 1M or more, such as 500M or 2G, not "
                           "\"%1\""),
                budget);
    }
    if (cli.isSet(c.day)) {
        const QString day = cli.value(c.day);
        // Tested before the date is read, so a --day without --export-csv gets this message even
        // when its date is wrong too.
        if (!cli.isSet(c.exportCsv)) return refuse(QT_TR_NOOP("--day goes with --export-csv"));
        o.day = history::parseDate(day.toStdString());
        if (!o.day)
            return refuse(QT_TR_NOOP("--day needs a date of the form YYYY-MM-DD, not \"%1\""), day);
    }
    return std::nullopt;
}

// The values that steer play: the draws, the speed, the end, the trace.
std::optional<ParsedOptions> readPlayOptions(const CommandLine& c, Options& o) {
    const QCommandLineParser& cli = c.cli;
    if (cli.isSet(c.seed)) {
        const QString seed = cli.value(c.seed);
        o.seed = wholeNumber<std::uint64_t>(seed, 0);
        if (!o.seed)
            return refuse(QT_TR_NOOP("--seed needs a whole number from 0 to 2^64 - 1, not \"%1\""),
                          seed);
    }
    o.replay = cli.value(c.replay);
    if (cli.isSet(c.replay) && o.replay.isEmpty())
        return refuse(QT_TR_NOOP("--replay needs a file name"));
    // The test is whether a seed was given, not its value, so --seed 0 clashes with --replay as
    // well. A seed that is no number has already been refused above.
    if (o.seed && cli.isSet(c.replay))
        return refuse(QT_TR_NOOP("--seed and --replay both choose the draws; give one of them"));
    o.autostart = cli.isSet(c.autostart);
    o.reduceFlashing = cli.isSet(c.reduceFlashing);
    // Needs no isSet test: the option is declared with the default "1", which value() returns when
    // --speed is absent.
    const QString speed = cli.value(c.speed);
    const std::optional<view::Speed> s = view::parseSpeed(speed);
    if (!s) return refuse(QT_TR_NOOP("--speed needs 1, 2, 5, 10, 50 or max, not \"%1\""), speed);
    o.speed = *s;
    if (cli.isSet(c.games)) {
        const QString games = cli.value(c.games);
        // The least of 1 refuses 0 and negative counts, so a count that is present is always
        // positive; no --games at all leaves it empty.
        o.games = wholeNumber<std::int64_t>(games, 1);
        if (!o.games)
            return refuse(QT_TR_NOOP("--games needs a whole number of 1 or more, not \"%1\""),
                          games);
    }
    if (cli.isSet(c.watchFrom)) {
        const QString from = cli.value(c.watchFrom);
        o.watchFrom = wholeNumber<std::int64_t>(from, 1);
        if (!o.watchFrom)
            return refuse(QT_TR_NOOP("--watch-from needs a game number of 1 or more, not \"%1\""),
                          from);
    }
    o.trace = cli.value(c.trace);
    if (cli.isSet(c.trace) && o.trace.isEmpty())
        return refuse(QT_TR_NOOP("--trace needs a file name"));
    if (cli.isSet(c.machine)) {
        // Read and checked now, before anything is made from the machine; each fault one line.
        try {
            playMachine(readMachineFile(cli.value(c.machine).toStdString()));
        } catch (const MachineFileError& e) {
            // The lines are copied out now, since the exception ends with this block while the
            // function runs later. They are printed as the error gives them, without the
            // "marovel:" prefix and the pointer to --help that refuse adds.
            QString lines;
            for (const std::string& line : e.lines())
                lines += QString::fromStdString(line) + QLatin1Char('\n');
            return ending(2, [lines] { return lines; });
        }
    }
    return std::nullopt;
}

} // namespace

ParsedOptions parseOptions(const QStringList& arguments) {
    CommandLine c;
    QCommandLineParser& cli = c.cli;
    // parse() only reports a failure, where process() would print and end the program by itself,
    // before the catalogues are there.
    if (!cli.parse(arguments)) return unreadable(arguments);
    // Help comes first, then version, ahead of the checks on values: "--help --speed 3" shows the
    // help and does not complain about the speed.
    if (cli.isSet(c.help)) return helpText(arguments);
    if (cli.isSet(c.version))
        return ending(0, [] {
            return QStringLiteral("marovel %1\n%2\n")
                .arg(QStringLiteral(MAROVEL_VERSION), QString::fromUtf8(kCopyrightNotice));
        });
    if (!cli.positionalArguments().isEmpty())
        return refuse(QT_TR_NOOP("unexpected argument \"%1\""), cli.positionalArguments().first());
    // values() gathers what every occurrence of an option was given, so "--seed 1 --seed 2" has
    // two and is refused. A default stands in only where no value was given, so "--speed 2" counts
    // one. Options that take no value have none to count, and repeating --autostart is accepted.
    for (const QString& name : cli.optionNames())
        if (cli.values(name).size() > 1)
            return refuse(QT_TR_NOOP("--%1 is given more than once"), name);

    ParsedOptions p;
    // Play is read before history, so with a bad --speed and a bad --day the speed is the one
    // reported. Both readers write into p.options, which is returned only when neither refuses;
    // exitCode is then left unset and main goes on.
    if (auto refused = readPlayOptions(c, p.options)) return *refused;
    if (auto refused = readHistoryOptions(c, p.options)) return *refused;
    return p;
}

} // namespace marovel::app
