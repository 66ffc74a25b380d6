// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/schema.h"

#include "history/day_summary.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace marovel::history {
namespace {

// Version 3's rows. A field of the game record has a column of its own under its name unless
// it is packed into `face` (each as value + 1 in its bits, a name as its number, none as 0) or
// kept as the difference from another field of the same game (span_ms, board_games_ahead).
constexpr const char* kGameRowsTable = R"(CREATE TABLE game_rows(
    id INTEGER PRIMARY KEY,
    launch INTEGER NOT NULL,
    ended_at INTEGER NOT NULL,
    machine INTEGER NOT NULL,
    game INTEGER NOT NULL,
    start_ms INTEGER NOT NULL,
    span_ms INTEGER NOT NULL,
    board_points INTEGER NOT NULL,
    board_games_ahead INTEGER NOT NULL,
    board_dry_spell INTEGER NOT NULL,
    board_kakuhen_jackpots INTEGER NOT NULL,
    board_relotteries INTEGER NOT NULL,
    board_normal_jackpots INTEGER NOT NULL,
    board_normal_hits INTEGER NOT NULL,
    board_normal_misses INTEGER NOT NULL,
    board_super_hits INTEGER NOT NULL,
    board_super_misses INTEGER NOT NULL,
    board_notice_hits INTEGER NOT NULL,
    board_notice_misses INTEGER NOT NULL,
    face INTEGER NOT NULL))";

constexpr const char* kStoredColumns =
    "launch, ended_at, machine, game, start_ms, span_ms, board_points, board_games_ahead, "
    "board_dry_spell, board_kakuhen_jackpots, board_relotteries, board_normal_jackpots, "
    "board_normal_hits, board_normal_misses, board_super_hits, board_super_misses, "
    "board_notice_hits, board_notice_misses, face";

// The values of kStoredColumns from the columns of `games`: what storedRow() makes of a game
// record, in SQL, for the files of earlier versions.
constexpr const char* kStoredValues =
    "launch, ended_at, machine, game, start_ms, end_ms - start_ms, board_points, "
    "board_games - game, board_dry_spell, board_kakuhen_jackpots, board_relotteries, "
    "board_normal_jackpots, board_normal_hits, board_normal_misses, board_super_hits, "
    "board_super_misses, board_notice_hits, board_notice_misses, "
    "face_of(kakuhen, \"left\", \"right\", reels_0, reels_1, reels_2, reach, notice, jackpot, "
    "relottery_symbol)";
// The largest symbol the six bits of `face` keep.
constexpr int kMaxPackedSymbol = 62;

// The reach and the jackpot are kept as their numbers, which the `games` view names.
static_assert(static_cast<int>(ReachAction::NormalHit) == 1 &&
              static_cast<int>(ReachAction::NormalRevival) == 2 &&
              static_cast<int>(ReachAction::SuperHit) == 3 &&
              static_cast<int>(ReachAction::SuperRevival) == 4 &&
              static_cast<int>(ReachAction::NormalMiss) == 5 &&
              static_cast<int>(ReachAction::SuperMiss) == 6);
static_assert(static_cast<int>(JackpotKind::Kakuhen) == 1 &&
              static_cast<int>(JackpotKind::Relottery) == 2 &&
              static_cast<int>(JackpotKind::Normal) == 3);

// `face`: the small fields of a game in one integer. Throws SqliteError for a symbol its bits
// cannot keep.
std::int64_t packFace(const GameRecord& g) {
    for (int symbol : {g.left, g.right, g.reels[0], g.reels[1], g.reels[2], g.relotterySymbol})
        if (symbol < -1 || symbol > kMaxPackedSymbol)
            throw SqliteError(SQLITE_RANGE, "a symbol out of range: " + std::to_string(symbol));
    const auto symbolAt = [](int symbol, int shift) { return std::int64_t{symbol + 1} << shift; };
    return std::int64_t{g.kakuhen} | symbolAt(g.left, 1) | symbolAt(g.right, 7) |
           symbolAt(g.reels[0], 13) | symbolAt(g.reels[1], 19) | symbolAt(g.reels[2], 25) |
           std::int64_t{static_cast<int>(g.reach)} << 31 | std::int64_t{g.notice} << 34 |
           std::int64_t{static_cast<int>(g.jackpot)} << 35 | symbolAt(g.relotterySymbol, 38);
}

