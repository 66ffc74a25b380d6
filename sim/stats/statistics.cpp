// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/stats/statistics.h"

#include "rules/machine_clock.h"
#include "rules/machine_file.h"

#include <algorithm>

namespace marovel::sim {
namespace {

// Counts a machine's games into tallies, one per batch, and combines the tallies of several
// machines or stretches of a run. Statistics::add() takes each game through the dry spell, jackpot
// and session steps in that order, and these share the machine's course: games since the last
// payout, the chain under way, the session's start. That course is kept apart from the counts, so
// takeNew() can hand the counts over while spells and chains run on. merge() adds batches position
// by position, while append() puts them at the end.
void addInto(std::int64_t& a, std::int64_t b) {
    a += b;
}
// Nested arrays, such as the actions per mode, recurse here until the plain counts reach the
// overload above.
template <class T, std::size_t N> void addInto(std::array<T, N>& a, const std::array<T, N>& b) {
    for (std::size_t i = 0; i < N; ++i)
        addInto(a[i], b[i]);
}

} // namespace

void Tally::add(const Tally& o) {
    std::apply([&](auto... member) { (addInto(this->*member, o.*member), ...); }, fields());
}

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
    // Not an index: a caller must rule out ReachAction::None first, as Statistics::add() does.
    return -1;
}

Statistics::Statistics(int segments, std::int64_t sessionGames)
    : batches_(static_cast<std::size_t>(std::max(segments, 0))), sessionGames_(sessionGames) {}

void Statistics::add(const GameRecord& g, int segment) {
    Tally& t = batches_[static_cast<std::size_t>(segment)];
    const int mode = g.kakuhen ? kInside : kOutside;
    const auto m = static_cast<std::size_t>(mode);

    ++t.games[m];
    t.cycleMs[m] += g.endMs - g.startMs + kNextGame;
    t.points += g.board.points - lastPoints_;
    lastPoints_ = g.board.points;
    if (g.kakuhen && !lastInside_) ++t.spells;
    if (!fates_.empty()) countFates(t);
    followModes(t, g);
    lastInside_ = g.kakuhen;
    if (g.reach != ReachAction::None) {
        ++t.reaches[m];
        ++t.actions[m][static_cast<std::size_t>(actionIndex(g))];
    }
    addDrySpell(t, mode);
    if (g.jackpot != JackpotKind::None) addJackpot(t, g, mode);
    if (sessionGames_ > 0) {
        // The game's cost came off at its start, its payout on at its end.
        const std::int64_t paid = g.jackpot != JackpotKind::None ? kMarovel.payout : 0;
        sessionLow_ = std::min(sessionLow_, g.board.points - paid - sessionStart_);
        if (++inSession_ == sessionGames_) endSession(t, g.board.points);
    }
}

// A dry spell runs from one payout to the next, and counts in the mode it began in: without ST
// all of it lies in that mode, as the mode changes only at jackpots; with ST a spell begun in
// kakuhen mode goes on at the outside odds once the ST has run out.
void Statistics::addDrySpell(Tally& t, int mode) {
    const auto m = static_cast<std::size_t>(mode);
    ++sincePayout_;
    ++played_;
    longestDrySpell_ = std::max(longestDrySpell_, sincePayout_);
    if (sincePayout_ == 1) {
        ++t.drySpellsBegun[m];
        spellMode_ = mode;
    }
    spellStarts_[static_cast<std::size_t>(played_) % kSpellWindow] =
        sincePayout_ == 1 ? static_cast<std::uint8_t>(1 + mode) : 0;
    // This game is the k-th of the spells begun k - 1 games ago: they were at risk of it.
    const auto beganAgo = [&](int k) {
        return played_ >= k ? spellStarts_[static_cast<std::size_t>(played_ - k + 1) % kSpellWindow]
                            : 0;
    };
    for (std::size_t i = 0; i < kDryOutside.size(); ++i) {
        if (beganAgo(kDryOutside[i]) == 1 + kOutside) ++t.dryOutsideAtRisk[i];
        if (spellMode_ == kOutside && sincePayout_ == kDryOutside[i]) ++t.dryOutsideAtLeast[i];
    }
    for (std::size_t i = 0; i < kDryInside.size(); ++i) {
        if (beganAgo(kDryInside[i]) == 1 + kInside) ++t.dryInsideAtRisk[i];
        if (spellMode_ == kInside && sincePayout_ == kDryInside[i]) ++t.dryInsideAtLeast[i];
    }
}

