// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's rules as one table: every draw and the values that win it, the rows of the
// reach lottery, the kakuhen symbols, the re-lottery, the points, the stage intervals and the
// reel paces of each mode, and the texts of the fixed labels that claim them. The handlers play
// the table they are given, the theory solves it and the labels show it; the built-in machine
// is the one constant table kMarovel, and every one of its numbers stands there once.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace marovel {

// Machine time in milliseconds.
using Ms = std::int64_t;

// The reel symbols 0 to 13.
inline constexpr int kSymbolCount = 14;

// Kakuhen mode at a game's start: the index of a mode's rules and figures.
inline constexpr int kOutside = 0, kInside = 1, kModes = 2;

// The reach actions as the board tells them apart: the hit side, then the miss side.
enum class Action : std::uint8_t {
    NormalHit,
    NormalRevival,
    SuperHit,
    SuperRevival,
    NoticeSuperHit,
    NoticeSuperRevival,
    NormalMiss,
    SuperMiss,
    NoticeSuperMiss,
};
inline constexpr int kActions = 9;
constexpr bool isHit(Action a) {
    return a <= Action::NoticeSuperRevival;
}
constexpr bool isRevival(Action a) {
    return a == Action::NormalRevival || a == Action::SuperRevival ||
           a == Action::NoticeSuperRevival;
}
// The group notice runs before it.
constexpr bool isNotice(Action a) {
    return a == Action::NoticeSuperHit || a == Action::NoticeSuperRevival ||
           a == Action::NoticeSuperMiss;
}
// The first stop is on the near-miss symbol beside the left symbol.
constexpr bool stopsNearMiss(Action a) {
    return a == Action::SuperRevival || a == Action::NoticeSuperRevival || a == Action::SuperMiss ||
           a == Action::NoticeSuperMiss;
}

// Draw(size) wins when it gives one of the values first to first + count - 1: a chance of
// count / size.
struct Win {
    std::int16_t size;
    std::int16_t first;
    std::int16_t count;
    constexpr bool wins(int v) const { return v >= first && v < first + count; }
    constexpr bool operator==(const Win&) const = default;
};

// A set of symbols; its members counted in rising order.
class Symbols {
  public:
    constexpr Symbols() = default;
    constexpr Symbols(std::initializer_list<int> symbols) {
        for (int s : symbols) {
            if (s < 0 || s >= kSymbolCount) throw std::out_of_range("a symbol is 0 to 13");
            bits_ = static_cast<std::uint16_t>(bits_ | 1u << s);
        }
    }
    // The set with one more member.
    constexpr Symbols with(int s) const {
        Symbols out = *this;
        if (s < 0 || s >= kSymbolCount) throw std::out_of_range("a symbol is 0 to 13");
        out.bits_ = static_cast<std::uint16_t>(bits_ | 1u << s);
        return out;
    }
    constexpr bool contains(int s) const {
        return s >= 0 && s < kSymbolCount && (bits_ >> s & 1u) != 0;
    }
    constexpr int size() const {
        int n = 0;
        for (int s = 0; s < kSymbolCount; ++s)
            n += contains(s) ? 1 : 0;
        return n;
    }
    // The i-th member, i from 0; -1 past the last.
    constexpr int at(int i) const {
        for (int s = 0; s < kSymbolCount; ++s)
            if (contains(s) && i-- == 0) return s;
        return -1;
    }
    constexpr bool operator==(const Symbols&) const = default;

  private:
    std::uint16_t bits_ = 0;
};

// What a mode changes: the odds of a reach and of its hit, the cost of a game and how soon the
// reels stop.
struct ModeRules {
    Win forcedReach;   // the right reel stop puts the right reel on the left symbol
    Win reachHit;      // the reach lottery: the centre reel will land on the left symbol
    std::int64_t cost; // points a game costs at its start
    // Intervals of Timer4 (left stop after the game start), Timer5 (right stop after the left
    // one) and Timer6 (centre stop after the right one, in a game without reach).
    std::array<std::int32_t, 3> stops;
    constexpr bool operator==(const ModeRules&) const = default;
};

// The intervals of the stage timers and of the reels' spin steps (ms).
struct Stages {
    std::int32_t nextGame;       // Timer8: a game ends, the next one starts
    std::int32_t spinStep;       // Timer1, Timer2, Timer3 while the reels spin
    std::int32_t slowSpin;       // Timer2 during the slow reach spin
    std::int32_t pulse;          // Timer22: the slow step's enlargement pulse
    std::int32_t lotteryStep;    // Timer7, Hit, Out
    std::int32_t opening;        // Hit1, Hit2, Hit3, Hit4, Out1, Out2
    std::int32_t wait;           // Hit11, Hit20, Hit32, Hit42, Out11, Out22
    std::int32_t poll;           // Hit12, Hit21, Hit33, Hit43, Out12, Out23
    std::int32_t restart;        // Hit22, Hit44: a revival spins again
    std::int32_t landing;        // Hit23, Hit45: a revival lands on the left symbol
    std::int32_t kakuhenDelay;   // Tkaku2: kakuhen mode begins
    std::int32_t relotteryStart; // Resel1
    std::int32_t relotteryEnd;   // Resel2
    std::int32_t relotteryStep;  // Timer1, Timer2, Timer3 during the re-lottery spin
    std::int32_t displayStart;   // Hitiv1: the jackpot display begins
    std::int32_t display;        // Hitiv3: the display ends with the payout
    constexpr bool operator==(const Stages&) const = default;
};

