// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/counter_tally.h"

#include "history/store.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace marovel::history {
namespace {

// Straight from the stored rows, the small fields from `face` (takeFace).
constexpr const char* kCounterColumns =
    "SELECT id, launch, ended_at, game, face, board_points FROM game_rows WHERE ";

// Reads the columns by their position in kCounterColumns, so the SELECT list and these indexes
// must change together.
CounterGame counterGameOf(const Statement& row) {
    CounterGame g;
    g.id = row.integer(0);
    g.launch = row.integer(1);
    g.endedAtMs = row.integer(2);
    g.game = row.integer(3);
    takeFace(row.integer(4), g);
    g.boardPoints = row.integer(5);
    return g;
}

// Asks pointsBefore only when the tally does not hold the launch's previous game; when it does,
// DayTally::add ignores the 0 passed here. Rows come in end order, which need not be id order, so
// lastId is raised by max and not simply set.
void addRow(Connection& db, DayTally& t, const CounterGame& g) {
    t.add(g, t.follows(g) ? 0 : pointsBefore(db, g.launch, g.id));
    t.lastId = std::max(t.lastId, g.id);
}

// max(id) over an empty table still gives one row, holding NULL, which is why a successful step
// alone is not enough; an empty history gives 0.
std::int64_t maxId(Connection& db) {
    Statement last(db, "SELECT max(id) FROM game_rows");
    return last.step() && !last.isNull(0) ? last.integer(0) : 0;
}

bool hasColumn(Connection& db, std::string_view table, std::string_view column) {
    Statement s(db, "SELECT count(*) FROM pragma_table_info(?) WHERE name = ?");
    s.bind(1, table);
    s.bind(2, column);
    return s.step() && s.integer(0) > 0;
}

} // namespace

