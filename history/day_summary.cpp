// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/day_summary.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

namespace marovel::history {
namespace {

using nlohmann::json;

// The form of the figures JSON this build writes. A row without "v" is of form 1.
constexpr int kSummaryForm = 1;

// Every field of a day summary under its key, declared once: writing and reading both go
// through it. `since` is the form a field came with: a row of an older form lacks it, and reads
// with the field's default; a row lacking a field of its own form is damaged.
template <class Summary, class Visitor> void visitSummaryFields(Summary& d, Visitor& v) {
    auto& f = d.figures;
    v.number("games", f.games);
    v.number("jackpots", f.jackpots);
    v.number("kakuhen_jackpots", f.kakuhenJackpots);
    v.number("normal_jackpots", f.normalJackpots);
    v.number("relottery_jackpots", f.relotteryJackpots);
    v.number("dry_spell", f.drySpell);
    v.number("longest_dry_spell", f.longestDrySpell);
    v.number("longest_chain", f.longestChain);
    v.number("points", f.points);
    v.number("highest_points", f.highestPoints);
    v.number("lowest_points", f.lowestPoints);
    v.number("games_outside", f.gamesOutside);
    v.number("jackpots_outside", f.jackpotsOutside);
    v.number("games_in_kakuhen", f.gamesInKakuhen);
    v.number("jackpots_in_kakuhen", f.jackpotsInKakuhen);
    v.jackpots("jackpot_list", f.jackpotList);
    v.slump("slump", d.slump);
    v.number("bucket_width", d.bucketWidth);
    v.jackpots("marks", d.marks);
}

struct JsonWriter {
    json out = json::object();
    template <class T> void number(const char* key, const T& n, int = 1) { out[key] = n; }
    void jackpots(const char* key, const std::vector<DayJackpot>& list, int = 1) {
        json a = json::array();
        for (const DayJackpot& j : list)
            a.push_back({j.endedAtMs, j.gamesSince, std::string(jackpotName(j.kind)), j.chainPlace,
                         j.dayGame});
        out[key] = std::move(a);
    }
    void slump(const char* key, const std::vector<SlumpBucket>& buckets, int = 1) {
        json a = json::array();
        for (const SlumpBucket& b : buckets)
            a.push_back({b.lastGame, b.low, b.high, b.last});
        out[key] = std::move(a);
    }
};

// Reads each field under its key. Any fault of the row (a key missing that its form has, a value
// of another type, a jackpot kind no build writes) throws std::runtime_error naming it.
struct JsonReader {
    const json& in;
    int form;
    const json* find(const char* key, int since) const {
        const auto it = in.find(key);
        if (it != in.end()) return &*it;
        if (since > form) return nullptr; // a field newer than the row: its default
        throw std::runtime_error(std::string("no \"") + key + "\"");
    }
    template <class T> static T integer(const json& v, const char* key) {
        if (!v.is_number_integer())
            throw std::runtime_error(std::string("\"") + key + "\" is not a whole number");
        return v.get<T>();
    }
    template <class T> void number(const char* key, T& n, int since = 1) {
        if (const json* v = find(key, since)) n = integer<T>(*v, key);
    }
    static const json& row(const json& a, std::size_t size, const char* key) {
        if (!a.is_array() || a.size() != size)
            throw std::runtime_error(std::string("an entry of \"") + key + "\" is malformed");
        return a;
    }
    void jackpots(const char* key, std::vector<DayJackpot>& list, int since = 1) {
        const json* v = find(key, since);
        if (!v) return;
        if (!v->is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not a list");
        for (const json& e : *v) {
            row(e, 5, key);
            if (!e[2].is_string())
                throw std::runtime_error(std::string("a kind in \"") + key + "\" is not a name");
            const JackpotKind kind = jackpotFromName(e[2].get<std::string>());
            if (kind == JackpotKind::None)
                throw std::runtime_error(std::string("a kind in \"") + key + "\" is unknown");
            list.push_back({integer<std::int64_t>(e[0], key), integer<std::int64_t>(e[1], key),
                            kind, integer<int>(e[3], key), integer<std::int64_t>(e[4], key)});
        }
    }
    void slump(const char* key, std::vector<SlumpBucket>& buckets, int since = 1) {
        const json* v = find(key, since);
        if (!v) return;
        if (!v->is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not a list");
        for (const json& b : *v) {
            row(b, 4, key);
            buckets.push_back({integer<std::int64_t>(b[0], key), integer<std::int64_t>(b[1], key),
                               integer<std::int64_t>(b[2], key), integer<std::int64_t>(b[3], key)});
        }
    }
};

json toJson(const DaySummary& d) {
    JsonWriter w;
    w.out["v"] = kSummaryForm;
    visitSummaryFields(d, w);
    // The mode of the day's first game, for its band of chance: written only when it was kakuhen
    // mode, so that other summaries stay as they were.
    if (d.figures.startsInKakuhen) w.out["starts_in_kakuhen"] = true;
    // The watched games' own figures, beside those of all the day's games.
    if (d.watched) w.out["watched"] = toJson(*d.watched);
    return w.out;
}

DaySummary fromJson(const json& j) {
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    int form = 1;
    if (const auto v = j.find("v"); v != j.end()) {
        if (!v->is_number_integer()) throw std::runtime_error("\"v\" is not a whole number");
        form = v->get<int>();
    }
    // A row a later build wrote holds fields this one does not know, and may lack ones it
    // dropped: what this build knows of it is read, the rest is not looked at.
    JsonReader r{j, std::min(form, kSummaryForm)};
    DaySummary d;
    visitSummaryFields(d, r);
    if (const auto k = j.find("starts_in_kakuhen"); k != j.end()) {
        if (!k->is_boolean())
            throw std::runtime_error("\"starts_in_kakuhen\" is not true or false");
        d.figures.startsInKakuhen = k->get<bool>();
    }
    if (const auto w = j.find("watched"); w != j.end())
        d.watched = std::make_shared<const DaySummary>(fromJson(*w));
    d.figures.folded = true;
    return d;
}

} // namespace

DaySummary readSummary(std::string_view text) {
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error("not a JSON object");
    return fromJson(j);
}

std::string summaryText(const DaySummary& d) {
    return toJson(d).dump();
}

namespace {

// The table comes with the second migration step, so a file from before it has none, and preparing
// a SELECT on it would fail.
bool hasSummaries(Connection& db) {
    Statement s(db, "SELECT count(*) FROM sqlite_master WHERE name = 'day_summaries'");
    return s.step() && s.integer(0) > 0;
}

} // namespace

std::optional<std::int64_t> parseBudget(std::string_view text) {
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc{} || n <= 0) return std::nullopt;
    const std::string_view unit = text.substr(static_cast<std::size_t>(end - text.data()));
    int shift = 0;
    // As a person writes them, in either case (the binary units: 1G is 2^30 bytes).
    if (unit == "k" || unit == "K")
        shift = 10;
    else if (unit == "m" || unit == "M")
        shift = 20;
    else if (unit == "g" || unit == "G")
        shift = 30;
    else if (unit == "t" || unit == "T")
        shift = 40;
    else if (!unit.empty())
        return std::nullopt;
    if (n > (std::int64_t{1} << (62 - shift))) return std::nullopt;
    n <<= shift;
    if (n < (std::int64_t{1} << 20)) return std::nullopt;
    return n;
}

std::optional<std::int64_t> keptBudget(Connection& db) {
    Statement has(db, "SELECT count(*) FROM sqlite_master WHERE name = 'meta'");
    if (!has.step() || has.integer(0) == 0) return std::nullopt;
    Statement s(db,
                "SELECT value FROM meta WHERE key = 'budget_bytes' AND typeof(value) = 'integer'");
    if (!s.step() || s.integer(0) < (std::int64_t{1} << 20)) return std::nullopt;
    return s.integer(0);
}

void keepBudget(Connection& db, std::int64_t bytes) {
    if (keptBudget(db) == bytes) return; // nothing written, the file as it was
    Statement s(db, "INSERT OR REPLACE INTO meta(key, value) VALUES('budget_bytes', ?)");
    s.bind(1, bytes);
    s.step();
}

std::optional<DaySummary> foldedDay(Connection& db, const LocalDate& date,
                                    std::string_view machine) {
    if (!hasSummaries(db)) return std::nullopt;
    Statement s(db, ("SELECT figures FROM day_summaries WHERE day = ? AND " +
                     foldMachineSql(db, "day_summaries", machine))
                        .c_str());
    s.bind(1, formatDate(date));
    if (!s.step()) return std::nullopt;
    // A damaged row is a damaged file: said as such to whoever reads it, never thrown past it
    // as a JSON library's exception.
    try {
        return readSummary(s.text(0));
    } catch (const std::exception& e) {
        throw HistoryError(Problem::Damaged, "the summary of " + formatDate(date) +
                                                 " in the history is damaged: " + e.what());
    }
}

std::vector<LocalDate> foldedDays(Connection& db) {
    std::vector<LocalDate> out;
    if (!hasSummaries(db)) return out;
    Statement s(db, "SELECT day FROM day_summaries GROUP BY day ORDER BY min(from_ms)");
    while (s.step())
        if (const auto d = parseDate(s.text(0))) out.push_back(*d);
    return out;
}

std::vector<std::pair<std::string, LocalDate>> foldedMachineDays(Connection& db) {
    std::vector<std::pair<std::string, LocalDate>> out;
    if (!hasSummaries(db)) return out;
    const bool byMachine = foldMachineSql(db, "day_summaries", "") != "1";
    Statement s(db, byMachine ? "SELECT day, machine_hash FROM day_summaries ORDER BY from_ms"
                              : "SELECT day, '' FROM day_summaries ORDER BY from_ms");
    while (s.step())
        if (const auto d = parseDate(s.text(0))) out.emplace_back(s.text(1), *d);
    return out;
}

void keyFoldsByMachine(Connection& db) {
    db.exec(R"(CREATE TABLE day_summaries_by_machine(
        day TEXT NOT NULL,
        machine_hash TEXT NOT NULL DEFAULT '',
        from_ms INTEGER NOT NULL,
        to_ms INTEGER NOT NULL,
        figures TEXT NOT NULL,
        PRIMARY KEY(day, machine_hash)))");
    db.exec("INSERT INTO day_summaries_by_machine(day, from_ms, to_ms, figures) "
            "SELECT day, from_ms, to_ms, figures FROM day_summaries");
    db.exec("DROP TABLE day_summaries");
    db.exec("ALTER TABLE day_summaries_by_machine RENAME TO day_summaries");
    // A fold keeps each launch's last game of the day, so the launches that played the day are
    // still known: a day only one machine played is that machine's. A day two machines played
    // was folded into one summary, which no machine's figures are; it stays the built-in one's.
    const std::string played =
        "FROM game_quarters q JOIN launches l ON l.id = q.launch WHERE q.quarter >= "
        "day_summaries.from_ms / " +
        std::to_string(kQuarterMs) + " AND q.quarter <= (day_summaries.to_ms - 1) / " +
        std::to_string(kQuarterMs);
    db.exec(("UPDATE day_summaries SET machine_hash = (SELECT min(coalesce(l.machine_hash, '')) " +
             played + ") WHERE (SELECT count(DISTINCT coalesce(l.machine_hash, '')) " + played +
             ") = 1")
                .c_str());
    db.exec(R"(CREATE TABLE day_parts_by_machine(
        day TEXT NOT NULL,
        machine_hash TEXT NOT NULL DEFAULT '',
        from_ms INTEGER NOT NULL,
        to_ms INTEGER NOT NULL,
        last_id INTEGER NOT NULL,
        tally TEXT NOT NULL,
        PRIMARY KEY(day, machine_hash)))");
    db.exec("INSERT INTO day_parts_by_machine(day, from_ms, to_ms, last_id, tally) "
            "SELECT day, from_ms, to_ms, last_id, tally FROM day_parts");
    db.exec("DROP TABLE day_parts");
    db.exec("ALTER TABLE day_parts_by_machine RENAME TO day_parts");
}

