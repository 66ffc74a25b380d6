/*
 * Turns the counts of a simulation run into figures set beside the exact theory, then adds
 * goodness-of-fit tests and a verdict. summarize() wraps the Statistics in a Builder and calls the
 * section functions, which pass small readers that pick counts out of a Tally. The Builder applies
 * those readers to the batches or to the pooled total and packs the estimate with its theory.
 * Interval and theory are both optional, and a figure lacking either drops out of the interval
 * check and the verdict. judge() must run last, because it gathers p-values from the finished
 * sections and the finished fits.
 */
#include "sim/summary.h"

#include "sim/intervals.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>
#include <limits>

namespace marovel::sim {
namespace {

// Scales a numerator so that a ratio over milliseconds comes out per hour: games averaging 6,000
// ms give 3,600,000 / 6,000 = 600 games per hour.
constexpr double kHourMs = 3'600'000.0;

// Counts stay integers until a figure is formed. Doubles hold integers exactly up to 2^53, and
// products such as points times kHourMs are then taken in floating point, where they can't
// overflow an integer.
double d(std::int64_t v) {
    return static_cast<double>(v);
}

// (base)^(k) kept as a formula: the exact fraction would have hundreds of digits.
Exact power(const Rational& base, int k) {
    // k = 0 gives 1, which the dry spell figures rely on for a bound of one game.
    return {std::pow(base.toDouble(), k), "(" + base.str() + ")^" + std::to_string(k)};
}

std::string modeName(int m) {
    return m == kOutside ? "outside kakuhen mode" : "in kakuhen mode";
}
// Becomes part of the figure keys that Summary::figure() looks up, so changing these words changes
// the keys; modeName() only feeds labels and titles.
std::string modeKey(int m) {
    return m == kOutside ? "outside" : "inside";
}

// The choice between ratio() and share() is a statistical one. share() sees only the pooled total
// and needs y to count a subset of x's independent trials. ratio() works from the separate
// batches, so it also suits sums that aren't counts and games that depend on their neighbours.
class Builder {
  public:
    explicit Builder(const Statistics& stats) : batches_(stats.batches()), total_(stats.total()) {}

    const Tally& total() const { return total_; }

    // A ratio of sums over games, its interval by batch means.
    Figure ratio(std::string key, std::string label, Format format, const TallyValue& y,
                 const TallyValue& x, std::optional<Exact> theory, std::string note = {}) const {
        return figure(ratioEstimate(batches_, y, x), std::move(key), std::move(label), format,
                      std::move(theory), std::move(note));
    }

    // A share of independent trials, its interval by Wilson's score.
    Figure share(std::string key, std::string label, Format format, const TallyValue& y,
                 const TallyValue& x, std::optional<Exact> theory, std::string note = {}) const {
        return figure(wilsonEstimate(y(total_), x(total_)), std::move(key), std::move(label),
                      format, std::move(theory), std::move(note));
    }

    static Figure figure(const Estimate& e, std::string key, std::string label, Format format,
                         std::optional<Exact> theory, std::string note) {
        Figure f{std::move(key), std::move(label),  format,         e.value,
                 std::nullopt,   std::move(theory), std::move(note)};
        // A NaN lower end marks an estimate that has a value but no usable interval. Leaving the
        // interval empty makes pValue() and within() return nothing, so the figure is shown but
        // not judged.
        if (!std::isnan(e.low)) f.interval = e;
        return f;
    }

    // With neither interval nor theory, such a figure can't enter the checked count, the verdict
    // or the precision targets.
    static Figure observedOnly(std::string key, std::string label, Format format, double value,
                               std::string note = "observed only") {
        return {std::move(key), std::move(label), format,         value,
                std::nullopt,   std::nullopt,     std::move(note)};
    }