// Quotes inside the text are doubled, so it's becomes 'it''s'; the surrounding quotes are part of
// the result and callers add none.
std::string sqlLiteral(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// Both branches give an SQL text that is not NULL: a plain '' where the column is absent, and
// coalesce where a launch keeps NULL. Comparing it with the built-in machine's empty name then
// works as for a named one.
std::string launchMachineSql(Connection& db, std::string_view alias) {
    if (!hasColumn(db, "launches", "machine_hash")) return "''";
    return "coalesce(" + std::string(alias) + ".machine_hash, '')";
}

// Looks for a single launch that played something else and returns no filter when there is none.
// The NOT is reliable because launchMachineSql yields no NULL. The filter begins with AND and
// holds its value as a literal, so it must follow an existing condition and shifts no bound
// parameters.
std::string machineGamesSql(Connection& db, std::string_view machine) {
    const std::string played = launchMachineSql(db, "l") + " = " + sqlLiteral(machine);
    Statement other(db, ("SELECT 1 FROM launches l WHERE NOT (" + played + ") LIMIT 1").c_str());
    if (!other.step()) return {};
    return " AND launch IN (SELECT l.id FROM launches l WHERE " + played + ")";
}

// Without the column the condition is a constant: 1 lets every row through for the built-in
// machine, 0 lets none through for a named one.
std::string foldMachineSql(Connection& db, std::string_view table, std::string_view machine) {
    if (hasColumn(db, table, "machine_hash")) return "machine_hash = " + sqlLiteral(machine);
    return machine.empty() ? "1" : "0";
}

// Bit 0 is the kakuhen flag, bits 35 to 37 hold the jackpot kind and the two bits from kPaceShift
// the pace. A face of (1 << 35) + 1 gives kakuhen true and jackpot value 1. A jackpot value above
// that of Normal is taken as None.
void takeFace(std::int64_t face, CounterGame& g) {
    g.kakuhen = (face & 1) != 0;
    const auto jackpot = static_cast<int>((face >> 35) & 7);
    g.jackpot = jackpot <= static_cast<int>(JackpotKind::Normal) ? static_cast<JackpotKind>(jackpot)
                                                                 : JackpotKind::None;
    g.watched = ((face >> kPaceShift) & 3) == static_cast<int>(Pace::Watched);
}

void DayTally::add(const CounterGame& g, std::int64_t before) {
    lastEndedAt_ = std::max(lastEndedAt_, g.endedAtMs);
    // Each game counts its own points: its board's after it less its launch's after the game
    // played before it, so a day holds exactly its games' points in whatever order the clock put
    // them.
    auto [it, fresh] = lastPoints_.try_emplace(g.launch, Last{g.game - 1, before});
    // A known launch whose last game added is not the previous one has a gap or came out of order,
    // so its remembered points do not fit and `before` replaces them. If game 10 left 250 points
    // and game 11 leaves 240, game 11 counts -10; if game 13 came next instead, it would be
    // measured from `before`.
    if (!fresh && it->second.game != g.game - 1) it->second.points = before;
    const std::int64_t points = g.boardPoints - it->second.points;
    // Must come after the subtraction: it overwrites the points the next game of this launch is
    // measured from.
    it->second = {g.game, g.boardPoints};
    all_.add(g, points);
    if (g.watched) watched_.add(g, points);
}

void GameSetTally::add(const CounterGame& g, std::int64_t points) {
    if (f_.games == 0) f_.startsInKakuhen = g.kakuhen;
    ++f_.games;
    // The game counts itself in the spell before its jackpot is looked at, so jackpots at the
    // set's games 5 and 8 record 5 and 3 games.
    ++f_.drySpell;
    (g.kakuhen ? f_.gamesInKakuhen : f_.gamesOutside) += 1;
    f_.points += points;
    f_.highestPoints = std::max(f_.highestPoints, f_.points);
    f_.lowestPoints = std::min(f_.lowestPoints, f_.points);
    // The spell running now counts as the longest while it is.
    f_.longestDrySpell = std::max(f_.longestDrySpell, f_.drySpell);

    // The slump, thinned: buckets of `width_` games; when there are too many, pairs merge.
    if (slump_.empty() || slump_.back().lastGame % width_ == 0) {
        // The last bucket is full once its lastGame is a multiple of the width: with width 4, a
        // bucket ending at game 8 is closed and game 9 opens a new one. A mark slot is added with
        // it, since the two vectors are matched by index.
        slump_.push_back({f_.games, f_.points, f_.points, f_.points});
        marks_.emplace_back();
    }
    SlumpBucket& b = slump_.back();
    b.lastGame = f_.games;
    b.low = std::min(b.low, f_.points);
    b.high = std::max(b.high, f_.points);
    b.last = f_.points;
    // With width 1 the 1025th game makes 1025 buckets; they merge into 512 pairs and one left
    // over, and the width becomes 2. The leftover ends at game 1025, which is not a multiple of 2,
    // so game 1026 still goes into it.
    if (slump_.size() > 2 * kSlumpBuckets) {
        std::vector<SlumpBucket> merged;
        std::vector<std::optional<DayJackpot>> mergedMarks;
        merged.reserve(kSlumpBuckets + 1);
        for (std::size_t i = 0; i < slump_.size(); i += 2) {
            SlumpBucket m = slump_[i];
            std::optional<DayJackpot> mark = marks_[i];
            if (i + 1 < slump_.size()) {
                const SlumpBucket& n = slump_[i + 1];
                // The later bucket gives the end and the last points, while the extremes come from
                // both, so no peak or trough is lost by merging.
                m = {n.lastGame, std::min(m.low, n.low), std::max(m.high, n.high), n.last};
                const auto& other = marks_[i + 1];
                // Of two marks the earlier stays, unless only the later one is a kakuhen jackpot.
                if (!mark || (other && other->kind == JackpotKind::Kakuhen &&
                              mark->kind != JackpotKind::Kakuhen))
                    mark = other;
            }
            merged.push_back(m);
            mergedMarks.push_back(mark);
        }
        slump_ = std::move(merged);
        marks_ = std::move(mergedMarks);
        width_ *= 2;
    }

    // Leaves only after the slump is brought up to date, as games without a jackpot move the graph
    // too.
    if (g.jackpot == JackpotKind::None) return;
    ++f_.jackpots;
    switch (g.jackpot) {
    case JackpotKind::Kakuhen: ++f_.kakuhenJackpots; break;
    case JackpotKind::Normal: ++f_.normalJackpots; break;
    case JackpotKind::Relottery: ++f_.relotteryJackpots; break;
    case JackpotKind::None: break;
    }
    (g.kakuhen ? f_.jackpotsInKakuhen : f_.jackpotsOutside) += 1;
    // A jackpot extends the chain when its game began in kakuhen and the set already has a
    // jackpot; otherwise it starts a chain at 1. Jackpots outside, in, in and outside kakuhen take
    // places 1, 2, 3 and 1.
    chain_ = g.kakuhen && chain_ > 0 ? chain_ + 1 : 1;
    f_.longestChain = std::max(f_.longestChain, chain_);
    f_.longestDrySpell = std::max(f_.longestDrySpell, f_.drySpell);
    // Built before drySpell is cleared below, because the entry keeps the length of the spell this
    // jackpot ended.
    const DayJackpot j{g.endedAtMs, f_.drySpell, g.jackpot, chain_, f_.games};
    jackpots_.push_back(j);
    // Drops the oldest entry only from the list; f_.jackpots keeps counting, and jackpotsDropped()
    // is the difference.
    if (jackpots_.size() > kKeptJackpots) jackpots_.pop_front();
    auto& mark = marks_.back();
    // The last slot belongs to the bucket holding this game, also right after a merge. The
    // preference is the one the merge uses.
    if (!mark || (j.kind == JackpotKind::Kakuhen && mark->kind != JackpotKind::Kakuhen)) mark = j;
    f_.drySpell = 0;
}

// Empty slots are skipped, so positions in the result do not match those in slump(); dayGame tells
// where each mark lies.
std::vector<DayJackpot> GameSetTally::marks() const {
    std::vector<DayJackpot> out;
    for (const auto& m : marks_)
        if (m) out.push_back(*m);
    return out;
}

namespace {

using nlohmann::json;

// A whole number of a kept tally, or a std::runtime_error naming the tally as damaged.
std::int64_t whole(const json& v) {
    // Fractions, strings, booleans and null are all refused, before get could convert or throw the
    // library's own exception.
    if (!v.is_number_integer())
        throw std::runtime_error("a figure of the tally is not a whole number");
    return v.get<std::int64_t>();
}

// A size of 0 means any length is accepted. The value is returned by reference, so the check can
// wrap an element where it is used.
const json& list(const json& v, std::size_t size) {
    if (!v.is_array() || (size > 0 && v.size() != size))
        throw std::runtime_error("an entry of the tally is malformed");
    return v;
}

// The order of the five entries is the one jackpotOf reads back by index, with the kind stored by
// name and not as a number.
json jackpotJson(const DayJackpot& j) {
    return {j.endedAtMs, j.gamesSince, std::string(jackpotName(j.kind)), j.chainPlace, j.dayGame};
}

DayJackpot jackpotOf(const json& e) {
    list(e, 5);
    if (!e[2].is_string()) throw std::runtime_error("a jackpot of the tally has no kind");
    const JackpotKind kind = jackpotFromName(e[2].get<std::string>());
    // Only real jackpots are put into the list and the marks, so an entry whose name reads as None
    // is treated as damage.
    if (kind == JackpotKind::None) throw std::runtime_error("a jackpot of the tally is of no kind");
    return {whole(e[0]), whole(e[1]), kind, static_cast<int>(whole(e[3])), whole(e[4])};
}

// The day's games not folded yet that ended before `untilMs`, in end order, after the folded
// part. A game's order is checked against those read here, not the part's: one the clock put
// before the part's end (a clock set back) still counts, after the part.
DayTally readDay(Connection& db, const DayRange& range, std::int64_t untilMs,
                 const std::optional<DayPart>& part, const std::atomic<bool>* stop,
                 std::string_view machine) {
    const EndedWithin within = endedWithin(db, range.fromMs, untilMs);
    const std::string machineGames = machineGamesSql(db, machine);
    // A game is in the part only if it ended before toMs and its id is at most lastId. With toMs
    // 1000 and lastId 50, game 60 that ended at 900 is still read here.
    const std::string notFolded = part ? " AND (ended_at >= ? OR id > ?)" : "";
    // The games are stored in the order they end, but for a few (another window's, a spill
    // file's): read in the order they are stored, spared a sort, and only when one comes out
    // of order read again sorted by end time.
    for (const char* order : {" ORDER BY id", " ORDER BY ended_at, id"}) {
        // Each pass starts again from the part or from an empty tally; rows added by an abandoned
        // first pass would otherwise be counted twice.
        DayTally t = part ? part->tally : DayTally(range, std::string(machine));
        Statement s(
            db,
            (std::string(kCounterColumns) + within.sql + machineGames + notFolded + order).c_str());
        within.bind(s, 1);
        if (part) {
            // These two placeholders stand after those of endedWithin in the SQL, so their numbers
            // start after its parameters.
            s.bind(1 + within.parameters(), part->toMs);
            s.bind(2 + within.parameters(), part->lastId);
        }
        bool inOrder = true;
        std::int64_t lastRead = INT64_MIN;
        for (std::int64_t n = 0; inOrder && s.step(); ++n) {
            // The flag is looked at on the first row and then every 4096 rows; what was tallied so
            // far is returned.
            if (stop && (n & 4095) == 0 && stop->load(std::memory_order_relaxed)) return t;
            const CounterGame g = counterGameOf(s);
            // Equal end times count as in order. The first row that ended earlier is not added and
            // ends the pass.
            inOrder = g.endedAtMs >= lastRead;
            lastRead = std::max(lastRead, g.endedAtMs);
            if (inOrder) addRow(db, t, g);
        }
        if (inOrder) return t;
    }
    return DayTally(range, std::string(machine)); // not reached: the second read is in order
}

} // namespace

std::string GameSetTally::stateText() const {
    json j;
    const DayFigures& f = f_;
    // The figures have no keys, so fromState finds them by position: 0 to 6, the longest chain at
    // 7, 8 to 14, and the kakuhen start at 15. Both sides must change together, or stored parts
    // are misread.
    j["f"] = {f.games,
              f.jackpots,
              f.kakuhenJackpots,
              f.normalJackpots,
              f.relotteryJackpots,
              f.drySpell,
              f.longestDrySpell,
              f.longestChain,
              f.points,
              f.highestPoints,
              f.lowestPoints,
              f.gamesOutside,
              f.jackpotsOutside,
              f.gamesInKakuhen,
              f.jackpotsInKakuhen,
              f.startsInKakuhen ? 1 : 0};
    json slump = json::array(), marks = json::array(), jackpots = json::array();
    for (const SlumpBucket& b : slump_)
        slump.push_back({b.lastGame, b.low, b.high, b.last});
    // A bucket without a jackpot is written as null, which keeps the marks lined up with the
    // buckets.
    for (const auto& m : marks_)
        marks.push_back(m ? jackpotJson(*m) : json());
    for (const DayJackpot& jp : jackpots_)
        jackpots.push_back(jackpotJson(jp));
    j["slump"] = std::move(slump);
    j["marks"] = std::move(marks);
    j["jackpots"] = std::move(jackpots);
    j["width"] = width_;
    j["chain"] = chain_;
    return j.dump();
}

GameSetTally GameSetTally::fromState(std::string_view text) {
    // With exceptions off, text that does not parse gives a discarded value, which is not an
    // object and so fails the next check.
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) throw std::runtime_error("the tally is not a JSON object");
    const auto at = [&](const char* key) -> const json& {
        const auto it = j.find(key);
        if (it == j.end())
            throw std::runtime_error(std::string("the tally has no \"") + key + "\"");
        return *it;
    };
    GameSetTally t;
    const json& f = list(at("f"), 16);
    DayFigures& d = t.f_;
    std::int64_t* const counts[] = {&d.games,          &d.jackpots,          &d.kakuhenJackpots,
                                    &d.normalJackpots, &d.relotteryJackpots, &d.drySpell,
                                    &d.longestDrySpell};
    for (std::size_t k = 0; k < std::size(counts); ++k)
        *counts[k] = whole(f[k]);
    d.longestChain = static_cast<int>(whole(f[7]));
    std::int64_t* const rest[] = {&d.points,           &d.highestPoints,   &d.lowestPoints,
                                  &d.gamesOutside,     &d.jackpotsOutside, &d.gamesInKakuhen,
                                  &d.jackpotsInKakuhen};
    for (std::size_t k = 0; k < std::size(rest); ++k)
        *rest[k] = whole(f[8 + k]);
    d.startsInKakuhen = whole(f[15]) != 0;
    for (const json& b : list(at("slump"), 0)) {
        list(b, 4);
        t.slump_.push_back({whole(b[0]), whole(b[1]), whole(b[2]), whole(b[3])});
    }
    for (const json& m : list(at("marks"), t.slump_.size()))
        t.marks_.push_back(m.is_null() ? std::optional<DayJackpot>() : jackpotOf(m));
    for (const json& jp : list(at("jackpots"), 0))
        t.jackpots_.push_back(jackpotOf(jp));
    t.width_ = whole(at("width"));
    t.chain_ = static_cast<int>(whole(at("chain")));
    // The width must be at least 1 because add() divides by it, and the last bucket must end at
    // the current game count because add() goes on from there. More listed jackpots than counted
    // ones would make jackpotsDropped() negative.
    if (t.width_ < 1 || t.slump_.size() > 2 * kSlumpBuckets || d.games < 0 ||
        t.jackpots_.size() > kKeptJackpots ||
        static_cast<std::int64_t>(t.jackpots_.size()) > d.jackpots ||
        (d.games > 0) != !t.slump_.empty() ||
        (!t.slump_.empty() && t.slump_.back().lastGame != d.games))
        throw std::runtime_error("the tally's figures disagree");
    return t;
}