void Statistics::addJackpot(Tally& t, const GameRecord& g, int mode) {
    const auto m = static_cast<std::size_t>(mode);
    ++t.jackpots[m];
    const int kind = g.jackpot == JackpotKind::Kakuhen     ? 0
                     : g.jackpot == JackpotKind::Relottery ? 1
                                                           : 2;
    ++t.kinds[static_cast<std::size_t>(kind)];
    if (g.left >= 0 && g.left < kSymbolCount) ++t.jackpotSymbols[static_cast<std::size_t>(g.left)];
    if (mode == kInside && g.jackpot == JackpotKind::Normal) ++t.spellsEnded;

    ++t.drySpells[m];
    t.drySpellGames[m] += sincePayout_;
    sincePayout_ = 0;

    // A chain begins with a jackpot outside kakuhen mode and goes on while kakuhen mode does:
    // it ends with its first normal jackpot. Without ST and jitan the jackpot's kind decides at
    // once whether the chain goes on; with them the chain's next games decide it, and a chain
    // that its machine's end cuts before then is at risk of ending at no jackpot.
    if (chain_ > 0 || mode == kOutside) {
        ++chain_;
        const Rules& r = playedRules();
        if (r.stGames == 0 && r.jitanGames == 0) {
            ++t.chainReached[static_cast<std::size_t>(
                std::min<std::int64_t>(chain_, kStreakBuckets) - 1)];
        } else {
            // Decided within the longer of the ST and jitan, whatever the jackpot's kind: a
            // window that hung on the kind would keep near a machine's end the jackpots that
            // go on at once and leave out those whose jitan may end the chain.
            fates_.push_back({played_ + std::max(r.stGames, r.jitanGames) + 1, chain_, false});
        }
    }
    // With jitan a normal jackpot leads into it, and the chain goes on while jitan does.
    if (chain_ > 0 && g.jackpot == JackpotKind::Normal && playedRules().jitanGames == 0)
        endChain(t);
}

// With ST or jitan a chain's jackpot counts at risk, and as the chain's end where it ended it,
// once the games that decide it have all been played, whether it went on sooner or not: the game
// after the longer of an ST and a jitan. Counted when the chain went on, a machine's end would
// keep the jackpots that went on and leave out those that ended their chain.
void Statistics::countFates(Tally& t) {
    const std::int64_t now = played_ + 1;
    std::erase_if(fates_, [&](const Fate& f) {
        if (f.due > now) return false;
        const auto bucket =
            static_cast<std::size_t>(std::min<std::int64_t>(f.jackpots, kStreakBuckets) - 1);
        ++t.chainReached[bucket];
        if (f.ended) {
            ++t.chains;
            t.chainJackpots += f.jackpots;
            ++t.chainsOf[bucket];
        }
        return true;
    });
}

void Statistics::endChain(Tally& t) {
    if (!fates_.empty() && fates_.back().jackpots == chain_) {
        // Its last jackpot is counted, ended, when its games are played.
        fates_.back().ended = true;
        longestStreak_ = std::max(longestStreak_, chain_);
        chain_ = 0;
        return;
    }
    ++t.chains;
    t.chainJackpots += chain_;
    ++t.chainsOf[static_cast<std::size_t>(std::min<std::int64_t>(chain_, kStreakBuckets) - 1)];
    longestStreak_ = std::max(longestStreak_, chain_);
    chain_ = 0;
}