// The fixed labels along the window's top edge that tell the player the machine's figures.
struct Labels {
    std::string_view odds;         // the jackpot odds outside and inside kakuhen mode
    std::string_view kakuhenShare; // the share of jackpots that lead into kakuhen mode
    std::string_view payout;       // the points of a jackpot
    constexpr bool operator==(const Labels&) const = default;
};

struct Rules {
    std::array<ModeRules, kModes> mode; // outside kakuhen mode, in it
    // The reach lottery's second draw, Draw(20) = v, plays row v of its side.
    std::array<Action, 20> hitRows;
    std::array<Action, 20> missRows;
    // Draw(2) = d: the near miss stands at the d-th offset from the left symbol.
    std::array<std::int8_t, 2> nearMissOffsets;
    // A jackpot on one of these leads into kakuhen mode without a draw, and a re-lottery ends
    // on the d-th of them, d = Draw(their number).
    Symbols kakuhenSymbols;
    // A jackpot on another symbol goes to the re-lottery when this draw wins.
    Win relottery;
    std::int64_t payout; // points added at the end of every jackpot display
    Stages stages;
    Labels labels;
    // ST: kakuhen mode also ends after this many games in a row without a jackpot (0: only a
    // normal jackpot ends it).
    std::int32_t stGames = 0;
    // Jitan: after a jackpot that does not lead into kakuhen mode, this many games cost what a
    // game in kakuhen mode costs and play at the odds outside it (0: none).
    std::int32_t jitanGames = 0;
    constexpr bool operator==(const Rules&) const = default;
};

// The built-in machine.
inline constexpr Rules kMarovel{
    .mode{{
        {.forcedReach{12, 1, 1}, .reachHit{9, 0, 1}, .cost = 11, .stops{2000, 1000, 1000}},
        {.forcedReach{3, 1, 1}, .reachHit{3, 0, 1}, .cost = 0, .stops{1000, 700, 700}},
    }},
    .hitRows{Action::NormalHit,          Action::NormalRevival,      Action::SuperHit,
             Action::SuperHit,           Action::SuperHit,           Action::SuperHit,
             Action::SuperRevival,       Action::SuperRevival,       Action::NoticeSuperHit,
             Action::NoticeSuperHit,     Action::NoticeSuperHit,     Action::NoticeSuperHit,
             Action::NoticeSuperHit,     Action::NoticeSuperHit,     Action::NoticeSuperHit,
             Action::NoticeSuperHit,     Action::NoticeSuperRevival, Action::NoticeSuperRevival,
             Action::NoticeSuperRevival, Action::NoticeSuperRevival},
    .missRows{
        Action::NormalMiss, Action::NormalMiss, Action::NormalMiss,      Action::NormalMiss,
        Action::NormalMiss, Action::NormalMiss, Action::NormalMiss,      Action::NormalMiss,
        Action::NormalMiss, Action::NormalMiss, Action::NormalMiss,      Action::NormalMiss,
        Action::SuperMiss,  Action::SuperMiss,  Action::SuperMiss,       Action::SuperMiss,
        Action::SuperMiss,  Action::SuperMiss,  Action::NoticeSuperMiss, Action::NoticeSuperMiss},
    .nearMissOffsets{-1, 1},
    .kakuhenSymbols{1, 3, 5, 7, 9},
    .relottery{5, 2, 1},
    .payout = 370,
    .stages{.nextGame = 1500,
            .spinStep = 30,
            .slowSpin = 500,
            .pulse = 40,
            .lotteryStep = 1,
            .opening = 2000,
            .wait = 3000,
            .poll = 1,
            .restart = 1000,
            .landing = 1000,
            .kakuhenDelay = 3000,
            .relotteryStart = 1500,
            .relotteryEnd = 1500,
            .relotteryStep = 100,
            .displayStart = 1500,
            .display = 5600},
    .labels{.odds = "大当たり確率 1/58.14 ＆ 1/7.41",
            .kakuhenShare = "確率変動割合 48.6/100",
            .payout = "ポイント 370"},
};

// The numbers a label claims, read from its text: the k-th decimal number in it (k from 0),
// or -1 when it has fewer.
constexpr double claimedNumber(std::string_view text, int k) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        double whole = 0, scale = 0;
        for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'); ++i) {
            if (text[i] == '.') {
                scale = 1;
                continue;
            }
            whole = whole * 10 + (text[i] - '0');
            scale *= 10;
        }
        if (k-- == 0) return scale > 0 ? whole / scale : whole;
    }
    return -1;
}

// What the labels claim: the jackpot odds as "1 in x" outside and inside kakuhen mode, the
// share of jackpots into kakuhen mode in percent, and the payout.
struct Claims {
    double oddsOutside, oddsInside, kakuhenPercent, payout;
};
constexpr Claims claimsOf(const Labels& l) {
    return {claimedNumber(l.odds, 1), claimedNumber(l.odds, 3), claimedNumber(l.kakuhenShare, 0),
            claimedNumber(l.payout, 0)};
}

} // namespace marovel