// face_of(kakuhen, left, right, reels_0, reels_1, reels_2, reach, notice, jackpot,
// relottery_symbol) in SQL: packFace() of the columns of `games`. A symbol its bits cannot keep
// is damage in an older file: nothing an earlier build wrote.
void faceOf(sqlite3_context* context, int, sqlite3_value** v) {
    std::optional<std::int64_t> outOfRange;
    const auto symbol = [&](int k) -> int {
        if (sqlite3_value_type(v[k]) == SQLITE_NULL) return -1;
        const std::int64_t s = sqlite3_value_int64(v[k]);
        if (s >= -1 && s <= kMaxPackedSymbol) return static_cast<int>(s);
        outOfRange = s;
        return -1;
    };
    const auto text = [&](int k) {
        const auto* p = sqlite3_value_text(v[k]);
        return p ? std::string_view(reinterpret_cast<const char*>(p),
                                    static_cast<std::size_t>(sqlite3_value_bytes(v[k])))
                 : std::string_view();
    };
    GameRecord g;
    g.kakuhen = sqlite3_value_int64(v[0]) != 0;
    g.left = symbol(1);
    g.right = symbol(2);
    for (int k = 0; k < 3; ++k)
        g.reels[static_cast<std::size_t>(k)] = symbol(3 + k);
    g.reach = reachFromName(text(6));
    g.notice = sqlite3_value_int64(v[7]) != 0;
    g.jackpot = jackpotFromName(text(8));
    g.relotterySymbol = symbol(9);
    if (outOfRange) {
        sqlite3_result_error(
            context, ("a game holds a symbol out of range: " + std::to_string(*outOfRange)).c_str(),
            -1);
        sqlite3_result_error_code(context, SQLITE_CORRUPT);
        return;
    }
    sqlite3_result_int64(context, packFace(g));
}

// Makes face_of() known to the connection.
void addFaceOf(Connection& db) {
    const int rc = sqlite3_create_function_v2(db.handle(), "face_of", 10,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                              nullptr, faceOf, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) db.fail(rc);
}

// The pace a game was played at, in its place in `face`. Kept apart from packFace(), which also
// packs the games of files older than the pace: theirs stays unknown.
std::int64_t paceBits(const GameRecord& g) {
    const Pace pace = g.pace.watched ? Pace::Watched : Pace::Fast;
    return std::int64_t{static_cast<int>(pace)} << kPaceShift;
}
static_assert(kPaceShift >= 44, "the pace lies above the relottery symbol's bits");

// The number of kStoredColumns.
constexpr int kStoredCount = [] {
    int n = 1;
    for (const char* p = kStoredColumns; *p; ++p)
        n += *p == ',';
    return n;
}();

// A game's values of kStoredColumns.
using StoredRow = std::array<std::int64_t, kStoredCount>;
StoredRow storedRow(std::int64_t launch, std::int64_t endedAtMs, const GameRecord& g) {
    const Board& b = g.board;
    return {launch,       endedAtMs,           g.machine,     g.game,
            g.startMs,    g.endMs - g.startMs, b.points,      b.games - g.game,
            b.drySpell,   b.kakuhenJackpots,   b.relotteries, b.normalJackpots,
            b.normalHits, b.normalMisses,      b.superHits,   b.superMisses,
            b.noticeHits, b.noticeMisses,      packFace(g) | paceBits(g)};
}