namespace {

// Each game that ended within [fromMs, toMs) whose next game of its launch did too, deleted:
// kept are a launch's last game there and the last before a clock moved its games elsewhere, so
// every later game still counts its points from the one played before it.
void dropFollowed(Connection& db, std::int64_t fromMs, std::int64_t toMs) {
    const EndedWithin within = endedWithin(db, fromMs, toMs);
    Statement drop(db, ("DELETE FROM game_rows WHERE " + within.sql +
                        " AND (launch, game + 1) IN (SELECT launch, game FROM game_rows "
                        "WHERE " +
                        within.sql + ")")
                           .c_str());
    within.bind(drop, 1);
    within.bind(drop, 1 + within.parameters());
    drop.step();
}

// Those of a slice of ids [firstId, lastId] alone, their next games looked for up to `nextUpTo`
// (a launch's next game is stored soon after it): one whose next game lies further on stays,
// passed over by the day's figures as every folded game is, until the day is folded whole.
void dropFollowedIn(Connection& db, std::int64_t fromMs, std::int64_t toMs, std::int64_t firstId,
                    std::int64_t lastId, std::int64_t nextUpTo) {
    Statement drop(db,
                   "DELETE FROM game_rows WHERE id BETWEEN ?1 AND ?2 AND ended_at >= ?4 AND "
                   "ended_at < ?5 AND (launch, game + 1) IN (SELECT launch, game FROM "
                   "game_rows WHERE id BETWEEN ?1 AND ?3 AND ended_at >= ?4 AND ended_at < ?5)");
    drop.bind(1, firstId);
    drop.bind(2, lastId);
    drop.bind(3, nextUpTo);
    drop.bind(4, fromMs);
    drop.bind(5, toMs);
    drop.step();
}

// The machines whose launches stored games that ended around the day (game_quarters: a
// quarter either side, a game's quarter being that of the end the writer saw), and those with a
// part of it folded already: every machine that may have played on it.
std::vector<std::string> machinesAround(Connection& db, const DayRange& range) {
    Statement s(db, ("SELECT DISTINCT " + launchMachineSql(db, "l") +
                     " FROM game_quarters q JOIN launches l ON l.id = q.launch "
                     "WHERE q.quarter >= ? AND q.quarter <= ? "
                     "UNION SELECT machine_hash FROM day_parts WHERE from_ms = ?")
                        .c_str());
    s.bind(1, range.fromMs / kQuarterMs - 1);
    s.bind(2, range.toMs / kQuarterMs + 1);
    s.bind(3, range.fromMs);
    std::vector<std::string> out;
    while (s.step())
        out.push_back(s.text(0));
    return out;
}

} // namespace

