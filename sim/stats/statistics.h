// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sums over the games of a run, kept per batch of consecutive games so that the figures can
// carry intervals: a machine's games are not independent of one another (kakuhen mode links
// them), but batches of many games nearly are.

#include "machine/game_record.h"
#include "rules/theory.h"

#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <type_traits>
#include <vector>

namespace marovel::sim {

// Dry spells of at least this many games, outside and in kakuhen mode.
inline constexpr std::array<int, 5> kDryOutside{100, 200, 300, 500, 1000};
inline constexpr std::array<int, 4> kDryInside{10, 20, 30, 50};
// Chains of 1, 2, ... 9 jackpots, and of 10 or more.
inline constexpr int kStreakBuckets = 10;

struct Tally {
    template <class T> using PerMode = std::array<T, kModes>;
    PerMode<std::int64_t> games{}, reaches{}, jackpots{}, cycleMs{};
    PerMode<std::array<std::int64_t, kActions>> actions{};
    std::array<std::int64_t, kKinds> kinds{};
    std::int64_t spells = 0;                            // kakuhen spells begun
    std::int64_t points = 0;                            // change of the points over the games
    PerMode<std::int64_t> drySpells{}, drySpellGames{}; // dry spells ended by a payout
    PerMode<std::int64_t> drySpellsBegun{};
    // Dry spells that reached their k-th game (k the bounds above), and those at risk of it:
    // begun at least k - 1 games before their machine's last game. A machine's end cuts its
    // last spell short; counted so, a spell at risk reaches its k-th game with the chance the
    // rules give, whatever the length of the run.
    std::array<std::int64_t, kDryOutside.size()> dryOutsideAtLeast{}, dryOutsideAtRisk{};
    std::array<std::int64_t, kDryInside.size()> dryInsideAtLeast{}, dryInsideAtRisk{};
    std::int64_t chains = 0, chainJackpots = 0;
    std::array<std::int64_t, kStreakBuckets> chainsOf{};
    // Chains that reached their k-th jackpot (the last: every jackpot from the tenth on); with
    // ST or jitan counted once the games that decide whether they go on from it are played.
    std::array<std::int64_t, kStreakBuckets> chainReached{};
    std::int64_t spellsEnded = 0; // kakuhen spells ended by a normal jackpot
    std::int64_t sessions = 0, sessionPoints = 0, sessionsAboveZero = 0;
    std::array<std::int64_t, kSymbolCount> jackpotSymbols{}; // the symbol each jackpot landed on

    // Every count, in a fixed order: what adding, saving and loading go through.
    static constexpr auto fields() {
        return std::tuple{&Tally::games,
                          &Tally::reaches,
                          &Tally::jackpots,
                          &Tally::cycleMs,
                          &Tally::actions,
                          &Tally::kinds,
                          &Tally::spells,
                          &Tally::points,
                          &Tally::drySpells,
                          &Tally::drySpellGames,
                          &Tally::drySpellsBegun,
                          &Tally::dryOutsideAtLeast,
                          &Tally::dryOutsideAtRisk,
                          &Tally::dryInsideAtLeast,
                          &Tally::dryInsideAtRisk,
                          &Tally::chains,
                          &Tally::chainJackpots,
                          &Tally::chainsOf,
                          &Tally::chainReached,
                          &Tally::spellsEnded,
                          &Tally::sessions,
                          &Tally::sessionPoints,
                          &Tally::sessionsAboveZero,
                          &Tally::jackpotSymbols};
    }
    // Calls f(count) for every count, in the order of fields().
    template <class T, class F> static void forEachCount(T& tally, F&& f);

    void add(const Tally& other);
    std::int64_t allGames() const { return games[0] + games[1]; }
};

namespace detail {
template <class T, class F> void eachCount(T& v, F& f) {
    if constexpr (std::is_integral_v<std::remove_const_t<T>>)
        f(v);
    else
        for (auto& e : v)
            eachCount(e, f);
}
} // namespace detail

template <class T, class F> void Tally::forEachCount(T& tally, F&& f) {
    std::apply([&](auto... member) { (detail::eachCount(tally.*member, f), ...); }, fields());
}

class Statistics {
  public:
    // segments: batches this machine's games are split into (0 for a sum of machines that
    // only merges); sessionGames: 0 for none.
    explicit Statistics(int segments = 1, std::int64_t sessionGames = 0);