// The range, machine and generation are not written: fromState is given the first two, and the
// generation starts again at 0. The set states are parsed again so that they nest as objects and
// not as quoted strings.
std::string DayTally::stateText() const {
    json last = json::array();
    for (const auto& [launch, l] : lastPoints_)
        last.push_back({launch, l.game, l.points});
    const json j = {{"all", json::parse(all_.stateText())},
                    {"watched", json::parse(watched_.stateText())},
                    {"last", std::move(last)},
                    {"ended", lastEndedAt_},
                    {"id", lastId}};
    return j.dump();
}

DayTally DayTally::fromState(const DayRange& range, std::string_view text, std::string machine) {
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) throw std::runtime_error("the tally is not a JSON object");
    for (const char* key : {"all", "watched", "last", "ended", "id"})
        if (!j.contains(key))
            throw std::runtime_error(std::string("the tally has no \"") + key + "\"");
    DayTally t(range, std::move(machine));
    t.all_ = GameSetTally::fromState(j["all"].dump());
    t.watched_ = GameSetTally::fromState(j["watched"].dump());
    for (const json& l : list(j["last"], 0)) {
        list(l, 3);
        t.lastPoints_[whole(l[0])] = {whole(l[1]), whole(l[2])};
    }
    t.lastEndedAt_ = whole(j["ended"]);
    t.lastId = whole(j["id"]);
    // Watched games are added to both sets, so the watched set can never be the larger.
    if (t.watched_.figures().games > t.all_.figures().games)
        throw std::runtime_error("the tally's figures disagree");
    return t;
}