  private:
    // A reference, not a copy: the batches must outlive the Builder. summarize() keeps the Builder
    // local to the call that receives the Statistics.
    const std::vector<Tally>& batches_;
    Tally total_;
};

// Within one mode the odds are the same from game to game, so the rates per mode are treated as
// independent trials and use share().
Section perGame(const Builder& b, const Theory& th) {
    Section s{"Per game", {}};
    for (int m = 0; m < kModes; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        const ModeTheory& mt = th.mode[mi];
        const auto games = [mi](const Tally& t) { return d(t.games[mi]); };
        s.figures.push_back(b.share(
            "reach_rate_" + modeKey(m), "reach rate, " + modeName(m), Format::Share,
            [mi](const Tally& t) { return d(t.reaches[mi]); }, games, exact(mt.reach)));
        s.figures.push_back(b.share(
            "jackpot_rate_" + modeKey(m), "jackpot rate, " + modeName(m), Format::Odds,
            [mi](const Tally& t) { return d(t.jackpots[mi]); }, games, exact(mt.jackpot),
            m == kOutside ? "the label claims 1/58.14" : "the label claims 1/7.41"));
    }
    // Over all games the rate depends on how much time was spent in each mode, and the mode
    // carries over from game to game. Wilson's interval assumes independent trials, so this figure
    // uses batch means instead.
    s.figures.push_back(b.ratio(
        "jackpot_rate", "jackpot rate, all games", Format::Odds,
        [](const Tally& t) { return d(t.jackpots[0] + t.jackpots[1]); },
        [](const Tally& t) { return d(t.allGames()); }, exact(th.jackpotPerGame)));
    return s;
}

// Covers the same reaches twice: first split into the nine actions, then grouped by how they look
// on the board. Both splits divide by the mode's reaches, so each adds up to 1 once there are
// reaches.
Section reachActions(const Builder& b, const Theory& th, int m) {
    const auto mi = static_cast<std::size_t>(m);
    const ModeTheory& mt = th.mode[mi];
    Section s{"Reach actions " + modeName(m) + " (share of reaches)", {}};
    const auto reaches = [mi](const Tally& t) { return d(t.reaches[mi]); };
    for (int a = 0; a < kActions; ++a) {
        const auto ai = static_cast<std::size_t>(a);
        std::string key(kActionLabels[ai]);
        // Keys carry no spaces: "normal reach hit" outside kakuhen mode becomes
        // "normal_reach_hit_outside".
        for (char& c : key)
            if (c == ' ') c = '_';
        s.figures.push_back(b.share(
            key + "_" + modeKey(m), std::string(kActionLabels[ai]), Format::Share,
            [mi, ai](const Tally& t) { return d(t.actions[mi][ai]); }, reaches,
            exact(mt.action[ai])));
    }
    for (int k = 0; k < kShown; ++k) {
        const auto ki = static_cast<std::size_t>(k);
        // Sums the actions that look alike. Normal reach, for instance, takes in NormalHit,
        // NormalRevival and NormalMiss.
        const auto shown = [mi, k](const Tally& t) {
            std::int64_t n = 0;
            for (int a = 0; a < kActions; ++a)
                if (shownOf(static_cast<Action>(a)) == k)
                    n += t.actions[mi][static_cast<std::size_t>(a)];
            return d(n);
        };
        // The same group without its misses; revivals count as hits through isHit(). Sharing the
        // filter of the function above keeps the numerator a subset of the denominator, as share()
        // requires.
        const auto shownHits = [mi, k](const Tally& t) {
            std::int64_t n = 0;
            for (int a = 0; a < kActions; ++a)
                if (shownOf(static_cast<Action>(a)) == k && isHit(static_cast<Action>(a)))
                    n += t.actions[mi][static_cast<std::size_t>(a)];
            return d(n);
        };
        std::string key(kShownLabels[ki]);
        for (char& c : key)
            if (c == ' ') c = '_';
        const std::string label(kShownLabels[ki]);
        s.figures.push_back(b.share("shown_" + key + "_" + modeKey(m), "shown as " + label,
                                    Format::Share, shown, reaches, exact(mt.shown[ki])));
        // Divides by the reaches shown this way, not by all reaches, so it answers how often a
        // reach of this look ends in a jackpot.
        s.figures.push_back(b.share("jackpot_per_" + key + "_" + modeKey(m),
                                    "jackpot rate of a " + label, Format::Odds, shownHits, shown,
                                    exact(mt.shownHit[ki])));
    }
    return s;
}

Section jackpots(const Builder& b, const Theory& th) {
    Section s{"Jackpots (share of jackpots)", {}};
    const auto all = [](const Tally& t) { return d(t.kinds[0] + t.kinds[1] + t.kinds[2]); };
    const std::array<std::string, kKinds> keys{"kakuhen", "relottery", "normal"};
    for (std::size_t k = 0; k < kKinds; ++k)
        s.figures.push_back(b.share(
            "jackpot_kind_" + keys[k], std::string(kKindLabels[k]), Format::Share,
            [k](const Tally& t) { return d(t.kinds[k]); }, all, exact(th.kind[k])));
    // Kakuhen jackpots and re-lotteries are added together because both lead into kakuhen mode,
    // which is why the theory here is the chance that a streak continues.
    s.figures.push_back(b.share(
        "jackpot_kind_kakuhen_or_relottery", "leading into kakuhen mode", Format::Share,
        [](const Tally& t) { return d(t.kinds[0] + t.kinds[1]); }, all, exact(th.streakContinues),
        "the label \"" + std::string(kKakuhenShareLabel) + "\" claims 48.6/100"));
    return s;
}

// Both figures go through ratio(), since games in kakuhen mode come in runs and are not
// independent draws.
Section kakuhen(const Builder& b, const Theory& th) {
    Section s{"Kakuhen mode", {}};
    s.figures.push_back(b.ratio(
        "kakuhen_game_share", "share of games played in kakuhen mode", Format::Share,
        [](const Tally& t) { return d(t.games[kInside]); },
        [](const Tally& t) { return d(t.allGames()); }, exact(th.kakuhenGames)));
    s.figures.push_back(b.ratio(
        "games_per_kakuhen_spell", "games per kakuhen spell", Format::Number,
        [](const Tally& t) { return d(t.games[kInside]); },
        [](const Tally& t) { return d(t.spells); }, exact(th.gamesPerSpell)));
    return s;
}

Section pointsAndTime(const Builder& b, const Theory& th) {
    Section s{"Points and time (a game cycle: from a game start to the next)", {}};
    const auto games = [](const Tally& t) { return d(t.allGames()); };
    const auto cycle = [](const Tally& t) { return d(t.cycleMs[0] + t.cycleMs[1]); };
    const std::string stops = "exact mean over the 14 stop positions";
    s.figures.push_back(b.ratio(
        "points_per_game", "points per game", Format::Number,
        [](const Tally& t) { return d(t.points); }, games, exact(th.pointsPerGame)));
    // A ratio of sums, not a mean of hourly rates per game. Two games paying 10 and 0 points in
    // 4,000 and 6,000 ms give 10 * 3,600,000 / 10,000 = 3,600 points per hour; long games thus
    // weigh more than short ones.
    s.figures.push_back(b.ratio(
        "points_per_hour", "points per machine-hour", Format::Number,
        [](const Tally& t) { return d(t.points) * kHourMs; }, cycle, exact(th.pointsPerHour),
        stops));
    s.figures.push_back(b.ratio(
        "games_per_hour", "games per machine-hour", Format::Number,
        [](const Tally& t) { return d(t.allGames()) * kHourMs; }, cycle, exact(th.gamesPerHour),
        stops));
    for (int m = 0; m < kModes; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        s.figures.push_back(b.ratio(
            "game_ms_" + modeKey(m), "game cycle in ms, " + modeName(m), Format::Number,
            [mi](const Tally& t) { return d(t.cycleMs[mi]); },
            [mi](const Tally& t) { return d(t.games[mi]); }, exact(th.mode[mi].meanCycleMs),
            stops));
    }
    s.figures.push_back(b.ratio("game_ms", "game cycle in ms, all games", Format::Number, cycle,
                                games, exact(th.meanCycleMs), stops));
    return s;
}

Section drySpells(const Builder& b, const Theory& th, const Statistics& stats) {
    Section s{"Dry spells (games from one payout to the next)", {}};
    for (int m = 0; m < kModes; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        const Rational jackpot = th.mode[mi].jackpot;
        const auto spells = [mi](const Tally& t) { return d(t.drySpells[mi]); };
        s.figures.push_back(b.ratio(
            "dry_spell_mean_" + modeKey(m), "mean, " + modeName(m), Format::Number,
            [mi](const Tally& t) { return d(t.drySpellGames[mi]); }, spells,
            exact(th.mode[mi].meanDrySpell)));
        // Generic because the two modes have their own bounds and their own counter arrays. The
        // counter at index i must belong to the bound at index i. Lasting at least N games means N
        // - 1 games without a jackpot first, hence the exponent: at a jackpot rate of 1/4, lasting
        // 3 games or more has chance (3/4)^2 = 9/16.
        const auto add = [&](auto& bounds, auto member) {
            for (std::size_t i = 0; i < bounds.size(); ++i) {
                const int atLeast = bounds[i];
                s.figures.push_back(b.share(
                    "dry_spell_" + modeKey(m) + "_at_least_" + std::to_string(atLeast),
                    "  lasting " + std::to_string(atLeast) + " games or more", Format::Share,
                    [member, i](const Tally& t) { return d((t.*member)[i]); }, spells,
                    power(Rational(1) - jackpot, atLeast - 1), "geometric law"));
            }
        };
        if (m == kOutside)
            add(kDryOutside, &Tally::dryOutsideAtLeast);
        else
            add(kDryInside, &Tally::dryInsideAtLeast);
    }
    // The exponent is held at zero when no dry spell was recorded, so the chance is then 1 rather
    // than a negative power.
    const std::int64_t longest = stats.longestDrySpell();
    const Exact chance = power(Rational(1) - th.mode[kOutside].jackpot,
                               static_cast<int>(std::max<std::int64_t>(longest - 1, 0)));
    // The chance is for a single dry spell, not for the longest of many. A small value is
    // therefore no alarm by itself: at a chance of 0.00001, a run of 100,000 spells can expect
    // about one.
    char note[160];
    std::snprintf(note, sizeof note,
                  "observed only; one dry spell outside kakuhen mode lasts this long with "
                  "chance %.3g",
                  chance.value);
    s.figures.push_back(Builder::observedOnly("dry_spell_longest", "longest dry spell",
                                              Format::Whole, d(longest), note));
    return s;
}

Section streaks(const Builder& b, const Theory& th, const Statistics& stats) {
    Section s{"Streaks (jackpots per chain: from a jackpot outside kakuhen mode while kakuhen "
              "mode goes on)",
              {}};
    const auto chains = [](const Tally& t) { return d(t.chains); };
    s.figures.push_back(
        Builder::observedOnly("chains", "chains", Format::Whole, d(b.total().chains), "count"));
    s.figures.push_back(b.ratio(
        "streak_mean", "mean jackpots per chain", Format::Number,
        [](const Tally& t) { return d(t.chainJackpots); }, chains, exact(th.meanStreak)));
    // Chains of k jackpots are counted at index k - 1. The last bucket also holds all longer
    // chains, so it is compared with streakAtLeast() while the others use streakShare().
    for (int k = 1; k <= kStreakBuckets; ++k) {
        const auto ki = static_cast<std::size_t>(k - 1);
        const bool last = k == kStreakBuckets;
        s.figures.push_back(b.share(
            "streak_" + std::to_string(k) + (last ? "_or_more" : ""),
            "  " + std::to_string(k) +
                (last     ? " jackpots or more"
                 : k == 1 ? " jackpot"
                          : " jackpots"),
            Format::Share, [ki](const Tally& t) { return d(t.chainsOf[ki]); }, chains,
            exact(last ? th.streakAtLeast(k) : th.streakShare(k))));
    }
    s.figures.push_back(Builder::observedOnly("streak_longest", "longest chain", Format::Whole,
                                              d(stats.longestStreak())));
    return s;
}

// Called only when the session length is above zero.
Section sessions(const Builder& b, const Theory& th, const Statistics& stats) {
    const std::int64_t k = stats.sessionGames();
    Section s{"Sessions of " + std::to_string(k) + " games (points at the end)", {}};
    const auto count = [](const Tally& t) { return d(t.sessions); };
    s.figures.push_back(Builder::observedOnly("sessions", "sessions", Format::Whole,
                                              d(b.total().sessions), "count"));
    // The mean of a sum is the sum of the means even when games depend on each other, so k times
    // the points per game holds if the machine starts in its long-run state.
    s.figures.push_back(b.ratio(
        "session_mean", "mean", Format::Number, [](const Tally& t) { return d(t.sessionPoints); },
        count, exact(Rational(k) * th.pointsPerGame),
        "theory: from a machine in its long-run state"));
    // Median and spread from the distribution of outcomes.
    const auto& outcomes = stats.sessionOutcomes();
    // Outcomes are pairs of final points and how many sessions ended there, so each value is
    // weighted by its count.
    std::int64_t n = 0;
    double sum = 0;
    for (const auto& [points, c] : outcomes)
        n += c, sum += d(points) * d(c);
    // Both stay NaN when no session has finished.
    double median = std::numeric_limits<double>::quiet_NaN(), sd = median;
    if (n > 0) {
        const double mean = sum / d(n);
        double squares = 0;
        for (const auto& [points, c] : outcomes)
            squares += (d(points) - mean) * (d(points) - mean) * d(c);
        // The sample deviation divides by n - 1, so a single session yields a median but leaves
        // the deviation NaN.
        if (n > 1) sd = std::sqrt(squares / d(n - 1));
        // The middle one, or the mean of the middle two.
        const auto at = [&](std::int64_t index) {
            // Walks the running count until it passes the zero-based index, which gives a true
            // rank only if the outcomes come in ascending order of points. With two sessions at 0
            // and two at 10, index 1 gives 0 and index 2 gives 10.
            std::int64_t seen = 0;
            for (const auto& [points, c] : outcomes)
                if (index < (seen += c)) return d(points);
            return std::numeric_limits<double>::quiet_NaN();
        };
        // For odd n both indices are the same: n = 5 reads index 2 twice. For n = 4 it averages
        // indices 1 and 2.
        median = (at((n - 1) / 2) + at(n / 2)) / 2;
    }
    s.figures.push_back(Builder::observedOnly("session_median", "median", Format::Number, median));
    s.figures.push_back(
        Builder::observedOnly("session_sd", "standard deviation", Format::Number, sd));
    s.figures.push_back(b.share(
        "session_above_zero", "share ending above zero", Format::Share,
        [](const Tally& t) { return d(t.sessionsAboveZero); }, count, std::nullopt,
        "observed only"));
    return s;
}

std::vector<double> counts(const auto& array) {
    std::vector<double> v;
    for (const std::int64_t c : array)
        v.push_back(d(c));
    return v;
}

// Each test pairs counts with shares by position, so both lists must keep the same order. Only the
// streak test passes true for the tail: its buckets are ordered by length, so neighbours can be
// merged sensibly, while actions, kinds and symbols have no such order.
std::vector<FitTest> fits(const Tally& t, const Theory& th) {
    std::vector<FitTest> out;
    for (int m = 0; m < kModes; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        std::vector<double> shares;
        for (const Rational& r : th.mode[mi].action)
            shares.push_back(r.toDouble());
        out.push_back(pearson("reach_actions_" + modeKey(m), "reach actions, " + modeName(m),
                              counts(t.actions[mi]), shares, false));
    }
    std::vector<double> kinds;
    for (const Rational& r : th.kind)
        kinds.push_back(r.toDouble());
    out.push_back(pearson("jackpot_kinds", "jackpot kinds", counts(t.kinds), kinds, false));
    out.push_back(pearson("jackpot_symbols", "symbol of the jackpot", counts(t.jackpotSymbols),
                          std::vector<double>(kSymbols, 1.0 / kSymbols), false));
    // Mirrors the bucket rule of streaks(): the open-ended last share matches the open-ended last
    // counter, so the shares cover chains of every length.
    std::vector<double> chains;
    for (int k = 1; k <= kStreakBuckets; ++k)
        chains.push_back(
            (k == kStreakBuckets ? th.streakAtLeast(k) : th.streakShare(k)).toDouble());
    out.push_back(pearson("streaks", "jackpots per chain", counts(t.chainsOf), chains, true));
    return out;
}

// Collects every p-value that exists and isn't NaN, from fits and figures alike.
Verdict judge(const Summary& s) {
    Verdict v;
    std::vector<std::pair<std::string, double>> ps;
    for (const FitTest& f : s.fits)
        if (f.p) ps.emplace_back(f.key, *f.p);
    for (const Section& sec : s.sections)
        for (const Figure& f : sec.figures)
            if (const auto p = f.pValue(); p && !std::isnan(*p)) ps.emplace_back(f.key, *p);
    // Must be known before the comparison, because the level is divided by the number of tests to
    // keep the chance of a false alarm over the whole summary near or below that level. At a level
    // of 0.05 and 50 tests, a p-value would have to fall below 0.001. With no tests the loop
    // doesn't run, so nothing is divided by zero.
    v.tests = static_cast<int>(ps.size());
    for (const auto& [key, p] : ps)
        if (p < v.level / v.tests) v.failing.push_back(key);
    return v;
}

} // namespace

// Pearson's chi-squared test of counts against theoretical shares. Sparse cells are merged first;
// if too few remain, the result comes back without a p-value. shares needs an entry for each
// observed count.
FitTest pearson(std::string key, std::string label, const std::vector<double>& observed,
                const std::vector<double>& shares, bool tail) {
    FitTest f{std::move(key), std::move(label), 0, 0, 0, std::nullopt};
    double n = 0;
    for (const double o : observed)
        n += o;
    struct Cell {
        double observed, expected;
    };
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < observed.size(); ++i)
        cells.push_back({observed[i], n * shares[i]});
    // The chi-squared distribution is only an approximation, and the usual rule of thumb wants at
    // least 5 expected in a cell.
    constexpr double kLeast = 5;
    if (tail) {
        // Folds the last cell into its neighbour until it is large enough. Expected counts of 50,
        // 30, 17 and 3 become 50, 30 and 20. Observed and expected move together, so the totals
        // are kept.
        while (cells.size() > 1 && cells.back().expected < kLeast) {
            const Cell last = cells.back();
            cells.pop_back();
            cells.back().observed += last.observed;
            cells.back().expected += last.expected;
        }
    } else {
        // Without an order, all sparse cells go into one pool. Expected counts of 3, 4 and 93 give
        // a pool of 7, which stands as its own cell.
        Cell pool{0, 0};
        std::vector<Cell> kept;
        bool pooled = false;
        for (const Cell& c : cells) {
            if (c.expected < kLeast) {
                pool.observed += c.observed;
                pool.expected += c.expected;
                pooled = true;
            } else {
                kept.push_back(c);
            }
        }
        if (pooled) {
            // A pool that is still sparse joins the smallest regular cell: expected counts of 2,
            // 30 and 68 end as 32 and 68. If every cell was sparse there is nothing to join, and
            // the pool remains as the only cell.
            if (pool.expected < kLeast && !kept.empty()) {
                auto smallest = std::min_element(kept.begin(), kept.end(), [](auto& a, auto& b) {
                    return a.expected < b.expected;
                });
                smallest->observed += pool.observed;
                smallest->expected += pool.expected;
            } else {
                kept.push_back(pool);
            }
        }
        cells = std::move(kept);
    }
    f.categories = static_cast<int>(cells.size());
    // One cell can't disagree with its own total, so no test is possible. The size check comes
    // first and also keeps front() from being called on an empty list. The front cell is checked
    // because tail merging looks only at the back.
    if (cells.size() < 2 || cells.front().expected < kLeast) return f;
    for (const Cell& c : cells)
        f.chiSquare += (c.observed - c.expected) * (c.observed - c.expected) / c.expected;
    // One degree is lost to the fixed total and no more, since the shares come from theory and
    // aren't fitted to the counts.
    f.df = f.categories - 1;
    // The complement computes the upper tail directly; 1 - cdf would lose very small p-values to
    // rounding.
    f.p = boost::math::cdf(
        boost::math::complement(boost::math::chi_squared_distribution<double>(f.df), f.chiSquare));
    return f;
}

