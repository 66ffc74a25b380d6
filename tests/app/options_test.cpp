// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of marovel: what each option gives, and every bad value a clear message and
// status 2 before anything opens.
#include "app/options.h"
#include "desktop/integration.h"
#include "view/window_keys.h"

#include <QCoreApplication>
#include <QLocale>
#include <functional>
#include <gtest/gtest.h>

namespace marovel::app {
namespace {

// Checks how an argument list becomes a ParsedOptions. parse() puts the program name in front, as
// parseOptions expects it, and the tests then read three things: exitCode, options and output().
// An empty exitCode means that the program may go on, 0 that help or version was asked for, and 2
// that the line was refused with one line of text. The parsing needs no application object; the
// language test creates one itself, after parsing, to install a translation.
ParsedOptions parse(QStringList args) {
    args.prepend(QStringLiteral("marovel"));
    return parseOptions(args);
}

TEST(Options, noOptionIsTheMachineAsItAlwaysWas) {
    const ParsedOptions p = parse({});
    // exitCode is an optional, so this asks for no status at all; a status of 0 would also end the
    // program.
    ASSERT_FALSE(p.exitCode);
    EXPECT_FALSE(p.options.seed);
    EXPECT_TRUE(p.options.replay.isEmpty());
    EXPECT_FALSE(p.options.autostart);
    EXPECT_EQ(p.options.speed, view::Speed::X1);
    // Not given is kept apart from a number: games and watchFrom stay empty instead of holding 0,
    // which is refused as a value.
    EXPECT_FALSE(p.options.games);
    EXPECT_FALSE(p.options.watchFrom);
    EXPECT_TRUE(p.options.trace.isEmpty());
}

TEST(Options, everyOptionIsRead) {
    const ParsedOptions p =
        parse({"--seed", "18446744073709551615", "--autostart", "--speed", "max", "--games", "150",
               "--watch-from", "40", "--trace", "t.jsonl"});
    ASSERT_FALSE(p.exitCode) << p.output().toStdString();
    // The largest unsigned 64-bit number, 2^64 - 1. Reading it through a signed type would fail;
    // one more is refused in the bad values below.
    EXPECT_EQ(p.options.seed, 18446744073709551615ull);
    EXPECT_TRUE(p.options.autostart);
    EXPECT_EQ(p.options.speed, view::Speed::Max);
    EXPECT_EQ(p.options.games, 150);
    EXPECT_EQ(p.options.watchFrom, 40);
    EXPECT_EQ(p.options.trace, "t.jsonl");
    // The form with an equals sign must work as well as a value in the next argument.
    EXPECT_EQ(parse({"--replay=script.txt"}).options.replay, "script.txt");
    // The whole set of accepted speeds; a number between them, such as 3, is refused below.
    for (const char* s : {"1", "2", "5", "10", "50", "max"})
        EXPECT_FALSE(parse({"--speed", s}).exitCode) << s;
}

// Each bound is a value like any other: the least game, the least watch-from game and the
// simulator's seed 0 are accepted; Reduce flashing is read.
TEST(Options, theBoundsThemselvesAreAccepted) {
    struct Case {
        QStringList args;
        // A predicate instead of an expected value, because the rows look at fields of different
        // types.
        std::function<bool(const Options&)> holds;
    };
    // The last row gives no argument and expects Reduce flashing off, so the row before it shows
    // that the option is what turns it on.
    const Case cases[] = {
        {{"--games", "1"}, [](const Options& o) { return o.games == 1; }},
        {{"--watch-from", "1"}, [](const Options& o) { return o.watchFrom == 1; }},
        {{"--seed", "0"}, [](const Options& o) { return o.seed == 0u; }},
        {{"--reduce-flashing"}, [](const Options& o) { return o.reduceFlashing; }},
        {{}, [](const Options& o) { return !o.reduceFlashing; }},
    };
    for (const Case& c : cases) {
        const ParsedOptions p = parse(c.args);
        EXPECT_FALSE(p.exitCode) << c.args.join(' ').toStdString() << ": "
                                 << p.output().toStdString();
        EXPECT_TRUE(c.holds(p.options)) << c.args.join(' ').toStdString();
    }
}

TEST(Options, helpAndVersionEndWithStatusZero) {
    const ParsedOptions help = parse({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--seed", "--replay", "--autostart", "--speed", "--games",
                               "--watch-from", "--trace", "Space", "right click"})
        EXPECT_TRUE(help.output().contains(QString::fromUtf8(option))) << option;
    // Every key of the window, each at the head of its own line of the Keys section.
    const QString keys = help.output().section(QStringLiteral("Keys:\n"), 1);
    // The section begins right after the heading's line break, so its first key has no line break
    // in front of it; startsWith covers that one and contains the rest.
    for (const char* key : {"Space ", "+ or = ", "- ", "N ", "J ", "D "})
        EXPECT_TRUE(keys.contains(QStringLiteral("\n  ") + QString::fromUtf8(key)) ||
                    keys.startsWith(QStringLiteral("  ") + QString::fromUtf8(key)))
            << key;
    // One line a key of the window's table, the keys two spaces or more from what they do (the
    // manual page's KEYS section is cut from these lines).
    const QStringList lines = keys.section(QStringLiteral("\n\n"), 0, 0).split(QLatin1Char('\n'));
    const std::vector<view::KeyEntry> table = view::keyTable();
    // An ASSERT, since the loop below uses the table's index on the lines. A key missing from the
    // help, or an extra line, stops the test here.
    ASSERT_EQ(static_cast<std::size_t>(lines.size()), table.size()) << keys.toStdString();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const view::KeyEntry& k = table[i];
        const QString& line = lines[static_cast<qsizetype>(i)];
        // What lies between the keys and the description must be blank. In a line of 30 characters
        // with 5 for the keys and 10 for the description, the middle starts at 2 + 5 = 7 and is 30
        // - 2 - 5 - 10 = 13 long.
        EXPECT_TRUE(line.startsWith(QStringLiteral("  ") + k.keys + QStringLiteral("  ")) &&
                    line.endsWith(QLatin1Char(' ') + k.what) &&
                    line.mid(2 + k.keys.size(), line.size() - 2 - k.keys.size() - k.what.size())
                        .trimmed()
                        .isEmpty())
            << lines[static_cast<qsizetype>(i)].toStdString();
    }
    const ParsedOptions version = parse({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The line break belongs to the match, so nothing may follow the version on the first line.
    EXPECT_TRUE(version.output().startsWith(QStringLiteral("marovel %1\n").arg(MAROVEL_VERSION)))
        << version.output().toStdString();
    EXPECT_TRUE(
        version.output().contains(QStringLiteral("\nCopyright (C) 2026 Marovel developers\n")));
    EXPECT_TRUE(version.output().contains(QStringLiteral("\nLicense GPL-3.0-or-later: ")));
}

TEST(Options, badValuesEndWithAClearMessageAndStatusTwo) {
    struct Case {
        QStringList args;
        // A piece of the message, looked for anywhere in it. One row can check the full wording
        // and others for the same option just its beginning.
        const char* says;
    };
    // The near misses matter most: 2^64 must be refused and not wrap round to 0, "12abc" must not
    // be read as 12, " 7" must not be trimmed, and MAX must not pass for max. The later rows cover
    // two options that exclude each other, a repeated option, a missing value and stray arguments.
    const std::vector<Case> cases{
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
        {{"--seed", "12abc"}, "--seed needs a whole number"},
        {{"--seed", ""}, "--seed needs a whole number"},
        {{"--speed", "3"}, "--speed needs 1, 2, 5, 10, 50 or max, not \"3\""},
        {{"--speed", "MAX"}, "--speed needs"},
        {{"--games", "0"}, "--games needs a whole number of 1 or more"},
        {{"--games", "1.5"}, "--games needs"},
        {{"--games", "ten"}, "--games needs"},
        {{"--watch-from", "0"}, "--watch-from needs a game number"},
        {{"--watch-from", " 7"}, "--watch-from needs"},
        {{"--trace", ""}, "--trace needs a file name"},
        {{"--replay", ""}, "--replay needs a file name"},
        {{"--seed", "1", "--replay", "s.txt"}, "give one of them"},
        {{"--games", "5", "--games", "6"}, "--games is given more than once"},
        {{"--speed"}, "Missing value after '--speed'"},
        {{"--fast"}, "Unknown option 'fast'"},
        {{"extra"}, "unexpected argument \"extra\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ParsedOptions p = parse(c.args);
        EXPECT_EQ(p.exitCode, 2);
        EXPECT_TRUE(p.output().startsWith("marovel: ")) << p.output().toStdString();
        EXPECT_TRUE(p.output().contains(QString::fromUtf8(c.says))) << p.output().toStdString();
        // Counts the line break that ends the message, so a message without one fails as well.
        EXPECT_EQ(p.output().count('\n'), 1) << "one line";
    }
}

// The command line is read before the application object and its catalogues exist; what it has
// to say is said in the language installed by the time it is printed.
TEST(Options, whatItSaysIsSaidInTheLanguageInstalledWhenPrinted) {
    // Both lines are parsed before there is an application or a translation, and the same two
    // objects are asked again afterwards. That works only if output() builds its text when it is
    // called.
    const ParsedOptions refused = parse({"--games", "0"});
    const ParsedOptions help = parse({"--help"});
    const QString englishRefusal = refused.output(), englishHelp = help.output();
    // argc, name and argv are declared before the application because it goes on referring to them
    // and they must outlive it. The name is a writable array, since argv takes char*.
    int argc = 1;
    char name[] = "marovel";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    // Stops here if no translation was installed; the comparisons below would then fail for a
    // reason that has nothing to do with the options.
    ASSERT_TRUE(desktop::installCatalogues(QLocale(QLocale::Japanese, QLocale::Japan)));
    EXPECT_NE(refused.output(), englishRefusal);
    // The refused value is quoted as typed in whatever language, and the message stays on one
    // line.
    EXPECT_TRUE(refused.output().contains(QStringLiteral("\"0\"")))
        << refused.output().toStdString();
    EXPECT_EQ(refused.output().count(QLatin1Char('\n')), 1);
    EXPECT_NE(help.output(), englishHelp);
    // Option names are not translated, since they have to be typed as they stand.
    EXPECT_TRUE(help.output().contains(QStringLiteral("--watch-from")));
}

// The history's options: --data-dir, and --export-csv with --day.
TEST(HistoryOptions, areReadWhenGiven) {
    const ParsedOptions none = parse({});
    ASSERT_FALSE(none.exitCode);
    EXPECT_TRUE(none.options.dataDir.isEmpty());
    EXPECT_TRUE(none.options.exportCsv.isEmpty());
    // day is an optional too, so a line without --day leaves no date at all.
    EXPECT_FALSE(none.options.day);

    const ParsedOptions p =
        parse({"--data-dir", "/tmp/d", "--export-csv", "out.csv", "--day", "2026-12-13"});
    ASSERT_FALSE(p.exitCode) << p.output().toStdString();
    EXPECT_EQ(p.options.dataDir, "/tmp/d");
    EXPECT_EQ(p.options.exportCsv, "out.csv");
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // of its own arguments.
    EXPECT_EQ(p.options.day, (history::LocalDate{2026, 12, 13}));
}

TEST(HistoryOptions, badValuesEndWithAClearMessageAndStatusTwo) {
    struct Case {
        QStringList args;
        const char* message;
    };
    // 30 February has the right form but is no day of the calendar, so checking the pattern alone
    // would not do. A valid --day is refused too when there is no --export-csv for it to go with.
    const std::vector<Case> cases{
        {{"--export-csv", "x.csv", "--day", "2026-02-30"}, "--day needs a date of the form"},
        {{"--export-csv", "x.csv", "--day", "13.12.2026"}, "--day needs a date of the form"},
        {{"--day", "2026-12-13"}, "--day goes with --export-csv"},
        {{"--export-csv", ""}, "--export-csv needs a file name"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--data-dir", "a", "--data-dir", "b"}, "--data-dir is given more than once"},
    };
    for (const Case& c : cases) {
        const ParsedOptions p = parse(c.args);
        EXPECT_EQ(p.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(p.output().contains(QString::fromUtf8(c.message))) << p.output().toStdString();
        EXPECT_EQ(p.output().count('\n'), 1);
    }
}

} // namespace
} // namespace marovel::app
