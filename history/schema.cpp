// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/schema.h"

#include <sqlite3.h>

#include <functional>
#include <optional>
#include <vector>

namespace marovel::history {
namespace {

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
    };
    return steps;
}

bool hasTables(Connection& db) {
    Statement s(db, "SELECT count(*) FROM sqlite_master");
    return s.step() && s.integer(0) > 0;
}



} // namespace

bool hasHistoryTables(Connection& db) {
    Statement s(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                    "('games', 'launches')");
    return s.step() && s.integer(0) == 2;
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
    const std::int64_t version = db.pragmaInt("PRAGMA user_version");
    const auto& steps = migrationSteps();
    for (auto v = version; v < kSchemaVersion; ++v)
        steps[static_cast<std::size_t>(v)](db);
    // PRAGMA takes no parameters; both numbers are constants of this build.
    db.exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
    db.exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    t.commit();
    return SchemaState::Migrated;
}

GameInsert::GameInsert(Connection& db, OnTaken onTaken)
    : db_(db), stmt_(db, (std::string(onTaken == OnTaken::Skip ? "INSERT OR IGNORE" : "INSERT") +
                          R"( INTO games(launch, ended_at, machine, game, start_ms, end_ms, kakuhen,
                "left", "right", reels_0, reels_1, reels_2, reach, notice, jackpot,
                relottery_symbol, board_points, board_games, board_dry_spell,
                board_kakuhen_jackpots, board_relotteries, board_normal_jackpots,
                board_normal_hits, board_normal_misses, board_super_hits, board_super_misses,
                board_notice_hits, board_notice_misses)
                VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?))")
                             .c_str()) {}

bool GameInsert::insert(std::int64_t launch, std::int64_t endedAtMs, const GameRecord& g) {
    int i = 0;
    stmt_.bind(++i, launch);
    stmt_.bind(++i, endedAtMs);
    stmt_.bind(++i, std::int64_t{g.machine});
    stmt_.bind(++i, g.game);
    stmt_.bind(++i, g.startMs);
    stmt_.bind(++i, g.endMs);
    stmt_.bind(++i, std::int64_t{g.kakuhen});
    stmt_.bind(++i, std::int64_t{g.left});
    stmt_.bind(++i, std::int64_t{g.right});
    for (int r : g.reels)
        stmt_.bind(++i, std::int64_t{r});
    stmt_.bind(++i, reachName(g.reach));
    stmt_.bind(++i, std::int64_t{g.notice});
    stmt_.bind(++i, jackpotName(g.jackpot));
    if (g.relotterySymbol < 0)
        stmt_.bindNull(++i);
    else
        stmt_.bind(++i, std::int64_t{g.relotterySymbol});
    const Board& b = g.board;
    for (std::int64_t v :
         {b.points, b.games, b.drySpell, b.kakuhenJackpots, b.relotteries, b.normalJackpots,
          b.normalHits, b.normalMisses, b.superHits, b.superMisses, b.noticeHits, b.noticeMisses})
        stmt_.bind(++i, v);
    stmt_.step();
    stmt_.reset();
    return sqlite3_changes(db_.handle()) > 0;
}

const char* const kGameSelect =
    R"(SELECT id, launch, ended_at, machine, game, start_ms, end_ms, kakuhen, "left", "right",
    reels_0, reels_1, reels_2, reach, notice, jackpot, relottery_symbol, board_points,
    board_games, board_dry_spell, board_kakuhen_jackpots, board_relotteries,
    board_normal_jackpots, board_normal_hits, board_normal_misses, board_super_hits,
    board_super_misses, board_notice_hits, board_notice_misses FROM games)";

StoredGame readGame(const Statement& row) {
    StoredGame s;
    int c = 0;
    const auto next = [&] { return row.integer(c++); };
    const auto small = [&] { return static_cast<int>(row.integer(c++)); };
    s.id = next();
    s.launch = next();
    s.endedAtMs = next();
    GameRecord& g = s.record;
    g.machine = small();
    g.game = next();
    g.startMs = next();
    g.endMs = next();
    g.kakuhen = next() != 0;
    g.left = small();
    g.right = small();
    for (int& r : g.reels)
        r = small();
    g.reach = reachFromName(row.text(c++));
    g.notice = next() != 0;
    g.jackpot = jackpotFromName(row.text(c++));
    g.relotterySymbol = row.isNull(c) ? -1 : static_cast<int>(row.integer(c));
    ++c;
    Board& b = g.board;
    for (std::int64_t* v : {&b.points, &b.games, &b.drySpell, &b.kakuhenJackpots, &b.relotteries,
                            &b.normalJackpots, &b.normalHits, &b.normalMisses, &b.superHits,
                            &b.superMisses, &b.noticeHits, &b.noticeMisses})
        *v = next();
    return s;
}

} // namespace marovel::history
