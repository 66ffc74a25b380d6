// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options.h"

#include "history/day_summary.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <charconv>
#include <string>

namespace marovel::app {
namespace {

// lupdate files the texts of free functions under their namespace; so does this, so that the
// catalogues find them.
QString tr(const char* text) {
    return QCoreApplication::translate("marovel::app", text);
}

// A whole number from `least` up, nothing else; nullopt otherwise.
template <class Int> std::optional<Int> wholeNumber(const QString& text, Int least) {
    const std::string s = text.toStdString();
    Int value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || value < least)
        return std::nullopt;
    return value;
}

ParsedOptions fail(const QString& message) {
    ParsedOptions p;
    p.exitCode = 2;
    p.output = tr("marovel: %1 (see --help)").arg(message) + QLatin1Char('\n');
    return p;
}

} // namespace

ParsedOptions parseOptions(const QStringList& arguments) {
    QCommandLineParser cli;
    cli.setApplicationDescription(
        tr("Opens the machine window. With no option it opens in its start state and plays on "
           "the real clock with clock-seeded draws. End or the window's close box ends the "
           "program.\n\n"
           "Keys:\n"
           "  Space   pauses and resumes (before play begins, presses a focused Start)\n"
           "  + or =  plays faster: speed 1, 2, 5, 10, 50, max\n"
           "  -       plays slower\n"
           "  N       skips to the next reach: max until the game that brings one starts, then "
           "the speed from before\n"
           "  J       skips to the next jackpot, the same way\n"
           "  D       opens or closes the data counter\n"
           "  F       Reduce flashing: the lights change at most three times a second\n"
           "  F12     saves a screenshot of the machine to the Pictures folder\n"
           "  F1 or ? shows and hides the help over the machine\n"
           "  Escape  closes the help, then the data counter\n"
           "  Ctrl+Q  ends the program, as End does\n"
           "  Shift+F10 or the Menu key opens the context menu\n"
           "The context menu (right click) holds every control, Help, About and Quit."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  tr("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     tr("Shows the version and ends."));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  tr("Draws from the seeded source: the course of machine 0 of "
                                     "marovel-sim --seed S."),
                                  QStringLiteral("S"));
    const QCommandLineOption replay(QStringLiteral("replay"),
                                    tr("Draws from a draw script in marovel-sim's --draw-script "
                                       "format (lines \"n v\")."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption autostart(QStringLiteral("autostart"),
                                       tr("Presses Start at launch (machine time 0)."));
    const QCommandLineOption speed(QStringLiteral("speed"),
                                   tr("Plays at speed X: 1 (default), 2, 5, 10, 50 or max."),
                                   QStringLiteral("X"), QStringLiteral("1"));
    const QCommandLineOption games(QStringLiteral("games"),
                                   tr("Ends the program with status 0 once N games have ended."),
                                   QStringLiteral("N"));
    const QCommandLineOption watchFrom(
        QStringLiteral("watch-from"),
        tr("Plays at max until game G starts, then at the chosen speed (1 by default)."),
        QStringLiteral("G"));
    const QCommandLineOption trace(QStringLiteral("trace"),
                                   tr("Writes one JSON line per ended game to FILE, as "
                                      "marovel-sim --trace does."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption reduceFlashing(
        QStringLiteral("reduce-flashing"),
        tr("Reduce flashing: the title and frame lights change at most three times a second "
           "(remembered; the machine plays as ever)."));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        tr("Keeps the history of games in DIR/history.sqlite (default: the application data "
           "folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption exportCsv(QStringLiteral("export-csv"),
                                       tr("Writes the history's games to FILE as CSV and ends, "
                                          "without a window."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption day(
        QStringLiteral("day"),
        tr("With --export-csv: only the games of local day D (YYYY-MM-DD); all days without it."),
        QStringLiteral("D"));
    const QCommandLineOption budget(
        QStringLiteral("history-budget"),
        tr("Keeps the history near SIZE (such as 500M or 2G; 2G at first, then as last given): "
           "past it the oldest days are kept as day summaries with all their figures."),
        QStringLiteral("SIZE"));
    for (const QCommandLineOption* o : {&help, &version, &seed, &replay, &autostart, &speed, &games,
                                        &watchFrom, &trace, &reduceFlashing, &dataDir, &exportCsv,
                                        &day, &budget})
        cli.addOption(*o);

    if (!cli.parse(arguments)) return fail(cli.errorText());
    ParsedOptions p;
    if (cli.isSet(help)) {
        p.exitCode = 0;
        p.output = cli.helpText();
        return p;
    }
    if (cli.isSet(version)) {
        p.exitCode = 0;
        p.output = QStringLiteral("marovel %1\n").arg(QStringLiteral(MAROVEL_VERSION));
        return p;
    }
    if (!cli.positionalArguments().isEmpty())
        return fail(tr("unexpected argument \"%1\"").arg(cli.positionalArguments().first()));
    for (const QCommandLineOption* o :
         {&seed, &replay, &speed, &games, &watchFrom, &trace, &dataDir, &exportCsv, &day, &budget})
        if (cli.values(*o).size() > 1)
            return fail(tr("--%1 is given more than once").arg(o->names().last()));

    Options& o = p.options;
    if (cli.isSet(seed)) {
        o.seed = wholeNumber<std::uint64_t>(cli.value(seed), 0);
        if (!o.seed)
            return fail(tr("--seed needs a whole number from 0 to 2^64 - 1, not \"%1\"")
                            .arg(cli.value(seed)));
    }
    o.replay = cli.value(replay);
    if (cli.isSet(replay) && o.replay.isEmpty()) return fail(tr("--replay needs a file name"));
    if (o.seed && cli.isSet(replay))
        return fail(tr("--seed and --replay both choose the draws; give one of them"));
    o.autostart = cli.isSet(autostart);
    o.reduceFlashing = cli.isSet(reduceFlashing);
    const std::optional<view::Speed> s = view::parseSpeed(cli.value(speed));
    if (!s)
        return fail(tr("--speed needs 1, 2, 5, 10, 50 or max, not \"%1\"").arg(cli.value(speed)));
    o.speed = *s;
    if (cli.isSet(games)) {
        o.games = wholeNumber<std::int64_t>(cli.value(games), 1);
        if (!o.games)
            return fail(
                tr("--games needs a whole number of 1 or more, not \"%1\"").arg(cli.value(games)));
    }
    if (cli.isSet(watchFrom)) {
        o.watchFrom = wholeNumber<std::int64_t>(cli.value(watchFrom), 1);
        if (!o.watchFrom)
            return fail(tr("--watch-from needs a game number of 1 or more, not \"%1\"")
                            .arg(cli.value(watchFrom)));
    }
    o.trace = cli.value(trace);
    if (cli.isSet(trace) && o.trace.isEmpty()) return fail(tr("--trace needs a file name"));
    o.dataDir = cli.value(dataDir);
    if (cli.isSet(dataDir) && o.dataDir.isEmpty()) return fail(tr("--data-dir needs a folder"));
    o.exportCsv = cli.value(exportCsv);
    if (cli.isSet(exportCsv) && o.exportCsv.isEmpty())
        return fail(tr("--export-csv needs a file name"));
    if (cli.isSet(budget)) {
        o.historyBudget = history::parseBudget(cli.value(budget).toStdString());
        if (!o.historyBudget)
            return fail(tr("--history-budget needs a size of 1M or more, such as 500M or 2G, not "
                           "\"%1\"")
                            .arg(cli.value(budget)));
    }
    if (cli.isSet(day)) {
        if (!cli.isSet(exportCsv)) return fail(tr("--day goes with --export-csv"));
        o.day = history::parseDate(cli.value(day).toStdString());
        if (!o.day)
            return fail(
                tr("--day needs a date of the form YYYY-MM-DD, not \"%1\"").arg(cli.value(day)));
    }
    return p;
}

} // namespace marovel::app
