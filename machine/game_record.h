// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One game as the trace tells it: from its Timer8 tick to the moment its chain enables Timer8.

#include "machine/timer_service.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace marovel {

enum class ReachAction : std::uint8_t {
    None,
    NormalHit,
    NormalRevival,
    SuperHit,
    SuperRevival,
    NormalMiss,
    SuperMiss,
};

enum class JackpotKind : std::uint8_t { None, Kakuhen, Relottery, Normal };

// The twelve counters of the statistics board.
struct Board {
    std::int64_t points = 0, games = 0, drySpell = 0, kakuhenJackpots = 0, relotteries = 0,
                 normalJackpots = 0, normalHits = 0, normalMisses = 0, superHits = 0,
                 superMisses = 0, noticeHits = 0, noticeMisses = 0;
    bool operator==(const Board&) const = default;
};

struct GameRecord {
    int machine = 0;
    std::int64_t game = 0;                // the games counter during this game
    Ms startMs = 0, endMs = 0;            // virtual ms from the Start click
    bool kakuhen = false;                 // kakuhen mode at the start
    int left = -1, right = -1;            // symbols drawn at the left and right reel stops
    std::array<int, 3> reels{-1, -1, -1}; // what the reels show at the end
    ReachAction reach = ReachAction::None;
    bool notice = false; // the group notice ran
    JackpotKind jackpot = JackpotKind::None;
    int relotterySymbol = -1;
    Board board; // at the end
    // How the window played the game, kept by the history only: none of the fields below, so the
    // trace lines and the simulator's outputs never carry it, and no part of a record's
    // equality, since two records of one game are the same game however fast it went by.
    struct Pace {
        // At a pace the player could follow (speed 10 or slower, no skip); told by the window,
        // which alone knows its speed. A game the simulator plays is watched by nobody.
        bool watched = false;
        bool operator==(const Pace&) const { return true; }
    } pace;

    bool operator==(const GameRecord&) const = default;
};

std::string_view reachName(ReachAction reach);     // "normal_hit" ...; "" for none
std::string_view jackpotName(JackpotKind jackpot); // "kakuhen" ...; "" for none
// The other way round; None for "" and for a name that is none of them.
ReachAction reachFromName(std::string_view name);
JackpotKind jackpotFromName(std::string_view name);

inline std::string_view nameOf(ReachAction reach) {
    return reachName(reach);
}
inline std::string_view nameOf(JackpotKind jackpot) {
    return jackpotName(jackpot);
}
inline void setFromName(ReachAction& reach, std::string_view name) {
    reach = reachFromName(name);
}
inline void setFromName(JackpotKind& jackpot, std::string_view name) {
    jackpot = jackpotFromName(name);
}

// The one list of a game record's fields, in their fixed order: the trace lines (JSON and CSV),
// the history's columns, its INSERT, its reading and its CSV export all follow it, so a new
// field is added here and nowhere else. `Record` is GameRecord or const GameRecord; the visitor
// is told each field by reference:
//   number(key, int or int64), boolean(key, bool), name(key, ReachAction or JackpotKind; none
//   is ""), optionalNumber(key, int; -1 for none), numbers(key, the three reels),
//   group(key, [&] { the group's fields }).
template <class Record, class Visitor> void visitGameFields(Record& g, Visitor& v) {
    v.number("machine", g.machine);
    v.number("game", g.game);
    v.number("start_ms", g.startMs);
    v.number("end_ms", g.endMs);
    v.boolean("kakuhen", g.kakuhen);
    v.number("left", g.left);
    v.number("right", g.right);
    v.numbers("reels", g.reels);
    v.name("reach", g.reach);
    v.boolean("notice", g.notice);
    v.name("jackpot", g.jackpot);
    v.optionalNumber("relottery_symbol", g.relotterySymbol);
    auto& b = g.board;
    v.group("board", [&] {
        v.number("points", b.points);
        v.number("games", b.games);
        v.number("dry_spell", b.drySpell);
        v.number("kakuhen_jackpots", b.kakuhenJackpots);
        v.number("relotteries", b.relotteries);
        v.number("normal_jackpots", b.normalJackpots);
        v.number("normal_hits", b.normalHits);
        v.number("normal_misses", b.normalMisses);
        v.number("super_hits", b.superHits);
        v.number("super_misses", b.superMisses);
        v.number("notice_hits", b.noticeHits);
        v.number("notice_misses", b.noticeMisses);
    });
}

namespace detail {
// Tells a trace visitor each field by value, a name as its text.
template <class Visitor> struct TraceValues {
    Visitor& v;
    void number(std::string_view key, std::int64_t x) { v.number(key, x); }
    void boolean(std::string_view key, bool x) { v.boolean(key, x); }
    template <class Kind> void name(std::string_view key, Kind x) { v.name(key, nameOf(x)); }
    void optionalNumber(std::string_view key, std::int64_t x) { v.optionalNumber(key, x); }
    void numbers(std::string_view key, const std::array<int, 3>& x) { v.numbers(key, x); }
    template <class Fields> void group(std::string_view key, Fields fields) {
        v.group(key, fields);
    }
};
} // namespace detail

// The fields as the trace writes them, told to a visitor by value:
//   number(key, int64), boolean(key, bool), name(key, text or "" for none),
//   optionalNumber(key, value or -1 for none), numbers(key, the three reels),
//   group(key, [&] { the group's fields }).
template <class Visitor> void visitTraceFields(const GameRecord& g, Visitor& v) {
    detail::TraceValues<Visitor> values{v};
    visitGameFields(g, values);
}

// Appends the record as one line of JSON, fields in their fixed order, with its newline.
void appendTraceLine(std::string& out, const GameRecord& game);

} // namespace marovel
