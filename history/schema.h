// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history's tables. `games` shows one row per ended game with every field of the game record
// under the record's names (the board's counters as board_points, board_games ...), the
// wall-clock time the game ended and the launch it belongs to. Since version 3 it is a view of
// `game_rows`, which keeps the same values in fewer bytes, and `game_quarters` finds the games
// of any stretch of time by their ids. How game_rows keeps a game is made from the game
// record's fields (history/game_rows.h); history/schema.cpp holds the versions and their
// steps, history/game_rows.cpp the rows' writing, reading and lookups.

#include "history/sqlite.h"
#include "machine/game_record.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marovel::history {

// Marks a file as a Marovel history ("MRVL"), so a foreign database is told from ours.
inline constexpr std::int64_t kApplicationId = 0x4d52564c;
// The schema this build writes; older files are migrated up to it step by step.
inline constexpr std::int64_t kSchemaVersion = 7;
// Games are found by the quarter hour of their end (table game_quarters), in ms.
inline constexpr std::int64_t kQuarterMs = 900'000;

// How a stored game was played, in two bits of game_rows.face from kPaceShift on (version 4):
// watched at a pace the player could follow, or fast (above speed 10, a skip, or played by the
// simulator). Games stored before version 4 are unknown: they count among all games, never among
// the watched ones. View `game_pace` shows it by game id as column `watched`: 1, 0, or NULL.
enum class Pace : std::uint8_t { Unknown = 0, Watched = 1, Fast = 2 };
inline constexpr int kPaceShift = 44;
// "((face >> 44) & 3)": the pace of a row of game_rows, in SQL.
inline constexpr const char* kPaceOfFace = "((face >> 44) & 3)";

// The columns of `games` in their order: id, launch, ended_at, then the game record's fields
// (visitGameFields) in theirs.
const std::vector<std::string>& gameColumns();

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
// The steps from version `from` to `to` (at most kSchemaVersion), inside the caller's
// transaction; the file is marked as ours at `to`. Tests make older files with it.
void migrate(Connection& db, std::int64_t from, std::int64_t to);

// One stored game.
struct StoredGame {
    std::int64_t id = 0;
    std::int64_t launch = 0;
    std::int64_t endedAtMs = 0; // ms since 1970-01-01 UTC
    GameRecord record;
    bool operator==(const StoredGame&) const = default;
};

// An older file opened for reading is read as this version's: game_rows and game_quarters
// made as temporary views and tables of this connection over its `games`.
void readAsCurrent(Connection& db);

// The games that ended within [fromMs, toMs), as a condition on game_rows and its parameters:
// their end times lie in the span, and their ids in the stretches that the launches' quarter
// hours there hold, merged where they meet. There is one stretch unless launches that overlap
// in time were stored apart (two simulated histories into one file, say): then the games
// stored between them are not read.
struct EndedWithin {
    std::string sql; // "id BETWEEN ? AND ? AND ended_at >= ? AND ended_at < ?", or with
                     // "(id BETWEEN ? AND ? OR id BETWEEN ? AND ? ...)"
    std::vector<std::int64_t> values;
    int parameters() const { return static_cast<int>(values.size()); }
    // Binds the parameters to `s` from position `at`.
    void bind(Statement& s, int at) const;
};
EndedWithin endedWithin(Connection& db, std::int64_t fromMs, std::int64_t toMs);
// The end time of the first game that ended at or after `fromMs`, if any did.
std::optional<std::int64_t> firstEndedSince(Connection& db, std::int64_t fromMs);
// The launch's board points after the game played before the one stored as `id` (its stored
// game nearest below `id`), whenever the clock said either ended; 0 if it has none.
std::int64_t pointsBefore(Connection& db, std::int64_t launch, std::int64_t id);

// INSERTs of games, for one transaction: the caller begins it, inserts, calls finish() and
// commits. The games are written several to a statement, so a row may reach the file only at a
// later insert() or at finish(); a failure in either leaves the transaction to be rolled back,
// and the next insert() begins afresh.
class GameInsert {
  public:
    explicit GameInsert(Connection& db);
    // Returns the new game's id: the next after the largest in the file.
    std::int64_t insert(std::int64_t launch, std::int64_t endedAtMs, const GameRecord& game);
    // Writes the games held, and records where the inserted games lie in time (game_quarters);
    // before the commit.
    void finish();

  private:
    static constexpr std::size_t kRowsAtOnce = 64;
    // Writes `rows` of the rows held, from row `from` on, with `s`, which has parameters for as
    // many.
    void write(Statement& s, std::size_t from, std::size_t rows);
    // Drops what is held, for a transaction begun afresh.
    void forget();

    Connection& db_;
    Statement one_, many_, quarter_, lastId_;
    std::vector<std::int64_t> held_; // the stored values of the rows not yet written
    std::int64_t nextId_ = 0;        // 0: read from the file at the next insert()
    struct Ids {
        std::int64_t first, last;
    };
    // By quarter hour and launch, of the games inserted since the last finish().
    std::map<std::pair<std::int64_t, std::int64_t>, Ids> quarters_;
};

// The SELECT of `games` that readGame() reads, in gameColumns() order.
const std::string& gameSelect();
StoredGame readGame(const Statement& row);

} // namespace marovel::history