// The pointer leads into this Summary's own sections, so it is valid only while they stay
// unchanged. Returns null for an unknown key.
const Figure* Summary::figure(const std::string& key) const {
    for (const Section& sec : sections)
        for (const Figure& f : sec.figures)
            if (f.key == key) return &f;
    return nullptr;
}

std::optional<double> relativeHalfWidth(const Figure& f) {
    if (!f.interval || !f.theory || f.theory->value == 0) return std::nullopt;
    return (f.interval->high - f.interval->low) / 2 / std::abs(f.theory->value);
}

std::vector<std::string> precisionTargets() {
    std::vector<std::string> keys;
    // Summarizes an empty run just to list the keys, which works because figures and their theory
    // are set up even when the counts are zero. Session figures are listed only if a default
    // Statistics has a session length above zero.
    for (const Section& sec : summarize(Statistics(), RunInfo{}).sections)
        for (const Figure& f : sec.figures)
            if (f.theory && f.theory->value != 0 && f.key.find("longest") == std::string::npos &&
                f.note != "observed only")
                keys.push_back(f.key);
    return keys;
}

Exact exact(const Rational& r) {
    return {r.toDouble(), r.str()};
}

std::optional<double> Figure::pValue() const {
    if (!interval || !theory) return std::nullopt;
    // The sim:: prefix is needed because this member hides the free function of the same name.
    return sim::pValue(*interval, theory->value);
}

