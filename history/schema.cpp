// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The history's tables and their versions: the steps that bring a file of any earlier version
// up to this one, the first look at a file, and an older file read as this version's.
#include "history/schema.h"

#include "history/day_summary.h"
#include "history/game_rows.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace marovel::history {
namespace {

// Version 4: how each game was played, beside `games` (which keeps the game record's fields and
// no more): 1 watched, 0 fast, NULL unknown (stored before the pace was kept).
std::string paceView() {
    return std::string("CREATE VIEW game_pace AS SELECT id, CASE ") + kPaceOfFace +
           " WHEN 1 THEN 1 WHEN 2 THEN 0 END AS watched FROM game_rows";
}

// A quarter of an hour: every local day is made of whole quarters, in every time zone.

// game_quarters in `schema`: for each quarter hour of end times and each launch, the ids of
// its games then, as the games in `games` stand.
void makeQuarters(Connection& db, const std::string& schema, const std::string& games) {
    db.exec(("CREATE TABLE " + schema + R"(.game_quarters(
                quarter INTEGER NOT NULL,
                launch INTEGER NOT NULL,
                first_id INTEGER NOT NULL,
                last_id INTEGER NOT NULL,
                PRIMARY KEY(quarter, launch)) WITHOUT ROWID)")
                .c_str());
    db.exec(("INSERT INTO " + schema + ".game_quarters SELECT ended_at / " +
             std::to_string(kQuarterMs) + ", launch, min(id), max(id) FROM " + games +
             " GROUP BY 1, 2")
                .c_str());
}

// Step k brings a file from version k to version k + 1. A later schema adds a step here and
// raises kSchemaVersion; nothing is ever rewritten in place.
const std::vector<std::function<void(Connection&)>>& migrationSteps() {
    static const std::vector<std::function<void(Connection&)>> steps = {
        [](Connection& db) {
            db.exec(R"(CREATE TABLE launches(
                id INTEGER PRIMARY KEY,
                started_at INTEGER NOT NULL,
                program TEXT NOT NULL,
                seed TEXT))");
            db.exec(R"(CREATE TABLE games(
                id INTEGER PRIMARY KEY,
                launch INTEGER NOT NULL REFERENCES launches(id),
                ended_at INTEGER NOT NULL,
                machine INTEGER NOT NULL,
                game INTEGER NOT NULL,
                start_ms INTEGER NOT NULL,
                end_ms INTEGER NOT NULL,
                kakuhen INTEGER NOT NULL,
                "left" INTEGER NOT NULL,
                "right" INTEGER NOT NULL,
                reels_0 INTEGER NOT NULL,
                reels_1 INTEGER NOT NULL,
                reels_2 INTEGER NOT NULL,
                reach TEXT,
                notice INTEGER NOT NULL,
                jackpot TEXT,
                relottery_symbol INTEGER,
                board_points INTEGER NOT NULL,
                board_games INTEGER NOT NULL,
                board_dry_spell INTEGER NOT NULL,
                board_kakuhen_jackpots INTEGER NOT NULL,
                board_relotteries INTEGER NOT NULL,
                board_normal_jackpots INTEGER NOT NULL,
                board_normal_hits INTEGER NOT NULL,
                board_normal_misses INTEGER NOT NULL,
                board_super_hits INTEGER NOT NULL,
                board_super_misses INTEGER NOT NULL,
                board_notice_hits INTEGER NOT NULL,
                board_notice_misses INTEGER NOT NULL))");
            // The counter reads a day at a time; a launch's games are looked up by number.
            db.exec("CREATE INDEX games_by_end ON games(ended_at)");
            db.exec("CREATE UNIQUE INDEX games_by_launch ON games(launch, game)");
        },
        // Days folded to stay within the budget: the counter's figures of each, as JSON.
        [](Connection& db) {
            db.exec(R"(CREATE TABLE day_summaries(
                day TEXT PRIMARY KEY,
                from_ms INTEGER NOT NULL,
                to_ms INTEGER NOT NULL,
                figures TEXT NOT NULL))");
        },
        // Leaner rows: the small fields packed into one integer, two fields kept as differences,
        // no index on the rows; a game's time is found through game_quarters instead. `games`
        // stays as it was, a view now. Every game is copied under its own id. The table and the
        // view are made from the game record's fields (game_rows.h) while the rows keep this
        // layout; a later layout comes in a step of its own, and this one's text is then
        // written out here as it stands, since a step never changes.
        [](Connection& db) {
            db.exec(game_rows::tableSql().c_str());
            db.exec(("INSERT INTO game_rows(id, " + game_rows::storedColumns() + ") SELECT id, " +
                     game_rows::storedValues() + " FROM games ORDER BY id")
                        .c_str());
            db.exec("DROP TABLE games");
            db.exec(game_rows::viewSql().c_str());
            makeQuarters(db, "main", "game_rows");
        },
        // How each game was played: watched or fast, in two bits of `face` that every game
        // before held as 0 (unknown). Nothing is rewritten; view `game_pace` shows it.
        [](Connection& db) { db.exec(paceView().c_str()); },
        // The machine a launch played, when it is not the built-in one (NULL: the built-in
        // one, as every launch before this step): its name and the hash of its canonical form.
        [](Connection& db) {
            db.exec("ALTER TABLE launches ADD COLUMN machine_name TEXT");
            db.exec("ALTER TABLE launches ADD COLUMN machine_hash TEXT");
        },
        // Today partly folded to stay within the budget: the counter's tally of the day up to a
        // quarter hour, to go on from; and what the history keeps of its own settings (its
        // budget), for a launch whose settings cannot be read.
        [](Connection& db) {
            db.exec(R"(CREATE TABLE day_parts(
                day TEXT PRIMARY KEY,
                from_ms INTEGER NOT NULL,
                to_ms INTEGER NOT NULL,
                last_id INTEGER NOT NULL,
                tally TEXT NOT NULL))");
            db.exec("CREATE TABLE meta(key TEXT PRIMARY KEY, value NOT NULL)");
        },
        // A folded day, and today's part folded so far, kept for each machine apart.
        [](Connection& db) { keyFoldsByMachine(db); },
    };
    return steps;
}