// The columns of `games`, as version 1 had them, from game_rows.
constexpr const char* kGamesView = R"(CREATE VIEW games AS SELECT
    id,
    launch,
    ended_at,
    machine,
    game,
    start_ms,
    start_ms + span_ms AS end_ms,
    face & 1 AS kakuhen,
    ((face >> 1) & 63) - 1 AS "left",
    ((face >> 7) & 63) - 1 AS "right",
    ((face >> 13) & 63) - 1 AS reels_0,
    ((face >> 19) & 63) - 1 AS reels_1,
    ((face >> 25) & 63) - 1 AS reels_2,
    CASE (face >> 31) & 7 WHEN 1 THEN 'normal_hit' WHEN 2 THEN 'normal_revival'
        WHEN 3 THEN 'super_hit' WHEN 4 THEN 'super_revival' WHEN 5 THEN 'normal_miss'
        WHEN 6 THEN 'super_miss' END AS reach,
    (face >> 34) & 1 AS notice,
    CASE (face >> 35) & 7 WHEN 1 THEN 'kakuhen' WHEN 2 THEN 'relottery' WHEN 3 THEN 'normal'
        END AS jackpot,
    nullif((face >> 38) & 63, 0) - 1 AS relottery_symbol,
    board_points,
    game + board_games_ahead AS board_games,
    board_dry_spell,
    board_kakuhen_jackpots,
    board_relotteries,
    board_normal_jackpots,
    board_normal_hits,
    board_normal_misses,
    board_super_hits,
    board_super_misses,
    board_notice_hits,
    board_notice_misses
    FROM game_rows)";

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

// The fields' columns, in the order visitGameFields() tells them.
struct Columns {
    std::vector<std::string>& out;
    std::string prefix;
    void add(std::string_view key) { out.push_back(prefix + std::string(key)); }
    template <class T> void number(std::string_view key, const T&) { add(key); }
    void boolean(std::string_view key, const bool&) { add(key); }
    template <class Kind> void name(std::string_view key, const Kind&) { add(key); }
    void optionalNumber(std::string_view key, const int&) { add(key); }
    void numbers(std::string_view key, const std::array<int, 3>& values) {
        for (std::size_t k = 0; k < values.size(); ++k)
            add(std::string(key) + "_" + std::to_string(k));
    }
    template <class Fields> void group(std::string_view key, Fields fields) {
        prefix = std::string(key) + "_";
        fields();
        prefix.clear();
    }
};

// Reads each field from its column, from column `c` on.
struct Reader {
    const Statement& row;
    int c;
    template <class T> void number(std::string_view, T& v) { v = static_cast<T>(row.integer(c++)); }
    void boolean(std::string_view, bool& v) { v = row.integer(c++) != 0; }
    template <class Kind> void name(std::string_view, Kind& v) { setFromName(v, row.text(c++)); }
    void optionalNumber(std::string_view, int& v) {
        v = row.isNull(c) ? -1 : static_cast<int>(row.integer(c));
        ++c;
    }
    void numbers(std::string_view, std::array<int, 3>& values) {
        for (int& v : values)
            v = static_cast<int>(row.integer(c++));
    }
    template <class Fields> void group(std::string_view, Fields fields) { fields(); }
};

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
        // stays as it was, a view now. Every game is copied under its own id.
        [](Connection& db) {
            db.exec(kGameRowsTable);
            db.exec(("INSERT INTO game_rows(id, " + std::string(kStoredColumns) + ") SELECT id, " +
                     kStoredValues + " FROM games ORDER BY id")
                        .c_str());
            db.exec("DROP TABLE games");
            db.exec(kGamesView);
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
    addFaceOf(db);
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

const std::vector<std::string>& gameColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> out = {"id", "launch", "ended_at"};
        Columns collect{out, {}};
        const GameRecord g;
        visitGameFields(g, collect);
        return out;
    }();
    return columns;
}