    void add(const GameRecord& game, int segment);
    // Adds another machine's batches into this one's from `firstBatch` on, and takes in its
    // extremes and distributions. Sums of whole numbers: the order of merging changes nothing.
    void merge(const Statistics& other, int firstBatch);
    // The batches, extremes and session outcomes gathered since the last call, which are
    // cleared; the machine's course goes on.
    Statistics takeNew();
    // Adds batches at the end (a run of unknown length, its parts all alike), two neighbours
    // joined into one whenever there would be more than `maxBatches`; the parts appended after
    // a join are gathered into batches of as many parts as the joined ones hold.
    void append(const Statistics& other, std::size_t maxBatches);

    // A whole sum of machines, as saved and loaded.
    Statistics(std::vector<Tally> batches, std::int64_t sessionGames, std::int64_t longestDrySpell,
               std::int64_t longestStreak, std::map<std::int64_t, std::int64_t> sessionOutcomes,
               std::map<std::int64_t, std::int64_t> sessionLowest = {});

    Tally total() const;
    const std::vector<Tally>& batches() const { return batches_; }
    std::int64_t longestDrySpell() const { return longestDrySpell_; }
    std::int64_t longestStreak() const { return longestStreak_; }
    std::int64_t sessionGames() const { return sessionGames_; }
    // Points at the end of each session of sessionGames games: value -> sessions.
    const std::map<std::int64_t, std::int64_t>& sessionOutcomes() const { return sessionOutcomes_; }
    // The lowest point of each session (after a game's cost, before its payout; the start's 0
    // counts): value -> sessions.
    const std::map<std::int64_t, std::int64_t>& sessionLowest() const { return sessionLowest_; }

  private:
    void addDrySpell(Tally& t, int mode);
    void addJackpot(Tally& t, const GameRecord& game, int mode);
    void endSession(Tally& t, std::int64_t points);
    void endChain(Tally& t);
    void countFates(Tally& t);
    void followModes(Tally& t, const GameRecord& game);

    std::vector<Tally> batches_;
    std::int64_t sessionGames_;
    std::int64_t longestDrySpell_ = 0, longestStreak_ = 0;
    std::map<std::int64_t, std::int64_t> sessionOutcomes_, sessionLowest_;
    // Appending: the parts a batch takes, and those the last batch has so far (0: it is full).
    std::size_t perBatch_ = 1, pending_ = 0;

    // The machine's course so far.
    std::int64_t lastPoints_ = 0;
    bool lastInside_ = false;
    std::int64_t sincePayout_ = 0;
    int spellMode_ = kOutside; // the mode the dry spell under way began in
    // The games of the machine so far, and which of the last kSpellWindow began a dry spell:
    // 0 none, 1 + the mode of the spell.
    static constexpr std::size_t kSpellWindow = 1024;
    std::int64_t played_ = 0;
    std::array<std::uint8_t, kSpellWindow> spellStarts_{};
    std::int64_t chain_ = 0; // jackpots in the chain under way, 0 for none
    // With ST or jitan: whether the last game brought a jackpot, and the jitan games left.
    bool lastJackpot_ = false;
    int jitanLeft_ = 0;
    // With ST or jitan: the chains' jackpots whose going on is being decided, each with the
    // game from which it counts, its place in its chain, and whether the chain ended at it.
    struct Fate {
        std::int64_t due, jackpots;
        bool ended;
    };
    std::vector<Fate> fates_;
    std::int64_t sessionStart_ = 0, inSession_ = 0, sessionLow_ = 0;
};

// The nine reach actions of the board, from a game's reach and notice.
int actionIndex(const GameRecord& game);

} // namespace marovel::sim