std::optional<LocalDate> foldOldestDay(HistoryStore& store, const LocalDate& today) {
    Connection& db = store.connection();
    Transaction t(db);
    // The oldest game of a day not folded yet: past the folded days, which are the oldest.
    const auto oldest = firstEndedSince(
        db, db.pragmaInt("SELECT coalesce(max(to_ms), -9223372036854775807) FROM day_summaries"));
    if (!oldest) return std::nullopt;
    const LocalDate date = localDateOf(*oldest);
    const DayRange range = dayRange(date);
    if (range.toMs > dayRange(today).fromMs) return std::nullopt;

    // The counter's own tally of each machine's games of the day, kept as it would show it.
    const auto summaryOf = [](const GameSetTally& set) {
        DaySummary d;
        d.figures = set.figures();
        d.figures.jackpotList.assign(set.jackpots().begin(), set.jackpots().end());
        d.slump = set.slump();
        d.bucketWidth = set.bucketWidth();
        d.marks = set.marks();
        return d;
    };
    // An empty text binds NULL: the built-in machine's "" is made in the statement.
    Statement keep(db, "INSERT INTO day_summaries(day, machine_hash, from_ms, to_ms, figures) "
                       "VALUES(?, coalesce(?, ''), ?, ?, ?)");
    std::vector<std::string> machines = machinesAround(db, range);
    if (machines.empty()) machines.emplace_back();
    bool kept = false;
    for (const std::string& machine : machines) {
        const DayTally tally = tallyDay(db, range, nullptr, machine);
        // A machine of a neighbouring day's games has none of this one: no summary. The day's
        // own oldest game is some machine's, so one is always kept and the fold moves on.
        if (tally.figures().games == 0 && (kept || &machine != &machines.back())) continue;
        DaySummary summary = summaryOf(tally.of(GameSet::All));
        summary.watched = std::make_shared<const DaySummary>(summaryOf(tally.of(GameSet::Watched)));
        keep.bind(1, formatDate(date));
        keep.bind(2, std::string_view(machine));
        keep.bind(3, range.fromMs);
        keep.bind(4, range.toMs);
        keep.bind(5, summaryText(summary));
        keep.step();
        keep.reset();
        kept = true;
    }
    // What was folded of it while it was today is in the summary now.
    if (db.pragmaInt("SELECT count(*) FROM sqlite_master WHERE name = 'day_parts'") > 0) {
        Statement part(db, "DELETE FROM day_parts WHERE from_ms = ?");
        part.bind(1, range.fromMs);
        part.step();
    }
    // Kept: each game of the day whose next game was not played on it (a launch's last game of
    // the day, and the last before a clock moved the launch's games onto another day), so that
    // every other day still counts each game's points from the one played before it.
    dropFollowed(db, range.fromMs, range.toMs);
    t.commit();
    return date;
}