bool hasTables(Connection& db) {
    Statement s(db, "SELECT count(*) FROM sqlite_master");
    return s.step() && s.integer(0) > 0;
}

} // namespace

bool hasHistoryTables(Connection& db) {
    Statement s(db, "SELECT count(*) FROM sqlite_master WHERE type IN ('table', 'view') "
                    "AND name IN ('games', 'launches', 'game_rows', 'game_quarters')");
    const std::int64_t wanted = db.pragmaInt("PRAGMA user_version") >= 3 ? 4 : 2;
    return s.step() && s.integer(0) == wanted;
}

void migrate(Connection& db, std::int64_t from, std::int64_t to) {
    game_rows::addFaceOf(db);
    const auto& steps = migrationSteps();
    for (auto v = from; v < to; ++v)
        steps[static_cast<std::size_t>(v)](db);
    // PRAGMA takes no parameters; both numbers are this build's own.
    db.exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
    db.exec(("PRAGMA user_version=" + std::to_string(to)).c_str());
}

SchemaState prepareSchema(Connection& db) {
    // Looked at before anything is written, so a foreign or newer file stays as it was.
    const auto look = [&]() -> std::optional<SchemaState> {
        const std::int64_t app = db.pragmaInt("PRAGMA application_id");
        const std::int64_t version = db.pragmaInt("PRAGMA user_version");
        if (app != kApplicationId && (app != 0 || version != 0 || hasTables(db)))
            return SchemaState::Foreign;
        if (version > kSchemaVersion) return SchemaState::Newer;
        if (version == kSchemaVersion)
            return hasHistoryTables(db) ? SchemaState::Current : SchemaState::Foreign;
        return std::nullopt;
    };
    // One read snapshot, so another window making the tables meanwhile is seen whole or not
    // at all (never an empty header beside its tables).
    std::optional<SchemaState> first;
    db.exec("BEGIN");
    try {
        first = look();
        db.exec("COMMIT");
    } catch (...) {
        if (db.inTransaction()) db.exec("ROLLBACK");
        throw;
    }
    if (first && *first != SchemaState::Current) return *first;
    // WAL lets the counter read while a window writes, and a killed writer loses only what it
    // had not committed. The mode is kept in the file.
    db.exec("PRAGMA journal_mode=WAL");
    db.exec("PRAGMA synchronous=NORMAL");
    Transaction t(db);
    // Another window may have made the tables since the first look.
    if (const auto state = look()) return *state;
    migrate(db, db.pragmaInt("PRAGMA user_version"), kSchemaVersion);
    t.commit();
    return SchemaState::Migrated;
}

void readAsCurrent(Connection& db) {
    if (db.pragmaInt("PRAGMA user_version") >= 3) return;
    game_rows::addFaceOf(db);
    db.exec(("CREATE TEMP VIEW game_rows(id, " + game_rows::storedColumns() + ") AS SELECT id, " +
             game_rows::storedValues() + " FROM main.games")
                .c_str());
    makeQuarters(db, "temp", "main.games");
}

} // namespace marovel::history