EndedWithin endedWithin(Connection& db, std::int64_t fromMs, std::int64_t toMs) {
    // The stretches of ids, in order, merged where they meet or overlap.
    std::vector<std::pair<std::int64_t, std::int64_t>> ids;
    if (fromMs < toMs) {
        Statement s(db, "SELECT first_id, last_id FROM game_quarters WHERE quarter BETWEEN ? "
                        "AND ? ORDER BY first_id");
        s.bind(1, fromMs / kQuarterMs);
        s.bind(2, (toMs - 1) / kQuarterMs);
        while (s.step()) {
            const std::int64_t first = s.integer(0), last = s.integer(1);
            if (!ids.empty() && first <= ids.back().second + 1)
                ids.back().second = std::max(ids.back().second, last);
            else
                ids.emplace_back(first, last);
        }
    }
    // A handful at most: past that, the stretches closest together are joined.
    constexpr std::size_t kMost = 8;
    while (ids.size() > kMost) {
        std::size_t closest = 0;
        for (std::size_t k = 1; k + 1 < ids.size(); ++k)
            if (ids[k + 1].first - ids[k].second < ids[closest + 1].first - ids[closest].second)
                closest = k;
        ids[closest].second = ids[closest + 1].second;
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(closest) + 1);
    }
    if (ids.empty()) ids.emplace_back(1, 0); // none: an empty stretch
    EndedWithin w;
    for (const auto& [first, last] : ids) {
        w.sql += w.sql.empty() ? "id BETWEEN ? AND ?" : " OR id BETWEEN ? AND ?";
        w.values.push_back(first);
        w.values.push_back(last);
    }
    if (ids.size() > 1) w.sql = "(" + w.sql + ")";
    w.sql += " AND ended_at >= ? AND ended_at < ?";
    w.values.push_back(fromMs);
    w.values.push_back(toMs);
    return w;
}

void EndedWithin::bind(Statement& s, int at) const {
    for (std::int64_t v : values)
        s.bind(at++, v);
}

void readAsCurrent(Connection& db) {
    if (db.pragmaInt("PRAGMA user_version") >= 3) return;
    addFaceOf(db);
    db.exec(("CREATE TEMP VIEW game_rows(id, " + std::string(kStoredColumns) + ") AS SELECT id, " +
             kStoredValues + " FROM main.games")
                .c_str());
    makeQuarters(db, "temp", "main.games");
}

std::optional<std::int64_t> firstEndedSince(Connection& db, std::int64_t fromMs) {
    Statement quarters(db, "SELECT min(first_id), max(last_id) FROM game_quarters "
                           "WHERE quarter >= ? GROUP BY quarter ORDER BY quarter");
    quarters.bind(1, fromMs / kQuarterMs - 1);
    Statement first(db, "SELECT min(ended_at) FROM game_rows WHERE id BETWEEN ? AND ? "
                        "AND ended_at >= ?");
    while (quarters.step()) {
        first.bind(1, quarters.integer(0));
        first.bind(2, quarters.integer(1));
        first.bind(3, fromMs);
        if (first.step() && !first.isNull(0)) return first.integer(0);
        first.reset();
    }
    return std::nullopt;
}

std::int64_t pointsBefore(Connection& db, std::int64_t launch, std::int64_t id) {
    // By game order, not by time: the launch's games are stored in the order they were played,
    // whatever the clock said as they ended (a clock set back or forward). Its stretches of ids
    // are looked at from the one nearest below `id` down.
    Statement quarters(db, "SELECT first_id, min(last_id, ?) AS upto FROM game_quarters "
                           "WHERE launch = ? AND first_id < ? ORDER BY upto DESC");
    quarters.bind(1, id - 1);
    quarters.bind(2, launch);
    quarters.bind(3, id);
    Statement last(db, "SELECT board_points FROM game_rows WHERE id BETWEEN ? AND ? AND "
                       "launch = ? ORDER BY id DESC LIMIT 1");
    while (quarters.step()) {
        last.bind(1, quarters.integer(0));
        last.bind(2, quarters.integer(1));
        last.bind(3, launch);
        if (last.step()) return last.integer(0);
        last.reset();
    }
    return 0;
}