std::optional<std::int64_t> foldTodaysOldest(HistoryStore& store, std::int64_t nowMs,
                                             const std::function<void()>& between,
                                             std::int64_t slice) {
    Connection& db = store.connection();
    std::optional<Transaction> t(std::in_place, db);
    const DayRange today = dayRange(localDateOf(nowMs));
    // The quarter hour now running is never folded: its games are still coming.
    const std::int64_t running = nowMs / kQuarterMs * kQuarterMs;
    // Each machine's part of today ends where the others' do: they are folded together.
    Statement folded(db, "SELECT max(to_ms) FROM day_parts WHERE from_ms = ?");
    folded.bind(1, today.fromMs);
    const bool hasPart = folded.step() && !folded.isNull(0);
    const auto oldest = firstEndedSince(db, hasPart ? folded.integer(0) : today.fromMs);
    if (!oldest || *oldest >= std::min(running, today.toMs)) return std::nullopt;
    const std::int64_t cut = std::min(today.toMs, (*oldest / kQuarterMs + 1) * kQuarterMs);
    // An empty text binds NULL: the built-in machine's "" is made in the statement.
    Statement keep(db, "INSERT OR REPLACE INTO day_parts(day, machine_hash, from_ms, to_ms, "
                       "last_id, tally) VALUES(?, coalesce(?, ''), ?, ?, ?, ?)");
    std::int64_t lastId = 0;
    for (const std::string& machine : machinesAround(db, today)) {
        const DayTally tally = tallyUntil(db, today, cut, machine);
        if (tally.figures().games == 0) continue; // another day's machine
        keep.bind(1, formatDate(localDateOf(nowMs)));
        keep.bind(2, std::string_view(machine));
        keep.bind(3, today.fromMs);
        keep.bind(4, cut);
        keep.bind(5, tally.lastId);
        keep.bind(6, tally.stateText());
        keep.step();
        keep.reset();
        lastId = std::max(lastId, tally.lastId);
    }
    t->commit();
    t.reset();
    // The games now in the part are read no more (the tally passes over them), so they go in
    // slices, each its own transaction: a quarter hour at Max holds millions of games, and one
    // transaction deleting them all would grow the WAL by nearly the whole file. A slice left
    // undone (the program killed) goes with the next fold.
    const std::int64_t first = endedWithin(db, today.fromMs, cut).values.front();
    for (std::int64_t from = first; from <= lastId; from += slice) {
        Transaction one(db);
        dropFollowedIn(db, today.fromMs, cut, from, std::min(lastId, from + slice - 1),
                       std::min(lastId, from + 2 * slice - 1));
        one.commit();
        if (between) between();
    }
    return cut;
}

