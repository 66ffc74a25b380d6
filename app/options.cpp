#include "app/options.h"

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
           "the real clock, as it always has.\n\nKeys: Space pauses and resumes, + and - step "
           "through the speeds, N skips to the next reach, J to the next jackpot; the context "
           "menu (right click) holds every control."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  tr("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     tr("Shows the version and ends."));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  tr("Draws from the seeded source: the course of machine 0 of "
                                     "marovel-sim --seed S."),
                                  QStringLiteral("S"));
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
    for (const QCommandLineOption* o :
         {&help, &version, &seed, &autostart, &speed, &games, &watchFrom, &trace})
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
    for (const QCommandLineOption* o : {&seed, &speed, &games, &watchFrom, &trace})
        if (cli.values(*o).size() > 1)
            return fail(tr("--%1 is given more than once").arg(o->names().last()));

    Options& o = p.options;
    if (cli.isSet(seed)) {
        o.seed = wholeNumber<std::uint64_t>(cli.value(seed), 0);
        if (!o.seed)
            return fail(tr("--seed needs a whole number from 0 to 2^64 - 1, not \"%1\"")
                            .arg(cli.value(seed)));
    }
    o.autostart = cli.isSet(autostart);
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
    return p;
}

} // namespace marovel::app
