// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the history tests: a fresh folder per test, games made to order, reads straight
// from the file with a connection of the test's own.

#include "history/counter_tally.h"
#include "history/schema.h"
#include "history/sqlite.h"
#include "history/store.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_seed.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace marovel::history::testing {

// A folder of its own for each test, removed afterwards; ScratchDir::read(path) reads a file
// whole.
using ScratchDir = marovel::testing::ScratchDir;
// The seed of a randomised test, said by its failures (MAROVEL_TEST_SEED sets it).
using TestSeed = marovel::testing::TestSeed;

// Game `n` of a launch: every field set from n, so a row read back shows any mix-up.
inline GameRecord makeGame(std::int64_t n, JackpotKind jackpot = JackpotKind::None,
                           bool kakuhen = false) {
    GameRecord g;
    g.game = n;
    g.startMs = 1500 + (n - 1) * 7000;
    g.endMs = g.startMs + 5000 + n % 7;
    g.kakuhen = kakuhen;
    g.left = static_cast<int>(n % 14);
    g.right = static_cast<int>((n * 3) % 14);
    g.reels = {g.left, static_cast<int>((n * 5) % 14), g.right};
    g.reach = n % 5 == 0 ? ReachAction::SuperMiss : ReachAction::None;
    g.notice = n % 10 == 0;
    g.jackpot = jackpot;
    g.relotterySymbol = jackpot == JackpotKind::Relottery ? 4 : -1;
    g.board.games = n;
    g.board.points = -11 * n;
    g.board.drySpell = n;
    g.board.noticeMisses = n / 10;
    return g;
}

inline std::vector<PendingGame> makeGames(std::int64_t first, std::int64_t count,
                                          std::int64_t endedAtMs = 1'700'000'000'000) {
    std::vector<PendingGame> out;
    for (std::int64_t n = first; n < first + count; ++n)
        out.push_back({endedAtMs + n * 7000, makeGame(n)});
    return out;
}

inline std::int64_t countRows(const std::string& path,
                              const char* sql = "SELECT count(*) FROM games") {
    Connection db(path, Connection::Mode::ReadOnly);
    Statement s(db, sql);
    return s.step() ? s.integer(0) : -1;
}

inline std::string integrity(const std::string& path) {
    Connection db(path, Connection::Mode::ReadOnly);
    Statement s(db, "PRAGMA integrity_check");
    return s.step() ? s.text(0) : "no answer";
}

// The counter's figures of a day with every jackpot it keeps, and its slump as the points after
// each bucket (each game, on a day of up to 1024 games).
inline DayFigures figuresOf(const DayTally& t) {
    DayFigures f = t.figures();
    f.jackpotList.assign(t.jackpots().begin(), t.jackpots().end());
    for (const SlumpBucket& b : t.slump())
        f.slump.push_back(b.last);
    return f;
}

inline DayFigures figuresOfDay(Connection& db, const DayRange& range) {
    return figuresOf(tallyDay(db, range));
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Files in the folder other than the history and its companions.
inline std::vector<std::string> othersIn(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("history.sqlite", 0) != 0) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace marovel::history::testing