std::string damagedFolds(Connection& db) {
    const auto has = [&](const char* table) {
        Statement s(db, "SELECT count(*) FROM sqlite_master WHERE name = ?");
        s.bind(1, std::string_view(table));
        return s.step() && s.integer(0) > 0;
    };
    if (has("day_summaries")) {
        Statement s(db, "SELECT day, figures FROM day_summaries");
        while (s.step()) {
            try {
                (void)readSummary(s.text(1));
            } catch (const std::exception& e) {
                return "the summary of " + s.text(0) + " is damaged: " + e.what();
            }
        }
    }
    if (has("day_parts")) {
        Statement s(db, "SELECT day, tally FROM day_parts");
        while (s.step()) {
            try {
                (void)DayTally::fromState({}, s.text(1));
            } catch (const std::exception& e) {
                return "the part of " + s.text(0) + " folded so far is damaged: " + e.what();
            }
        }
    }
    return {};
}

std::vector<std::pair<LocalDate, std::int64_t>> partlyFoldedDays(Connection& db) {
    std::vector<std::pair<LocalDate, std::int64_t>> out;
    if (db.pragmaInt("SELECT count(*) FROM sqlite_master WHERE name = 'day_parts'") == 0)
        return out;
    Statement s(db, "SELECT from_ms, max(to_ms) FROM day_parts GROUP BY from_ms ORDER BY from_ms");
    while (s.step())
        out.emplace_back(localDateOf(s.integer(0)), s.integer(1));
    return out;
}

std::int64_t foldedGames(Connection& db) {
    // Every machine's summaries and parts.
    std::int64_t n = 0;
    if (hasSummaries(db)) {
        Statement s(db, "SELECT day, figures FROM day_summaries");
        while (s.step()) {
            try {
                n += readSummary(s.text(1)).figures.games;
            } catch (const std::exception& e) {
                throw HistoryError(Problem::Damaged, "the summary of " + s.text(0) +
                                                         " in the history is damaged: " + e.what());
            }
        }
    }
    if (db.pragmaInt("SELECT count(*) FROM sqlite_master WHERE name = 'day_parts'") > 0) {
        Statement s(db, "SELECT day, tally FROM day_parts");
        while (s.step()) {
            try {
                n += DayTally::fromState({}, s.text(1)).figures().games;
            } catch (const std::exception& e) {
                throw HistoryError(Problem::Damaged, "the day folded so far in the history is "
                                                     "damaged: " +
                                                         std::string(e.what()));
            }
        }
    }
    return n;
}

} // namespace marovel::history
