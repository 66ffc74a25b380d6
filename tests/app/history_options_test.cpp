// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The history's options of marovel: --data-dir, and --export-csv with --day; a bad value is
// one clear line and status 2.
#include "app/options.h"

#include <gtest/gtest.h>

namespace marovel::app {
namespace {

// Checks how parseOptions reads the history's options, good values first and then bad ones. Both
// tests go through parse, which puts a program name in front so that the list has the shape of
// argv. No application object is made here; the tests look at the returned options, exit code and
// text.
ParsedOptions parse(QStringList args) {
    args.prepend(QStringLiteral("marovel"));
    return parseOptions(args);
}

TEST(HistoryOptions, areReadWhenGiven) {
    const ParsedOptions none = parse({});
    ASSERT_FALSE(none.exitCode);
    EXPECT_TRUE(none.options.dataDir.isEmpty());
    EXPECT_TRUE(none.options.exportCsv.isEmpty());
    EXPECT_FALSE(none.options.day);

    const ParsedOptions p =
        parse({"--data-dir", "/tmp/d", "--export-csv", "out.csv", "--day", "2026-12-13"});
    ASSERT_FALSE(p.exitCode) << p.output.toStdString();
    EXPECT_EQ(p.options.dataDir, "/tmp/d");
    EXPECT_EQ(p.options.exportCsv, "out.csv");
    // Year, month and day in the order of the argument, with months counted from 1: "12" gives 12.
    EXPECT_EQ(p.options.day, (history::LocalDate{2026, 12, 13}));
}

TEST(HistoryOptions, badValuesEndWithAClearMessageAndStatusTwo) {
    struct Case {
        QStringList args;
        const char* message;
    };
    // 2026-02-30 has the right form but is no real day, and 13.12.2026 is a real day in another
    // form; both get the same message.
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
        EXPECT_TRUE(p.output.contains(QString::fromUtf8(c.message))) << p.output.toStdString();
        EXPECT_EQ(p.output.count('\n'), 1);
    }
}

} // namespace
} // namespace marovel::app
