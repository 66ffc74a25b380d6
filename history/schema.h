// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history's tables. `games` holds one row per ended game with every field of the trace
// record under the trace's names (the board's counters as board_points, board_games ...), the
// wall-clock time the game ended and the launch it belongs to.

#include "history/sqlite.h"
#include "machine/game_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace marovel::history {

// Marks a file as a Marovel history ("MRVL"), so a foreign database is told from ours.
inline constexpr std::int64_t kApplicationId = 0x4d52564c;
// The schema this build writes; older files are migrated up to it step by step.
inline constexpr std::int64_t kSchemaVersion = 2;

// The columns of `games` in their order.
inline constexpr std::array<std::string_view, 29> kGameColumns = {
    "id",
    "launch",
    "ended_at",
    "machine",
    "game",
    "start_ms",
    "end_ms",
    "kakuhen",
    "left",
    "right",
    "reels_0",
    "reels_1",
    "reels_2",
    "reach",
    "notice",
    "jackpot",
    "relottery_symbol",
    "board_points",
    "board_games",
    "board_dry_spell",
    "board_kakuhen_jackpots",
    "board_relotteries",
    "board_normal_jackpots",
    "board_normal_hits",
    "board_normal_misses",
    "board_super_hits",
    "board_super_misses",
    "board_notice_hits",
    "board_notice_misses",
};

enum class SchemaState {
    Current,  // ours, at this version
    Migrated, // ours, brought up from an older version (or made in an empty file)
    Newer,    // ours, written by a later build: left alone
    Foreign,  // some other database
};

// Marked as ours, but without the tables a history has: someone else's file, or one whose tables
// were dropped; never written into.
bool hasHistoryTables(Connection& db);

// Reads application_id and user_version and creates or migrates the tables when the file is
// ours or empty. Runs in one write transaction, so two windows opening at once agree.
SchemaState prepareSchema(Connection& db);

// One stored game.
struct StoredGame {
    std::int64_t id = 0;
    std::int64_t launch = 0;
    std::int64_t endedAtMs = 0; // ms since 1970-01-01 UTC
    GameRecord record;
    bool operator==(const StoredGame&) const = default;
};

// What an INSERT does with a game whose launch and number are stored already.
enum class OnTaken {
    Fail, // an error (SQLITE_CONSTRAINT): a game is never dropped without a word
    Skip, // kept as it is: a spill file taken in a second time
};

// An INSERT of one game; run it once per game inside a transaction.
class GameInsert {
  public:
    explicit GameInsert(Connection& db, OnTaken onTaken = OnTaken::Fail);
    // True when the row was added (false only when skipped).
    bool insert(std::int64_t launch, std::int64_t endedAtMs, const GameRecord& game);

  private:
    Connection& db_;
    Statement stmt_;
};

// The SELECT list that readGame() reads, in kGameColumns order.
extern const char* const kGameSelect;
StoredGame readGame(const Statement& row);

} // namespace marovel::history
