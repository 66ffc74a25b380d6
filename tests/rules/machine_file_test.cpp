// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Machine files: the shipped marovel.toml is the built-in machine, its canonical form reads back
// as the same machine, and a damaged file gives one line naming the file, the line and the key.
#include "rules/machine_file.h"
#include "rules/theory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace marovel::testing {
namespace {

// Checks the reader of TOML machine files by comparing what it returns, or the lines of the error
// it throws, with expected values. Many of the tests take the shipped marovel.toml, change one
// spot through edited() and give the text to parseMachine under the name "m.toml", so no changed
// file is written to disk. The line numbers expected for damaged texts come from lineOf() on that
// same changed text, so they follow the shipped file when its lines move. Tests of real paths go
// through readMachineFile instead.
const std::string kMachines = MAROVEL_MACHINES_DIR;

// Binary mode keeps the bytes as they stand, without newline translation. A file that does not
// open gives an empty string, which edited() then reports as a text not found.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped file with `from` replaced by `to` (which must be there once).
std::string edited(const std::string& from, const std::string& to) {
    std::string text = slurp(kMachines + "/marovel.toml");
    const auto at = text.find(from);
    // EXPECT and not ASSERT, since GoogleTest's fatal checks return void and this function returns
    // a string. A text that is not found is recorded as a failure and the file comes back
    // unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    // When `from` is missing, at + 1 wraps round from npos to 0; the search finds nothing again,
    // so only the check above fails.
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
    // The guard matters because replace() at npos would throw std::out_of_range.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

int lineOf(const std::string& text, const std::string& what) {
    const auto at = text.find(what);
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

TEST(MachineFile, theShippedFileIsTheBuiltInMachine) {
    const MachineFile m = readMachineFile(kMachines + "/marovel.toml");
    EXPECT_TRUE(m.rules == kMarovel);
    EXPECT_EQ(m.name, "Marovel");
    EXPECT_EQ(m.hash, builtInMachine().hash);
    EXPECT_TRUE(m.builtIn());
}

TEST(MachineFile, theCanonicalFormReadsBackAsTheSameMachine) {
    // Every .toml directly in the folder takes part, so a newly added machine is covered without a
    // change here. Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(kMachines)) {
        if (entry.path().extension() != ".toml") continue;
        const MachineFile m = readMachineFile(entry.path().string());
        const MachineFile again = parseMachine(m.canonical, "canonical");
        EXPECT_TRUE(again.rules == m.rules) << entry.path();
        EXPECT_EQ(again.hash, m.hash) << entry.path();
    }
}

TEST(MachineFile, anotherNumberIsAnotherMachine) {
    // The search text cannot match the label line, where a quote follows the equals sign. That
    // label still reads 370 here, and the file is expected to be accepted with a payout of 371.
    const MachineFile m = parseMachine(edited("payout = 370", "payout = 371"), "m.toml");
    EXPECT_FALSE(m.builtIn());
    EXPECT_NE(m.hash, builtInMachine().hash);
    EXPECT_EQ(m.rules.payout, 371);
}

TEST(MachineFile, theLabelTextsStayWithTheMachineWhenItMoves) {
    // 999 differs from the built-in text, so a label taken from the built-in table would show up
    // here, as would one lost with the emptied m.
    MachineFile m = parseMachine(edited("ポイント 370", "ポイント 999"), "m.toml");
    const MachineFile moved = std::move(m);
    EXPECT_EQ(moved.rules.labels.payout, "ポイント 999");
}

// Each damaged file gives exactly one line: FILE:LINE: key: what is wrong.
TEST(MachineFile, aDamagedFileGivesOneLineNamingFileLineAndKey) {
    const std::string shipped = slurp(kMachines + "/marovel.toml");
    // Takes one of four entries out of this stretch of the miss rows, leaving 19 of the 20 that
    // the draw needs.
    const std::string oneRowShort =
        edited("\"super_miss\", \"super_miss\", \"notice_super_miss\", \"notice_super_miss\",",
               "\"super_miss\", \"super_miss\", \"notice_super_miss\",");
    struct Case {
        const char* what;
        std::string text;
        std::string line; // the whole line expected
    };
    const std::string typo = edited("cost_inside = 0", "cost_insdie = 0");
    const std::string zero = edited("reach_hit = \"1/9\"", "reach_hit = \"0/9\"");
    const std::string above = edited("reach_hit = \"1/9\"", "reach_hit = \"3/2\"");
    const std::string symbol = edited("[1, 3, 5, 7, 9]", "[1, 3, 5, 7, 14]");
    const std::string huge = edited("st_games = 0", "st_games = 1000000");
    // The smallest count refused; the test of the longest ST and jitan below holds the other side,
    // 10000.
    const std::string oneTooMany = edited("jitan_games = 0", "jitan_games = 10001");
    const std::string label =
        edited("odds = \"大当たり確率 1/58.14 ＆ 1/7.41\"", "odds = \"大当たり確率 高い\"");
    // The inserted newline gives include a line of its own right below name, so the expected line
    // number is one more than that of name.
    const std::string include =
        edited("name = \"Marovel\"", "name = \"Marovel\"\ninclude = \"m.toml\"");
    const std::string rightToLeft = edited("name = \"Marovel\"", "name = \"Maro\u202Evel\"");
    // U+0085 is a line break in Unicode but not a '\n' byte, so lineOf() does not count it and the
    // line number stays that of the label.
    const std::string nextLine =
        edited("payout = \"ポイント 370\"", "payout = \"ポイント\u0085370\"");
    // Forty digits do not fit a 64-bit integer, which ends at 19 or 20, so the message can quote
    // the number only if its digits are kept as written.
    const std::string longDraw =
        edited("relottery = \"1/5\"", "relottery = \"1/1234567890123456789012345678901234567890\"");
    const std::string longTop =
        edited("relottery = \"1/5\"", "relottery = \"1234567890123456789012345678901234567890/5\"");
    const Case cases[] = {
        {"a typo'd key", typo,
         "m.toml:" + std::to_string(lineOf(typo, "cost_insdie")) +
             ": cost_insdie: unknown key; is it cost_inside?"},
        {"a chance of 0", zero,
         "m.toml:" + std::to_string(lineOf(zero, "\"0/9\"")) +
             ": outside.reach_hit: 0/9 is not a chance in (0, 1]: a chance of 0 never comes, one "
             "above 1 cannot"},
        {"a chance of 3/2", above,
         "m.toml:" + std::to_string(lineOf(above, "\"3/2\"")) +
             ": outside.reach_hit: 3/2 is not a chance in (0, 1]: a chance of 0 never comes, one "
             "above 1 cannot"},
        {"a symbol 14", symbol,
         "m.toml:" + std::to_string(lineOf(symbol, "14]")) +
             ": kakuhen_symbols: a symbol is a whole number from 0 to 13"},
        {"a missing row", oneRowShort,
         "m.toml:" + std::to_string(lineOf(oneRowShort, "miss = [")) +
             ": actions.miss: has 19 rows; the draw of 20 wants one for each value 0 to 19"},
        {"a huge count", huge,
         "m.toml:" + std::to_string(lineOf(huge, "st_games")) +
             ": st_games: 1000000 is not from 0 to 10000"},
        {"a count one past the last", oneTooMany,
         "m.toml:" + std::to_string(lineOf(oneTooMany, "jitan_games")) +
             ": jitan_games: 10001 is not from 0 to 10000"},
        {"a binary file",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "m.toml:1: (file): is not a text file (it holds a NUL byte)"},
        {"an empty file", "# nothing but a comment\n",
         "m.toml:1: (file): is empty: a machine file names every key, as machines/marovel.toml "
         "does"},
        {"a label that claims nothing", label,
         "m.toml:" + std::to_string(lineOf(label, "高い")) +
             ": labels.odds: claims no odds outside and inside kakuhen mode, as \"1/58.14 ＆ "
             "1/7.41\""},
        {"a right-to-left mark", rightToLeft,
         "m.toml:" + std::to_string(lineOf(rightToLeft, "name =")) +
             ": name: holds the writing direction mark U+202E, which reorders what stands after "
             "it"},
        {"a control character beyond ASCII", nextLine,
         "m.toml:" + std::to_string(lineOf(nextLine, "\u0085")) +
             ": labels.payout: holds a line break, a tab or another control character"},
        {"a draw of 40 digits", longDraw,
         "m.toml:" + std::to_string(lineOf(longDraw, "relottery =")) +
             ": relottery: the draw 1234567890123456789012345678901234567890 is not from 1 to "
             "32767"},
        {"a chance of 40 digits over 5", longTop,
         "m.toml:" + std::to_string(lineOf(longTop, "relottery =")) +
             ": relottery: 1234567890123456789012345678901234567890/5 is not a chance in (0, 1]: a "
             "chance of 0 never comes, one above 1 cannot"},
        {"a file that names another", include,
         "m.toml:" + std::to_string(lineOf(include, "include")) +
             ": include: unknown key (every key this file may hold is in docs/MACHINES.md)"},
    };
    for (const Case& c : cases) {
        try {
            parseMachine(c.text, "m.toml");
            ADD_FAILURE() << c.what << ": read";
        } catch (const MachineFileError& e) {
            // A wrong count ends the whole test, later cases included, so that [0] below is read
            // only when there is exactly one line.
            ASSERT_EQ(e.lines().size(), 1U)
                << c.what << ": " << e.lines().front() << " / " << e.lines().back();
            EXPECT_EQ(e.lines()[0], c.line) << c.what;
        }
    }
}

// The longest ST and jitan a file may give are read, and their theory solved exactly.
TEST(MachineFile, theLongestStAndJitanAreReadWithTheirExactTheory) {
    std::string text = edited("st_games = 0", "st_games = 10000");
    // Works on the text already changed, since a second call of edited() would start again from
    // the shipped file and lose the ST.
    text.replace(text.find("jitan_games = 0"), std::string("jitan_games = 0").size(),
                 "jitan_games = 10000");
    const MachineFile m = parseMachine(text, "m.toml");
    ASSERT_EQ(m.rules.stGames, 10000);
    ASSERT_EQ(m.rules.jitanGames, 10000);
    ASSERT_TRUE(m.theory);
    // The chance that one game brings no jackpot: 55/63 inside and 1487/1512 outside with the
    // shipped odds.
    const Rational qK = Rational(1) - m.theory->mode[kInside].jackpot;
    const Rational qN = Rational(1) - m.theory->mode[kOutside].jackpot;
    // The ST continues unless all 10000 of its games miss, hence one minus the miss chance to that
    // power. Jitan's pull-back follows the same form at the outside odds.
    EXPECT_EQ(m.theory->stContinues, Rational(1) - pow(qK, 10000));
    EXPECT_EQ(m.theory->pullBack, Rational(1) - pow(qN, 10000));
    // Some 27,000 digits each, yet the share of games outside is what is left of 1.
    EXPECT_GT(m.theory->kakuhenGames.str().size(), 10000U);
    // Strictly below 1, because the games outside keep a share of their own.
    EXPECT_LT(m.theory->kakuhenGames + m.theory->jitanGames, Rational(1));
    EXPECT_LT(Rational(0), m.theory->pointsVariance);
}

TEST(MachineFile, aFolderOrAMissingFileIsSaidSo) {
    const struct {
        std::string path, line;
    } cases[] = {
        {kMachines, kMachines + ":1: (file): is a folder, not a file"},
        {kMachines + "/none.toml", kMachines + "/none.toml:1: (file): No such file or directory"},
    };
    for (const auto& c : cases) {
        try {
            readMachineFile(c.path);
            ADD_FAILURE() << c.path;
        } catch (const MachineFileError& e) {
            ASSERT_EQ(e.lines().size(), 1U);
            EXPECT_EQ(e.lines()[0], c.line);
        }
    }
}

// relottery is a draw of 5, so its values run from 0 to 4 and a single winning value starting at 5
// lies just past them.
TEST(MachineFile, aWinningValueOutsideItsDrawIsRefused) {
    try {
        parseMachine(edited("relottery_from = 2", "relottery_from = 5"), "m.toml");
        ADD_FAILURE();
    } catch (const MachineFileError& e) {
        ASSERT_EQ(e.lines().size(), 1U);
        // Looks for the message inside the line, so the line number in front of it is left open
        // here.
        EXPECT_NE(e.lines()[0].find(": relottery_from: the winning values 5 to 5 are not all among "
                                    "the draw's 0 to 4"),
                  std::string::npos)
            << e.lines()[0];
    }
}

} // namespace
} // namespace marovel::testing
