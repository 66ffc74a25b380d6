/*
 * Sorts finished games into batches of counts, from which totals and the spread between batches
 * can be taken. Statistics::add() carries state from game to game (the last points, the open dry
 * spell, chain and session), so one object needs a single run of games in playing order. Separate
 * runs are then joined with merge(), which adds their batches at an offset, and total() sums the
 * batches into one Tally.
 */
#include "sim/statistics.h"

#include <algorithm>

namespace marovel::sim {
namespace {

// Nested arrays are walked down to their integers. The constexpr branch is needed because the
// recursive call would not compile for an integer element.
template <class T, std::size_t N> void addInto(std::array<T, N>& a, const std::array<T, N>& b) {
    for (std::size_t i = 0; i < N; ++i) {
        if constexpr (std::is_integral_v<T>)
            a[i] += b[i];
        else
            addInto(a[i], b[i]);
    }
}

constexpr Ms kNextGame = 1500; // the next game starts this long after a game ends

} // namespace

// A count added to Tally needs its own line here, or merge() and total() would lose it.
void Tally::add(const Tally& o) {
    addInto(games, o.games);
    addInto(reaches, o.reaches);
    addInto(jackpots, o.jackpots);
    addInto(cycleMs, o.cycleMs);
    addInto(actions, o.actions);
    addInto(kinds, o.kinds);
    spells += o.spells;
    points += o.points;
    addInto(drySpells, o.drySpells);
    addInto(drySpellGames, o.drySpellGames);
    addInto(dryOutsideAtLeast, o.dryOutsideAtLeast);
    addInto(dryInsideAtLeast, o.dryInsideAtLeast);
    chains += o.chains;
    chainJackpots += o.chainJackpots;
    addInto(chainsOf, o.chainsOf);
    sessions += o.sessions;
    sessionPoints += o.sessionPoints;
    sessionsAboveZero += o.sessionsAboveZero;
}

// A notice makes a difference only for the super actions. A game without a reach gives -1, which
// is no array index, so callers must rule it out first, as Statistics::add() does.
int actionIndex(const GameRecord& g) {
    const auto a = [&](Action plain, Action notice) {
        return static_cast<int>(g.notice ? notice : plain);
    };
    switch (g.reach) {
    case ReachAction::NormalHit: return static_cast<int>(Action::NormalHit);
    case ReachAction::NormalRevival: return static_cast<int>(Action::NormalRevival);
    case ReachAction::SuperHit: return a(Action::SuperHit, Action::NoticeSuperHit);
    case ReachAction::SuperRevival: return a(Action::SuperRevival, Action::NoticeSuperRevival);
    case ReachAction::NormalMiss: return static_cast<int>(Action::NormalMiss);
    case ReachAction::SuperMiss: return a(Action::SuperMiss, Action::NoticeSuperMiss);
    case ReachAction::None: break;
    }
    return -1;
}

Statistics::Statistics(int segments, std::int64_t sessionGames)
    : batches_(static_cast<std::size_t>(std::max(segments, 0))), sessionGames_(sessionGames) {}

// The segment must be below the number of batches; it is not checked here.
void Statistics::add(const GameRecord& g, int segment) {
    Tally& t = batches_[static_cast<std::size_t>(segment)];
    const int mode = g.kakuhen ? kInside : kOutside;
    const auto m = static_cast<std::size_t>(mode);

    ++t.games[m];
    // The pause counts towards the cycle: a game from 10000 to 15000 ms adds 6500.
    t.cycleMs[m] += g.endMs - g.startMs + kNextGame;
    // The board holds a running total, so the game's own result is the difference: 500 followed by
    // 470 adds -30.
    t.points += g.board.points - lastPoints_;
    lastPoints_ = g.board.points;
    // Counted only at the change into the mode, so a row of games inside it is one spell.
    if (g.kakuhen && !lastInside_) ++t.spells;
    lastInside_ = g.kakuhen;
    if (g.reach != ReachAction::None) {
        ++t.reaches[m];
        ++t.actions[m][static_cast<std::size_t>(actionIndex(g))];
    }

    // A dry spell runs from one payout to the next, all in one mode: the mode changes only
    // at jackpots.
    ++sincePayout_;
    // Updated every game, so a spell still open at the end counts here, while drySpells takes only
    // finished ones.
    longestDrySpell_ = std::max(longestDrySpell_, sincePayout_);
    if (g.jackpot != JackpotKind::None) {
        ++t.jackpots[m];
        const int kind = g.jackpot == JackpotKind::Kakuhen     ? 0
                         : g.jackpot == JackpotKind::Relottery ? 1
                                                               : 2;
        ++t.kinds[static_cast<std::size_t>(kind)];

        ++t.drySpells[m];
        // The paying game is included: four games without a payout and a jackpot on the fifth make
        // 5.
        t.drySpellGames[m] += sincePayout_;
        if (mode == kOutside) {
            // One spell counts for every threshold it reaches, not just the highest.
            for (std::size_t i = 0; i < kDryOutside.size(); ++i)
                if (sincePayout_ >= kDryOutside[i]) ++t.dryOutsideAtLeast[i];
        } else {
            for (std::size_t i = 0; i < kDryInside.size(); ++i)
                if (sincePayout_ >= kDryInside[i]) ++t.dryInsideAtLeast[i];
        }
        sincePayout_ = 0;

        // A chain begins with a jackpot outside kakuhen mode and goes on while kakuhen mode
        // does: it ends with its first normal jackpot.
        if (chain_ > 0 || mode == kOutside) ++chain_;
        // A jackpot inside the mode with no chain open starts none. Kakuhen, kakuhen, normal from
        // outside is a chain of 3; a normal jackpot outside is a chain of 1. The whole chain is
        // booked in the batch where it ends.
        if (chain_ > 0 && g.jackpot == JackpotKind::Normal) {
            ++t.chains;
            t.chainJackpots += chain_;
            // Length 1 goes in slot 0, and lengths of kStreakBuckets or more share the last slot.
            ++t.chainsOf[static_cast<std::size_t>(std::min<std::int64_t>(chain_, kStreakBuckets) -
                                                  1)];
            longestStreak_ = std::max(longestStreak_, chain_);
            chain_ = 0;
        }
    }

    // With no session length the counter never moves. An unfinished session is left out of the
    // figures.
    if (sessionGames_ > 0 && ++inSession_ == sessionGames_) {
        const std::int64_t result = g.board.points - sessionStart_;
        ++t.sessions;
        t.sessionPoints += result;
        if (result > 0) ++t.sessionsAboveZero;
        ++sessionOutcomes_[result];
        sessionStart_ = g.board.points;
        inSession_ = 0;
    }
}

// Batches that do not fit make at() throw. An open chain or session in the other object is not
// carried over.
void Statistics::merge(const Statistics& o, int firstBatch) {
    for (std::size_t i = 0; i < o.batches_.size(); ++i)
        batches_.at(static_cast<std::size_t>(firstBatch) + i).add(o.batches_[i]);
    longestDrySpell_ = std::max(longestDrySpell_, o.longestDrySpell_);
    longestStreak_ = std::max(longestStreak_, o.longestStreak_);
    for (const auto& [points, count] : o.sessionOutcomes_)
        sessionOutcomes_[points] += count;
}

Tally Statistics::total() const {
    Tally t;
    for (const Tally& b : batches_)
        t.add(b);
    return t;
}

} // namespace marovel::sim