std::optional<bool> Figure::within() const {
    if (!interval || !theory) return std::nullopt;
    // Both ends count as inside.
    return interval->low <= theory->value && theory->value <= interval->high;
}

Summary summarize(const Statistics& stats, const RunInfo& run) {
    const Theory& th = theory();
    const Builder b(stats);
    Summary s{run, {}, 0, 0, 0, {}, {}};
    // Batches without a game are left out of the reported number.
    for (const Tally& t : stats.batches())
        if (t.allGames() > 0) ++s.batches;
    s.sections.push_back(perGame(b, th));
    s.sections.push_back(reachActions(b, th, kOutside));
    s.sections.push_back(reachActions(b, th, kInside));
    s.sections.push_back(jackpots(b, th));
    s.sections.push_back(kakuhen(b, th));
    s.sections.push_back(pointsAndTime(b, th));
    s.sections.push_back(drySpells(b, th, stats));
    s.sections.push_back(streaks(b, th, stats));
    if (stats.sessionGames() > 0) s.sections.push_back(sessions(b, th, stats));
    for (const Section& sec : s.sections)
        for (const Figure& f : sec.figures)
            if (const auto w = f.within()) {
                // The enclosing condition tests only that an answer exists; *w is the answer
                // itself. A figure outside its interval therefore still counts as checked.
                ++s.checked;
                if (*w) ++s.withinCount;
            }
    s.fits = fits(b.total(), th);
    s.verdict = judge(s);
    return s;
}

} // namespace marovel::sim
