// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/day_games.h"

#include <algorithm>
#include <string>

namespace marovel::history {
namespace {

// Holds one day's games in memory and keeps them up to date: loadDay reads the whole range, and
// loadNewGames later appends the day's rows with ids above lastId. Both read through readInto,
// then call fillPointsBefore, which looks up a launch's starting points from its first game in the
// list, so the list has to be in end order by then. Their selects must name the seven columns in
// the order counterGameOf reads them.
void readInto(Statement& s, DayGames& day) {
    while (s.step()) {
        const CounterGame g = counterGameOf(s);
        day.lastId = std::max(day.lastId, g.id);
        day.games.push_back(g);
    }
}

void fillPointsBefore(Connection& db, DayGames& day) {
    for (const CounterGame& g : day.games)
        if (!day.pointsBefore.contains(g.launch))
            day.pointsBefore[g.launch] = pointsBefore(db, g.launch, g.game);
}

} // namespace

CounterGame counterGameOf(const Statement& row) {
    CounterGame g;
    g.id = row.integer(0);
    g.launch = row.integer(1);
    g.endedAtMs = row.integer(2);
    g.game = row.integer(3);
    g.kakuhen = row.integer(4) != 0;
    g.jackpot = row.isNull(5) ? JackpotKind::None : jackpotFromName(row.text(5));
    g.boardPoints = row.integer(6);
    return g;
}

std::int64_t pointsBefore(Connection& db, std::int64_t launch, std::int64_t game) {
    // Finds the launch's nearest earlier game whatever day it ended, so gaps in the game numbers
    // do no harm.
    Statement s(db, "SELECT board_points FROM games WHERE launch = ? AND game < ? "
                    "ORDER BY game DESC LIMIT 1");
    s.bind(1, launch);
    s.bind(2, game);
    return s.step() ? s.integer(0) : 0;
}

DayGames loadDay(Connection& db, const DayRange& range) {
    DayGames day;
    day.range = range;
    // The day's rows and max(id) have to come from the same state of the database. A game of the
    // day stored between the two reads would raise lastId without being in the list, and
    // loadNewGames would then pass it over.
    ReadSnapshot snapshot(db);
    Statement s(db, R"(SELECT id, launch, ended_at, game, kakuhen, jackpot, board_points
                       FROM games WHERE ended_at >= ? AND ended_at < ? ORDER BY ended_at, id)");
    s.bind(1, range.fromMs);
    s.bind(2, range.toMs);
    readInto(s, day);
    fillPointsBefore(db, day);
    // The highest id of the whole table, not just of this day, so the next loadNewGames need not
    // go through rows of other days again.
    Statement last(db, "SELECT max(id) FROM games");
    if (last.step()) day.lastId = std::max(day.lastId, last.integer(0));
    return day;
}

// Read through the ids (the newest rows only), not through the day's index: the unary plus
// keeps SQLite from scanning the whole day for a handful of new games each second.
bool loadNewGames(Connection& db, DayGames& day) {
    const std::size_t before = day.games.size();
    ReadSnapshot snapshot(db);
    Statement s(db, R"(SELECT id, launch, ended_at, game, kakuhen, jackpot, board_points
                       FROM games WHERE id > ? AND +ended_at >= ? AND +ended_at < ?)");
    s.bind(1, day.lastId);
    s.bind(2, day.range.fromMs);
    s.bind(3, day.range.toMs);
    readInto(s, day);
    Statement last(db, "SELECT max(id) FROM games");
    if (last.step()) day.lastId = std::max(day.lastId, last.integer(0));
    if (day.games.size() == before) return false;
    // Another window's games may end earlier than ones already read.
    std::stable_sort(day.games.begin(), day.games.end(), [](const auto& a, const auto& b) {
        // The id breaks ties, which gives the same order as the ORDER BY in loadDay.
        return a.endedAtMs != b.endedAtMs ? a.endedAtMs < b.endedAtMs : a.id < b.id;
    });
    fillPointsBefore(db, day);
    return true;
}

} // namespace marovel::history