// ST and jitan, followed from the games as the machine plays them: kakuhen mode that ends
// without a jackpot has run out of ST games, and the jitan games are counted after each normal
// jackpot. A chain ends at the first game outside kakuhen mode and jitan.
void Statistics::followModes(Tally& t, const GameRecord& g) {
    const Rules& r = playedRules();
    if (r.stGames == 0 && r.jitanGames == 0) return;
    if (!g.kakuhen && lastInside_ && !lastJackpot_) ++t.spellsEnded;
    const bool jitan = !g.kakuhen && jitanLeft_ > 0;
    if (jitan) --jitanLeft_;
    if (!g.kakuhen && !jitan && chain_ > 0) endChain(t);
    if (g.jackpot == JackpotKind::Normal)
        jitanLeft_ = r.jitanGames;
    else if (g.jackpot != JackpotKind::None)
        jitanLeft_ = 0;
    lastJackpot_ = g.jackpot != JackpotKind::None;
}

void Statistics::endSession(Tally& t, std::int64_t points) {
    const std::int64_t result = points - sessionStart_;
    ++t.sessions;
    t.sessionPoints += result;
    if (result > 0) ++t.sessionsAboveZero;
    ++sessionOutcomes_[result];
    ++sessionLowest_[sessionLow_];
    sessionLow_ = 0;
    sessionStart_ = points;
    inSession_ = 0;
}

void Statistics::merge(const Statistics& o, int firstBatch) {
    for (std::size_t i = 0; i < o.batches_.size(); ++i)
        batches_.at(static_cast<std::size_t>(firstBatch) + i).add(o.batches_[i]);
    longestDrySpell_ = std::max(longestDrySpell_, o.longestDrySpell_);
    longestStreak_ = std::max(longestStreak_, o.longestStreak_);
    for (const auto& [points, count] : o.sessionOutcomes_)
        sessionOutcomes_[points] += count;
    for (const auto& [points, count] : o.sessionLowest_)
        sessionLowest_[points] += count;
}

Statistics::Statistics(std::vector<Tally> batches, std::int64_t sessionGames,
                       std::int64_t longestDrySpell, std::int64_t longestStreak,
                       std::map<std::int64_t, std::int64_t> sessionOutcomes,
                       std::map<std::int64_t, std::int64_t> sessionLowest)
    : batches_(std::move(batches)), sessionGames_(sessionGames), longestDrySpell_(longestDrySpell),
      longestStreak_(longestStreak), sessionOutcomes_(std::move(sessionOutcomes)),
      sessionLowest_(std::move(sessionLowest)) {}

Statistics Statistics::takeNew() {
    Statistics taken(std::move(batches_), sessionGames_, longestDrySpell_, longestStreak_,
                     std::move(sessionOutcomes_), std::move(sessionLowest_));
    batches_.assign(taken.batches_.size(), Tally{});
    sessionOutcomes_.clear();
    sessionLowest_.clear();
    return taken;
}

void Statistics::append(const Statistics& o, std::size_t maxBatches) {
    const std::size_t most = std::max<std::size_t>(maxBatches - maxBatches % 2, 2);
    for (const Tally& t : o.batches_) {
        // Each batch takes `perBatch_` of the parts appended, so that all but the last hold
        // equally many games: batch means weigh every batch alike, and batches of unequal
        // sizes would make the spread seem smaller than it is.
        if (pending_ == 0)
            batches_.push_back(t);
        else
            batches_.back().add(t);
        if (++pending_ < perBatch_) continue;
        pending_ = 0;
        if (batches_.size() < most) continue;
        // Neighbours joined: batches stay runs of consecutive parts, each twice as long.
        std::vector<Tally> joined;
        for (std::size_t i = 0; i < batches_.size(); i += 2) {
            joined.push_back(batches_[i]);
            if (i + 1 < batches_.size()) joined.back().add(batches_[i + 1]);
        }
        batches_ = std::move(joined);
        perBatch_ *= 2;
    }
    longestDrySpell_ = std::max(longestDrySpell_, o.longestDrySpell_);
    longestStreak_ = std::max(longestStreak_, o.longestStreak_);
    for (const auto& [points, count] : o.sessionOutcomes_)
        sessionOutcomes_[points] += count;
    for (const auto& [points, count] : o.sessionLowest_)
        sessionLowest_[points] += count;
}

Tally Statistics::total() const {
    Tally t;
    for (const Tally& b : batches_)
        t.add(b);
    return t;
}

} // namespace marovel::sim
