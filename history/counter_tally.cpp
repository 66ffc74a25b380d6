// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/counter_tally.h"

#include "history/store.h"

#include <algorithm>
#include <string>

namespace marovel::history {
namespace {

// Straight from the stored rows, the small fields from `face` (takeFace).
constexpr const char* kCounterColumns =
    "SELECT id, launch, ended_at, game, face, board_points FROM game_rows WHERE ";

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

void addRow(Connection& db, DayTally& t, const CounterGame& g) {
    t.add(g, t.follows(g) ? 0 : pointsBefore(db, g.launch, g.id));
    t.lastId = std::max(t.lastId, g.id);
}

std::int64_t maxId(Connection& db) {
    Statement last(db, "SELECT max(id) FROM game_rows");
    return last.step() && !last.isNull(0) ? last.integer(0) : 0;
}


} // namespace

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
    if (!fresh && it->second.game != g.game - 1) it->second.points = before;
    const std::int64_t points = g.boardPoints - it->second.points;
    it->second = {g.game, g.boardPoints};
    all_.add(g, points);
    if (g.watched) watched_.add(g, points);
}

void GameSetTally::add(const CounterGame& g, std::int64_t points) {
    if (f_.games == 0) f_.startsInKakuhen = g.kakuhen;
    ++f_.games;
    ++f_.drySpell;
    (g.kakuhen ? f_.gamesInKakuhen : f_.gamesOutside) += 1;
    f_.points += points;
    f_.highestPoints = std::max(f_.highestPoints, f_.points);
    f_.lowestPoints = std::min(f_.lowestPoints, f_.points);
    // The spell running now counts as the longest while it is.
    f_.longestDrySpell = std::max(f_.longestDrySpell, f_.drySpell);

    // The slump, thinned: buckets of `width_` games; when there are too many, pairs merge.
    if (slump_.empty() || slump_.back().lastGame % width_ == 0) {
        slump_.push_back({f_.games, f_.points, f_.points, f_.points});
        marks_.emplace_back();
    }
    SlumpBucket& b = slump_.back();
    b.lastGame = f_.games;
    b.low = std::min(b.low, f_.points);
    b.high = std::max(b.high, f_.points);
    b.last = f_.points;
    if (slump_.size() > 2 * kSlumpBuckets) {
        std::vector<SlumpBucket> merged;
        std::vector<std::optional<DayJackpot>> mergedMarks;
        merged.reserve(kSlumpBuckets + 1);
        for (std::size_t i = 0; i < slump_.size(); i += 2) {
            SlumpBucket m = slump_[i];
            std::optional<DayJackpot> mark = marks_[i];
            if (i + 1 < slump_.size()) {
                const SlumpBucket& n = slump_[i + 1];
                m = {n.lastGame, std::min(m.low, n.low), std::max(m.high, n.high), n.last};
                const auto& other = marks_[i + 1];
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

    if (g.jackpot == JackpotKind::None) return;
    ++f_.jackpots;
    switch (g.jackpot) {
    case JackpotKind::Kakuhen: ++f_.kakuhenJackpots; break;
    case JackpotKind::Normal: ++f_.normalJackpots; break;
    case JackpotKind::Relottery: ++f_.relotteryJackpots; break;
    case JackpotKind::None: break;
    }
    (g.kakuhen ? f_.jackpotsInKakuhen : f_.jackpotsOutside) += 1;
    chain_ = g.kakuhen && chain_ > 0 ? chain_ + 1 : 1;
    f_.longestChain = std::max(f_.longestChain, chain_);
    f_.longestDrySpell = std::max(f_.longestDrySpell, f_.drySpell);
    const DayJackpot j{g.endedAtMs, f_.drySpell, g.jackpot, chain_, f_.games};
    jackpots_.push_back(j);
    if (jackpots_.size() > kKeptJackpots) jackpots_.pop_front();
    auto& mark = marks_.back();
    if (!mark || (j.kind == JackpotKind::Kakuhen && mark->kind != JackpotKind::Kakuhen)) mark = j;
    f_.drySpell = 0;
}

std::vector<DayJackpot> GameSetTally::marks() const {
    std::vector<DayJackpot> out;
    for (const auto& m : marks_)
        if (m) out.push_back(*m);
    return out;
}

DayTally tallyDay(Connection& db, const DayRange& range, const std::atomic<bool>* stop) {
    ReadSnapshot snapshot(db);
    // The games are stored in the order they end, but for a few (another window's, a spill
    // file's): read in the order they are stored, spared a sort, and only when one comes out
    // of order read again sorted by end time.
    const EndedWithin within = endedWithin(db, range.fromMs, range.toMs);
    for (const char* order : {" ORDER BY id", " ORDER BY ended_at, id"}) {
        DayTally t(range);
        Statement s(db, (std::string(kCounterColumns) + within.sql + order).c_str());
        within.bind(s, 1);
        bool inOrder = true;
        for (std::int64_t n = 0; inOrder && s.step(); ++n) {
            if (stop && (n & 4095) == 0 && stop->load(std::memory_order_relaxed)) return t;
            const CounterGame g = counterGameOf(s);
            inOrder = g.endedAtMs >= t.lastEndedAt();
            if (inOrder) addRow(db, t, g);
        }
        if (!inOrder) continue;
        t.lastId = std::max(t.lastId, maxId(db));
        return t;
    }
    return DayTally(range); // not reached: the second read is in order
}

bool tallyNew(Connection& db, DayTally& t, const std::atomic<bool>* stop) {
    const std::int64_t before = t.figures().games;
    ReadSnapshot snapshot(db);
    // Taken in as they are read, never gathered first: after a long read of the day (a busy day
    // at Max) millions may have been stored since.
    Statement s(db, (std::string(kCounterColumns) +
                     "id > ? AND ended_at >= ? AND ended_at < ? ORDER BY ended_at, id")
                        .c_str());
    s.bind(1, t.lastId);
    s.bind(2, t.range().fromMs);
    s.bind(3, t.range().toMs);
    for (std::int64_t n = 0; s.step(); ++n) {
        if (stop && (n & 4095) == 0 && stop->load(std::memory_order_relaxed)) return false;
        const CounterGame g = counterGameOf(s);
        if (n == 0 && g.endedAtMs < t.lastEndedAt()) {
            // Stored late, ended earlier: the day again, in its true order.
            const std::uint64_t generation = t.generation();
            t = tallyDay(db, t.range(), stop);
            t.setGeneration(generation + 1);
            return true;
        }
        addRow(db, t, g);
    }
    t.lastId = std::max(t.lastId, maxId(db));
    return t.figures().games != before;
}

} // namespace marovel::history