// A history without the day_parts table simply has no part. The row is found by the day's start
// and the machine.
std::optional<DayPart> dayPart(Connection& db, const DayRange& range, std::string_view machine) {
    Statement has(db, "SELECT count(*) FROM sqlite_master WHERE name = 'day_parts'");
    if (!has.step() || has.integer(0) == 0) return std::nullopt;
    Statement s(db, ("SELECT to_ms, last_id, tally FROM day_parts WHERE from_ms = ? AND " +
                     foldMachineSql(db, "day_parts", machine))
                        .c_str());
    s.bind(1, range.fromMs);
    if (!s.step()) return std::nullopt;
    // A damaged row is a damaged file: said as such, never thrown past the reader as a JSON
    // library's exception.
    try {
        return DayPart{s.integer(0), s.integer(1),
                       DayTally::fromState(range, s.text(2), std::string(machine))};
    } catch (const std::exception& e) {
        throw HistoryError(Problem::Damaged, "the day folded so far in the history is damaged: " +
                                                 std::string(e.what()));
    }
}

DayTally tallyUntil(Connection& db, const DayRange& range, std::int64_t untilMs,
                    std::string_view machine) {
    // The end is held to the day's own, so a later `untilMs` takes in no game of the next day. No
    // stop flag is passed, so the read is not cut short.
    return readDay(db, range, std::min(untilMs, range.toMs), dayPart(db, range, machine), nullptr,
                   machine);
}