namespace {

// The INSERT of `rows` rows of game_rows. SQLite gives each the next id: it finds the end of
// the table without the search an id given would take.
std::string insertRows(int rows) {
    std::string row = "(NULL";
    for (int k = 0; k < kStoredCount; ++k)
        row += ", ?";
    row += ")";
    std::string sql =
        "INSERT INTO game_rows(id, " + std::string(kStoredColumns) + ") VALUES " + row;
    for (int k = 1; k < rows; ++k)
        sql += ", " + row;
    return sql;
}

} // namespace

GameInsert::GameInsert(Connection& db)
    : db_(db), one_(db, insertRows(1).c_str()), many_(db, insertRows(kRowsAtOnce).c_str()),
      quarter_(db, R"(INSERT INTO game_quarters VALUES(?, ?, ?, ?)
                      ON CONFLICT(quarter, launch) DO UPDATE
                      SET first_id = min(first_id, excluded.first_id),
                          last_id = max(last_id, excluded.last_id))"),
      lastId_(db, "SELECT coalesce(max(id), 0) FROM game_rows") {}

std::int64_t GameInsert::insert(std::int64_t launch, std::int64_t endedAtMs, const GameRecord& g) {
    try {
        if (nextId_ == 0) {
            lastId_.step();
            nextId_ = lastId_.integer(0) + 1;
            lastId_.reset();
        }
        const StoredRow row = storedRow(launch, endedAtMs, g);
        held_.insert(held_.end(), row.begin(), row.end());
        const std::int64_t id = nextId_++;
        const auto [it, fresh] =
            quarters_.try_emplace({endedAtMs / kQuarterMs, launch}, Ids{id, id});
        it->second.first = std::min(it->second.first, id);
        it->second.last = std::max(it->second.last, id);
        if (held_.size() == kRowsAtOnce * kStoredCount) {
            write(many_, 0, kRowsAtOnce);
            held_.clear();
        }
        return id;
    } catch (...) {
        forget();
        throw;
    }
}

void GameInsert::write(Statement& s, std::size_t from, std::size_t rows) {
    constexpr std::size_t width = kStoredCount;
    for (std::size_t k = 0; k < rows * width; ++k)
        s.bind(static_cast<int>(k + 1), held_[from * width + k]);
    s.step();
    sqlite3_reset(s.handle()); // every parameter is bound anew for the next rows
    // The ids told are those the rows got: the next after the largest, one after another.
    const auto held = static_cast<std::int64_t>(held_.size() / width);
    const std::int64_t last = nextId_ - held + static_cast<std::int64_t>(from + rows) - 1;
    if (sqlite3_last_insert_rowid(db_.handle()) != last)
        throw SqliteError(SQLITE_INTERNAL,
                          "game rows got other ids than those up to " + std::to_string(last));
}

void GameInsert::finish() {
    try {
        for (std::size_t row = 0; row < held_.size() / kStoredCount; ++row)
            write(one_, row, 1);
        for (const auto& [key, ids] : quarters_) {
            quarter_.bind(1, key.first);
            quarter_.bind(2, key.second);
            quarter_.bind(3, ids.first);
            quarter_.bind(4, ids.last);
            quarter_.step();
            quarter_.reset();
        }
    } catch (...) {
        forget();
        throw;
    }
    forget();
}

void GameInsert::forget() {
    held_.clear();
    quarters_.clear();
    nextId_ = 0;
}

const std::string& gameSelect() {
    static const std::string select = [] {
        std::string out = "SELECT ";
        for (const std::string& column : gameColumns()) {
            if (out.size() > 7) out += ", ";
            out += '"' + column + '"';
        }
        return out + " FROM games";
    }();
    return select;
}

StoredGame readGame(const Statement& row) {
    StoredGame s;
    s.id = row.integer(0);
    s.launch = row.integer(1);
    s.endedAtMs = row.integer(2);
    Reader read{row, 3};
    visitGameFields(s.record, read);
    return s;
}

} // namespace marovel::history
