// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/launch_list.h"

#include "history/schema.h"

namespace marovel::history {

// Reads launches through game_quarters, whose first and last ids say which launches have games and
// where these lie in game_rows. The list takes a launch's last row there, the tally its whole run.
// Functions that query hold a ReadSnapshot over their statements, so that ids found by one still
// fit the rows read by the next.
std::vector<LaunchRow> launchList(Connection& db) {
    ReadSnapshot snapshot(db);
    std::vector<LaunchRow> out;
    // A launch's last game is the largest id of its quarter hours. Every jackpot is a kakuhen
    // or a normal one on the board; its re-lotteries are counted among them.
    Statement s(db,
                ("SELECT l.id, l.started_at, l.program, coalesce(l.seed, ''), q.last, " +
                 launchMachineSql(db, "l") +
                 " FROM launches l JOIN (SELECT launch, max(last_id) AS last FROM "
                 "game_quarters GROUP BY launch) q ON q.launch = l.id ORDER BY l.started_at, l.id")
                    .c_str());
    // Prepared once and run again for each launch: the newest row at or below the given id.
    Statement last(db, "SELECT ended_at, board_points, game + board_games_ahead, "
                       "board_kakuhen_jackpots + board_normal_jackpots "
                       "FROM game_rows WHERE launch = ? AND id <= ? ORDER BY id DESC LIMIT 1");
    while (s.step()) {
        LaunchRow r;
        r.id = s.integer(0);
        r.startedAtMs = s.integer(1);
        r.program = s.text(2);
        r.seed = s.text(3);
        r.machine = s.text(5);
        last.bind(1, r.id);
        last.bind(2, s.integer(4));
        // A launch without such a row is left out, not listed with zeros.
        if (last.step()) {
            r.lastEndedAtMs = last.integer(0);
            r.points = last.integer(1);
            r.games = last.integer(2);
            r.jackpots = last.integer(3);
            out.push_back(std::move(r));
        }
        // SQLite takes no new bindings on a stepped statement until it is reset.
        last.reset();
    }
    return out;
}

// Filters the full list, so it costs as much to read; the order stays.
std::vector<LaunchRow> launchList(Connection& db, std::string_view machine) {
    std::vector<LaunchRow> out = launchList(db);
    std::erase_if(out, [&](const LaunchRow& r) { return r.machine != machine; });
    return out;
}

std::vector<MachinePlayed> machinesPlayed(Connection& db) {
    ReadSnapshot snapshot(db);
    // When the machine's SQL is just the empty literal, the second query is used: one row of empty
    // strings if some launch has games, else none.
    const bool named = launchMachineSql(db, "l") != "''";
    // The name of each machine's newest launch (a machine file renamed keeps its hash).
    Statement s(db, named ? "SELECT m.h, (SELECT coalesce(machine_name, '') FROM launches WHERE "
                            "coalesce(machine_hash, '') = m.h ORDER BY id DESC LIMIT 1) FROM "
                            "(SELECT coalesce(machine_hash, '') AS h, min(id) AS first FROM "
                            "launches WHERE id IN (SELECT launch FROM game_quarters) GROUP BY h) "
                            "m ORDER BY m.first"
                          : "SELECT '', '' FROM launches WHERE id IN (SELECT launch FROM "
                            "game_quarters) LIMIT 1");
    std::vector<MachinePlayed> out;
    while (s.step())
        out.push_back({s.text(0), s.text(1)});
    return out;
}

GameSetTally launchTally(Connection& db, std::int64_t launch, const std::atomic<bool>* stop) {
    ReadSnapshot snapshot(db);
    GameSetTally t;
    Statement range(db, "SELECT min(first_id), max(last_id) FROM game_quarters WHERE launch = ?");
    range.bind(1, launch);
    // min and max over no rows still give one row, of NULLs, so a launch without games ends here
    // with an empty tally.
    if (!range.step() || range.isNull(0)) return t;
    Statement s(db,
                "SELECT face, board_points, ended_at FROM game_rows WHERE id BETWEEN ? AND ? AND "
                "launch = ? ORDER BY id");
    s.bind(1, range.integer(0));
    s.bind(2, range.integer(1));
    s.bind(3, launch);
    std::int64_t before = 0;
    for (std::int64_t n = 0; s.step(); ++n) {
        // Looked at before games 0, 4096, 8192 and so on. A stopped tally comes back partly
        // filled, so the caller has to look at stop too.
        if (stop && (n & 4095) == 0 && stop->load(std::memory_order_relaxed)) return t;
        CounterGame g;
        takeFace(s.integer(0), g);
        g.boardPoints = s.integer(1);
        g.endedAtMs = s.integer(2);
        // Board points run on through the launch, so a game's own change is a difference: boards
        // of -3 then 12 give -3 and 15.
        t.add(g, g.boardPoints - before);
        before = g.boardPoints;
    }
    return t;
}

} // namespace marovel::history