DayTally tallyDay(Connection& db, const DayRange& range, const std::atomic<bool>* stop,
                  std::string_view machine) {
    // The rows and maxId must come from the same state of the database: a game stored between the
    // two reads would fall under lastId without being counted.
    ReadSnapshot snapshot(db);
    DayTally t = readDay(db, range, range.toMs, dayPart(db, range, machine), stop, machine);
    // maxId spans other days and machines too, so tallyNew need not pass over their rows again.
    // After a stop it is not applied, as unread games would then seem to have been read.
    if (!stop || !stop->load(std::memory_order_relaxed)) t.lastId = std::max(t.lastId, maxId(db));
    return t;
}

bool tallyNew(Connection& db, DayTally& t, const std::atomic<bool>* stop) {
    const std::int64_t before = t.figures().games;
    ReadSnapshot snapshot(db);
    // Taken in as they are read, never gathered first: after a long read of the day (a busy day
    // at Max) millions may have been stored since.
    Statement s(db, (std::string(kCounterColumns) + "id > ? AND ended_at >= ? AND ended_at < ?" +
                     machineGamesSql(db, t.machine()) + " ORDER BY ended_at, id")
                        .c_str());
    s.bind(1, t.lastId);
    s.bind(2, t.range().fromMs);
    s.bind(3, t.range().toMs);
    for (std::int64_t n = 0; s.step(); ++n) {
        // Rows added before the stop stay in the tally although the answer is false.
        if (stop && (n & 4095) == 0 && stop->load(std::memory_order_relaxed)) return false;
        const CounterGame g = counterGameOf(s);
        // Rows come sorted by end time, so if the first did not end before the last game tallied,
        // none of the others did.
        if (n == 0 && g.endedAtMs < t.lastEndedAt()) {
            // Stored late, ended earlier: the day again, in its true order.
            const std::uint64_t generation = t.generation();
            t = tallyDay(db, t.range(), stop, t.machine());
            t.setGeneration(generation + 1);
            return true;
        }
        addRow(db, t, g);
    }
    t.lastId = std::max(t.lastId, maxId(db));
    return t.figures().games != before;
}

} // namespace marovel::history
