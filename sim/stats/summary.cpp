// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/stats/summary.h"

#include "rules/machine_clock.h"
#include "rules/machine_file.h"
#include "rules/theory.h"
#include "sim/stats/intervals.h"
#include "sim/stats/verdict.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

namespace marovel::sim {
namespace {

// Turns the tallies of a run into figures with intervals and p-values, sets them beside the theory
// and reduces the tests to one verdict. summarize() first works out which theory the run's shape
// allows, then has one function build each section, reading the batches and their sum through
// Builder. Figures whose theory does not fit the run stay visible but are marked as not judged.
// The fit tests follow from the summed counts, and judge() comes last because it reads the
// finished sections and fits.
constexpr double kHourMs = kMsPerHour;

double d(std::int64_t v) {
    return static_cast<double>(v);
}

// (base)^(k) kept as a formula: the exact fraction would have hundreds of digits.
Exact power(const Rational& base, int k) {
    return {std::pow(base.toDouble(), k), "(" + base.str() + ")^" + std::to_string(k)};
}

// A figure a label claims, as the label writes it.
std::string claimed(const char* format, double v) {
    char text[32];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

std::string modeName(int m) {
    return m == kOutside ? "outside kakuhen mode" : "in kakuhen mode";
}
std::string modeKey(int m) {
    return m == kOutside ? "outside" : "inside";
}

// What the run's shape allows: the theory of the run actually played.
struct Scope {
    // Every machine played exactly n games from its start: the share of games in kakuhen mode,
    // and the figures over all games that follow from it, have an exact theory for n games.
    std::optional<std::int64_t> n;
    // Runs long enough, and machines few enough, that a machine's start weighs nothing against
    // the figures' spread: the long-run theory of the game's timing and of sessions holds.
    bool longRun = false;
    std::int64_t perMachine = 0;
    // The machines stop at a machine time, not at a game count.
    bool byTime = false;
    // The games the chain of modes takes to forget its state (the theory's memoryGames), and
    // the weight of a machine's start outside against its spread (startWeight).
    double memory = 0, startWeight = 0;
};

// Batch means want each batch to be a stretch of one machine's games this many times the chain's
// memory. The run's layout cuts batches of at least 500 games, enough for a memory up to 13.9
// games, as the built-in machine's 13.6; a long ST or jitan remembers for hundreds of games.
constexpr double kBatchMemories = 36;
constexpr double kLayoutBatchGames = 500;
// How much a machine's start outside weighs against the spread of its games, as the two modes
// of a chain that forgets in `memory` games give it: the start leaves a run short of memory *
// away games away from the outside mode (away its long-run share), give or take as many, against
// a variance per game of the share away of outside * away * (2 memory - 1). The square of the
// first over the second, about memory * away / (2 outside): 0.84 for the built-in machine.
double startWeight(const Theory& th, double memory) {
    const double away = (th.kakuhenGames + th.jitanGames).toDouble(), outside = 1 - away;
    if (memory <= 0 || away <= 0) return 0;
    if (!(outside > 0)) return std::numeric_limits<double>::infinity();
    return memory * memory * away * away / (outside * away * (2 * memory - 1));
}

Scope scopeOf(const RunInfo& r) {
    Scope sc;
    const std::int64_t machines = std::max(r.machines, 1);
    if (r.gamesEach && *r.gamesEach > 0 && !r.hoursEach && r.games % *r.gamesEach == 0 &&
        r.games > 0)
        sc.n = *r.gamesEach;
    sc.perMachine = sc.n ? *sc.n : r.games / machines;
    sc.byTime = r.hoursEach.has_value();
    sc.memory = theory().memoryGames();
    sc.startWeight = startWeight(theory(), sc.memory);
    // A machine's start shifts a sum by its weight in games' worth; against the spread of all
    // games it weighs sqrt(machines * weight / games per machine): a tenth at most.
    sc.longRun = static_cast<double>(sc.perMachine) >=
                 100.0 * static_cast<double>(machines) * std::max(1.0, sc.startWeight);
    return sc;
}

std::string longRunNote(const Scope& sc) {
    return "long-run theory; not in the verdict: " + std::to_string(sc.perMachine) +
           " games per machine are too few for it";
}

std::string gamesText(double games) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", games);
    return text;
}

// The batches the intervals come from: those of the run, or, when a batch holds a stretch of
// one machine's games shorter than kBatchMemories times the chain's memory, neighbours of one
// machine joined until it does (whole machines at the most). Batches of whole machines are
// independent as they are. `shortNote`: why a figure has no interval when too few are left.
std::vector<Tally> soundBatches(const Statistics& stats, const RunInfo& run, const Scope& sc,
                                std::string& shortNote) {
    const std::vector<Tally>& batches = stats.batches();
    const double need = kBatchMemories * sc.memory;
    const auto count = static_cast<std::int64_t>(batches.size());
    const std::int64_t machines = std::max(run.machines, 1);
    // The start's randomness lies in a machine's first batch alone: the batches of one machine
    // tell its spread only where it weighs a hundredth of the machine's.
    const bool startWeighs = static_cast<double>(sc.perMachine) < 100 * sc.startWeight;
    if ((need <= kLayoutBatchGames && !startWeighs) || count == 0) return batches;
    const bool precise = !run.precisionTarget.empty();
    if (!precise && count <= machines) return batches;
    std::int64_t games = 0;
    for (const Tally& t : batches)
        games += t.allGames();
    // Segments of each machine in turn; a run until precise interleaves the machines' rounds,
    // so its batches hold each machine's stretch of games per batch at the least.
    const std::int64_t stretch = precise || count % machines != 0 ? count : count / machines;
    const double perBatch = static_cast<double>(games) / static_cast<double>(count) /
                            (precise ? static_cast<double>(machines) : 1.0);
    if (perBatch >= need && !startWeighs) return batches;
    const auto group = startWeighs
                           ? static_cast<std::size_t>(stretch)
                           : static_cast<std::size_t>(std::ceil(need / std::max(perBatch, 1.0)));
    std::vector<Tally> joined = joinBatches(batches, static_cast<std::size_t>(stretch),
                                            std::min(group, static_cast<std::size_t>(stretch)));
    shortNote = startWeighs
                    ? "too short to judge: one machine's start outside weighs too much against "
                      "its spread for batch means (weight " +
                          gamesText(sc.startWeight) + ")"
                    : "too short to judge: batch means want stretches of one machine of " +
                          gamesText(need) + " games, " +
                          std::to_string(static_cast<int>(kBatchMemories)) +
                          " times the chain's memory of " + gamesText(sc.memory) + " games";
    return joined;
}

// The interval of a mean y / x games per event from the Wilson interval of x events in y games.
Estimate meanPerEvent(double events, double games) {
    const Estimate w = wilsonEstimate(events, games);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Without an event there is no finite mean to give. The NaN bounds make Builder::figure()
    // leave the interval out, so the figure takes no part in the checks.
    if (events <= 0 || std::isnan(w.value)) return {nan, nan, nan};
    // Turning a rate over swaps its ends: rates from 0.04 to 0.08 become 12.5 to 25 games per
    // event.
    return {games / events, w.high > 0 ? 1 / w.high : nan, w.low > 0 ? 1 / w.low : nan};
}

// Counts arrive as doubles because the tally functions return them so; rounding, not cutting,
// gives the whole number back for the binomial test.
std::int64_t whole(double v) {
    return static_cast<std::int64_t>(std::llround(v));
}

class Builder {
  public:
    Builder(const Statistics& stats, const std::vector<Tally>& batches, std::string shortNote)
        : batches_(batches), total_(stats.total()), shortNote_(std::move(shortNote)) {}

    const Tally& total() const { return total_; }

    // A ratio of sums over games, its interval by batch means.
    Figure ratio(std::string key, std::string label, Format format, const TallyValue& y,
                 const TallyValue& x, std::optional<Exact> theory, std::string note = {}) const {
        Figure f = figure(ratioEstimate(batches_, y, x), std::move(key), std::move(label), format,
                          std::move(theory), std::move(note));
        if (!f.interval && !shortNote_.empty()) f.note = shortNote_;
        return f;
    }

    // A share of independent trials, its interval by Wilson's score, its p-value exact.
    Figure share(std::string key, std::string label, Format format, const TallyValue& y,
                 const TallyValue& x, std::optional<Exact> theory, std::string note = {}) const {
        Figure f = figure(wilsonEstimate(y(total_), x(total_)), std::move(key), std::move(label),
                          format, std::move(theory), std::move(note));
        // The test reads f.theory because the parameter has been moved from by now. Without theory
        // or without trials there is nothing to test, and exactP stays empty.
        if (f.theory && x(total_) > 0)
            f.exactP = binomialP(whole(y(total_)), whole(x(total_)), f.theory->value);
        return f;
    }

    static Figure figure(const Estimate& e, std::string key, std::string label, Format format,
                         std::optional<Exact> theory, std::string note) {
        Figure f{std::move(key),    std::move(label), format,       e.value, std::nullopt,
                 std::move(theory), std::move(note),  std::nullopt, true,    {}};
        if (!std::isnan(e.low)) f.interval = e;
        // A chance or a share lies within 0 and 1, and so does its interval: a normal interval
        // over few batches may reach past them, and "-0 - 1/7.834" is no interval of a chance.
        if (f.interval && (format == Format::Share || format == Format::Odds)) {
            f.interval->low = std::max(0.0, f.interval->low);
            f.interval->high = std::min(1.0, f.interval->high);
        }
        return f;
    }

    static Figure observedOnly(std::string key, std::string label, Format format, double value,
                               std::string note = "observed only") {
        return {std::move(key), std::move(label), format,       value, std::nullopt,
                std::nullopt,   std::move(note),  std::nullopt, true,  {}};
    }

  private:
    const std::vector<Tally>& batches_;
    Tally total_;
    std::string shortNote_;
};

// A value for runs of n games from the machine's start.
Exact ofRun(double value, std::int64_t n) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g (%lld games)", value, static_cast<long long>(n));
    return {value, text};
}

// The points per game of runs of sc.n games, from the shares of their games in kakuhen mode
// and in jitan.
double pointsOfRun(const Scope& sc, double inside, double jackpotsOfRun) {
    const Rules& r = playedRules();
    const double jitan = sc.n && r.jitanGames > 0 ? sharesOfRun(r, theory(), *sc.n).jitan
                         : sc.n                   ? 0
                                                  : theory().jitanGames.toDouble();
    return -static_cast<double>(r.mode[kOutside].cost) * (1 - inside - jitan) -
           static_cast<double>(r.mode[kInside].cost) * (inside + jitan) +
           static_cast<double>(r.payout) * jackpotsOfRun;
}

double shareOfRun(const Scope& sc) {
    return sc.n ? kakuhenShareOfRun(*sc.n) : theory().kakuhenGames.toDouble();
}

// The caller passes ofN already worked out for sc.n. Without an n the long-run fraction takes its
// place, and judgeByScope() then decides whether the run is long enough to be held to it.
std::optional<Exact> runTheory(const Scope& sc, const Rational& longRun, double ofN) {
    if (sc.n) return ofRun(ofN, *sc.n);
    return exact(longRun);
}

// Called right after a figure is added, on the last one. exactForN tells that its theory came
// through runTheory() and so holds for n games at any length. Otherwise only a long run is judged;
// a figure left out keeps its p-value, which judge() merely counts as left, and its note is
// replaced.
void judgeByScope(Figure& f, const Scope& sc, bool exactForN) {
    if ((exactForN && sc.n) || sc.longRun) return;
    f.judged = false;
    f.note = longRunNote(sc);
}

Section perGame(const Builder& b, const Theory& th, const Scope& sc) {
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
            "the label claims " + claimed("1/%.2f", m == kOutside ? playedClaims().oddsOutside
                                                                  : playedClaims().oddsInside)));
    }
    const double inside = shareOfRun(sc);
    const double perGameOfRun = (1 - inside) * th.mode[kOutside].jackpot.toDouble() +
                                inside * th.mode[kInside].jackpot.toDouble();
    s.figures.push_back(b.ratio(
        "jackpot_rate", "jackpot rate, all games", Format::Odds,
        [](const Tally& t) { return d(t.jackpots[0] + t.jackpots[1]); },
        [](const Tally& t) { return d(t.allGames()); },
        runTheory(sc, th.jackpotPerGame, perGameOfRun)));
    judgeByScope(s.figures.back(), sc, true);
    return s;
}

Section reachActions(const Builder& b, const Theory& th, int m) {
    const auto mi = static_cast<std::size_t>(m);
    const ModeTheory& mt = th.mode[mi];
    Section s{"Reach actions " + modeName(m) + " (share of reaches)", {}};
    const auto reaches = [mi](const Tally& t) { return d(t.reaches[mi]); };
    for (int a = 0; a < kActions; ++a) {
        const auto ai = static_cast<std::size_t>(a);
        // The label becomes a key by putting underscores for spaces. The mode is appended because
        // this section is built once per mode and Summary::figure() returns the first match for a
        // key.
        std::string key(kActionLabels[ai]);
        for (char& c : key)
            if (c == ' ') c = '_';
        s.figures.push_back(b.share(
            key + "_" + modeKey(m), std::string(kActionLabels[ai]), Format::Share,
            [mi, ai](const Tally& t) { return d(t.actions[mi][ai]); }, reaches,
            exact(mt.action[ai])));
    }
    // Several actions can look the same on the board, so their counts are added up by what
    // shownOf() gives for them. The hits among them are added up separately, for the second
    // figure.
    for (int k = 0; k < kShown; ++k) {
        const auto ki = static_cast<std::size_t>(k);
        const auto shown = [mi, k](const Tally& t) {
            std::int64_t n = 0;
            for (int a = 0; a < kActions; ++a)
                if (shownOf(static_cast<Action>(a)) == k)
                    n += t.actions[mi][static_cast<std::size_t>(a)];
            return d(n);
        };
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
        // The denominator changes here: the figure above is a share of all reaches, this one the
        // hits among the reaches shown this way.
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
    s.figures.push_back(b.share(
        "jackpot_kind_kakuhen_or_relottery", "leading into kakuhen mode", Format::Share,
        [](const Tally& t) { return d(t.kinds[0] + t.kinds[1]); }, all, exact(th.kakuhenShare),
        "the label \"" + std::string(playedRules().labels.kakuhenShare) + "\" claims " +
            claimed("%g/100", claimsOf(playedRules().labels).kakuhenPercent)));
    return s;
}

Section kakuhen(const Builder& b, const Theory& th, const Scope& sc) {
    Section s{"Kakuhen mode", {}};
    s.figures.push_back(b.ratio(
        "kakuhen_game_share", "share of games played in kakuhen mode", Format::Share,
        [](const Tally& t) { return d(t.games[kInside]); },
        [](const Tally& t) { return d(t.allGames()); },
        runTheory(sc, th.kakuhenGames, shareOfRun(sc)),
        sc.n ? "exact theory for runs of this length from the machine's start" : ""));
    judgeByScope(s.figures.back(), sc, true);
    // Per game at risk: every game in kakuhen mode ends its spell with the same chance, so a
    // spell cut by the machine's end counts its games but not as ended.
    const Tally& t = b.total();
    Figure f = Builder::figure(meanPerEvent(d(t.spellsEnded), d(t.games[kInside])),
                               "games_per_kakuhen_spell", "games per kakuhen spell", Format::Number,
                               exact(th.gamesPerSpell),
                               "per game at risk: games in kakuhen mode / spells ended");
    // With ST a spell's end is no longer equally likely at every game.
    if (t.games[kInside] > 0 && playedRules().stGames == 0)
        f.exactP = binomialP(t.spellsEnded, t.games[kInside],
                             (th.mode[kInside].jackpot * th.kind[2]).toDouble());
    s.figures.push_back(std::move(f));
    return s;
}

Section pointsAndTime(const Builder& b, const Theory& th, const Scope& sc) {
    Section s{"Points and time (a game cycle: from a game start to the next)", {}};
    const auto games = [](const Tally& t) { return d(t.allGames()); };
    const auto cycle = [](const Tally& t) { return d(t.cycleMs[0] + t.cycleMs[1]); };
    const std::string stops = "exact mean over the 14 stop positions";
    const double inside = shareOfRun(sc);
    const double jackpotsOfRun = (1 - inside) * th.mode[kOutside].jackpot.toDouble() +
                                 inside * th.mode[kInside].jackpot.toDouble();
    s.figures.push_back(b.ratio(
        "points_per_game", "points per game", Format::Number,
        [](const Tally& t) { return d(t.points); }, games,
        runTheory(sc, th.pointsPerGame, pointsOfRun(sc, inside, jackpotsOfRun))));
    judgeByScope(s.figures.back(), sc, true);
    s.figures.push_back(b.ratio(
        "points_per_hour", "points per machine-hour", Format::Number,
        [](const Tally& t) { return d(t.points) * kHourMs; }, cycle, exact(th.pointsPerHour),
        stops));
    judgeByScope(s.figures.back(), sc, false);
    s.figures.push_back(b.ratio(
        "games_per_hour", "games per machine-hour", Format::Number,
        [](const Tally& t) { return d(t.allGames()) * kHourMs; }, cycle, exact(th.gamesPerHour),
        stops));
    judgeByScope(s.figures.back(), sc, false);
    for (int m = 0; m < kModes; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        s.figures.push_back(b.ratio(
            "game_ms_" + modeKey(m), "game cycle in ms, " + modeName(m), Format::Number,
            [mi](const Tally& t) { return d(t.cycleMs[mi]); },
            [mi](const Tally& t) { return d(t.games[mi]); }, exact(th.mode[mi].meanCycleMs),
            stops));
        judgeByScope(s.figures.back(), sc, false);
    }
    s.figures.push_back(b.ratio("game_ms", "game cycle in ms, all games", Format::Number, cycle,
                                games, exact(th.meanCycleMs), stops));
    judgeByScope(s.figures.back(), sc, false);
    return s;
}

// The chance that a dry spell begun in kakuhen mode lasts `games` games or more: with ST, its
// games after the ST's last are played at the outside odds.
Exact insideSpellLasts(const Theory& th, std::int64_t games) {
    const int st = playedRules().stGames;
    const Rational qK = Rational(1) - th.mode[kInside].jackpot;
    if (st == 0 || games - 1 <= st) return power(qK, static_cast<int>(games - 1));
    const Exact during = power(qK, st);
    const Exact after =
        power(Rational(1) - th.mode[kOutside].jackpot, static_cast<int>(games - 1 - st));
    return {during.value * after.value, during.text + " " + after.text};
}

Section drySpells(const Builder& b, const Theory& th, const Statistics& stats, const Scope& sc) {
    Section s{"Dry spells (games from one payout to the next; per spell at risk)", {}};
    const Tally& t = b.total();
    for (int m = 0; m < kModes; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        const Rational jackpot = th.mode[mi].jackpot;
        // Per game at risk: the games of the spell cut by the machine's end count, the spell
        // does not; the estimate is then the games per jackpot in the mode.
        Figure mean = Builder::figure(meanPerEvent(d(t.drySpells[mi]), d(t.games[mi])),
                                      "dry_spell_mean_" + modeKey(m), "mean, " + modeName(m),
                                      Format::Number, exact(th.mode[mi].meanDrySpell),
                                      "per game at risk; the same test as jackpot_rate_" +
                                          modeKey(m) + ", not in the verdict again");
        if (t.games[mi] > 0)
            mean.exactP = binomialP(t.drySpells[mi], t.games[mi], jackpot.toDouble());
        mean.judged = false;
        s.figures.push_back(std::move(mean));
        const auto add = [&](auto& bounds, auto reached, auto atRisk) {
            for (std::size_t i = 0; i < bounds.size(); ++i) {
                const int atLeast = bounds[i];
                s.figures.push_back(b.share(
                    "dry_spell_" + modeKey(m) + "_at_least_" + std::to_string(atLeast),
                    "  lasting " + std::to_string(atLeast) + " games or more", Format::Share,
                    [reached, i](const Tally& x) { return d((x.*reached)[i]); },
                    [atRisk, i](const Tally& x) { return d((x.*atRisk)[i]); },
                    m == kInside ? insideSpellLasts(th, atLeast)
                                 : power(Rational(1) - jackpot, atLeast - 1),
                    m == kInside && playedRules().stGames > 0 && atLeast - 1 > playedRules().stGames
                        ? "geometric law, at the outside odds after the ST"
                        : "geometric law"));
                s.figures.back().family = "dry_spells_" + modeKey(m);
                // Stopped by time, a machine plays a spell's k-th game only if the games before
                // it fit, and a game with a payout is seconds longer: the spells at risk of k
                // games lean towards those without one. Each game's draw is fresh all the same,
                // and the mean per game at risk, the jackpot rate, tests the same law.
                if (sc.byTime) {
                    s.figures.back().judged = false;
                    s.figures.back().note = "geometric law; not in the verdict: a run of so many "
                                            "hours is cut by time, which leans towards long spells";
                }
            }
        };
        if (m == kOutside)
            add(kDryOutside, &Tally::dryOutsideAtLeast, &Tally::dryOutsideAtRisk);
        else
            add(kDryInside, &Tally::dryInsideAtLeast, &Tally::dryInsideAtRisk);
    }
    const std::int64_t longest = stats.longestDrySpell();
    // With ST a spell begun in kakuhen mode goes on at the outside odds after the ST: its law
    // is that of a spell at the one chance that gives it the same chance of lasting so long.
    const int st = playedRules().stGames;
    const double insideJackpot = st > 0 && longest - 1 > st
                                     ? -std::expm1(std::log(insideSpellLasts(th, longest).value) /
                                                   static_cast<double>(longest - 1))
                                     : th.mode[kInside].jackpot.toDouble();
    const double none = (1 - longestSpellP(longest, t.drySpellsBegun[kOutside],
                                           th.mode[kOutside].jackpot.toDouble())) *
                        (1 - longestSpellP(longest, t.drySpellsBegun[kInside], insideJackpot));
    const double chance = longest > 0 ? 1 - none : 1;
    char note[200];
    std::snprintf(note, sizeof note,
                  "a spell this long or longer among the %lld begun: chance at most %.3g (a "
                  "bound: spells cut by a machine's end counted as whole)",
                  static_cast<long long>(t.drySpellsBegun[kOutside] + t.drySpellsBegun[kInside]),
                  chance);
    Figure f = Builder::observedOnly("dry_spell_longest", "longest dry spell", Format::Whole,
                                     d(longest), note);
    // With no spell begun there is nothing to test.
    if (t.drySpellsBegun[kOutside] + t.drySpellsBegun[kInside] > 0) f.exactP = chance;
    f.family = "dry_spells_outside";
    s.figures.push_back(std::move(f));
    return s;
}

// With ST or jitan: the chance that a chain goes on after a jackpot, k s_K + (1 - k) s_J, with
// the ST's chance of a jackpot s_K = 1 - (1 - j_K)^n and jitan's pull-back s_J = 1 - (1 - j_N)^m;
// observed per jackpot at risk.
Figure chainGoesOn(const Theory& th, std::int64_t chains, std::int64_t chainJackpots) {
    const Rules& r = playedRules();
    const auto percent = [](const Rational& x) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f %%", 100 * x.toDouble());
        return std::string(text);
    };
    // The exact fraction has hundreds of digits: kept as a formula.
    const Rational& k = th.kakuhenShare;
    const std::string st =
        r.stGames > 0
            ? "(1 - " + power(Rational(1) - th.mode[kInside].jackpot, r.stGames).text + ")"
            : "";
    const std::string jitan =
        r.jitanGames > 0
            ? "(1 - " + power(Rational(1) - th.mode[kOutside].jackpot, r.jitanGames).text + ")"
            : "";
    std::string formula;
    if (!(k == Rational(0)))
        formula =
            k == Rational(1) ? (st.empty() ? "1" : st) : k.str() + (st.empty() ? "" : " " + st);
    if (!jitan.empty() && !(k == Rational(1)))
        formula += (formula.empty() ? "" : " + ") + (Rational(1) - k).str() + " " + jitan;
    if (formula.empty()) formula = "0";
    std::string note;
    if (r.stGames > 0)
        note += "an ST brings a jackpot: 1 - " +
                power(Rational(1) - th.mode[kInside].jackpot, r.stGames).text + " = " +
                percent(th.stContinues);
    if (r.jitanGames > 0)
        note += std::string(note.empty() ? "" : "; ") + "jitan pulls back: 1 - " +
                power(Rational(1) - th.mode[kOutside].jackpot, r.jitanGames).text + " = " +
                percent(th.pullBack);
    const double ended = d(chains), atRisk = d(chainJackpots);
    const Estimate end = wilsonEstimate(ended, atRisk);
    const Estimate goesOn{1 - end.value, 1 - end.high, 1 - end.low};
    Figure f = Builder::figure(goesOn, "chain_goes_on", "chain goes on after a jackpot",
                               Format::Share, Exact{th.streakContinues.toDouble(), formula},
                               note + "; per jackpot at risk, the same test as streak_mean");
    f.judged = false;
    return f;
}

Section streaks(const Builder& b, const Theory& th, const Statistics& stats) {
    Section s{"Streaks (jackpots per chain: from a jackpot outside kakuhen mode while kakuhen "
              "mode goes on; per chain at risk)",
              {}};
    const Tally& t = b.total();
    const double ends = (Rational(1) - th.streakContinues).toDouble();
    std::int64_t chainJackpots = 0;
    for (const std::int64_t r : t.chainReached)
        chainJackpots += r;
    s.figures.push_back(Builder::observedOnly("chains", "chains", Format::Whole,
                                              d(t.chainReached[0]), "count, begun"));
    Figure mean = Builder::figure(meanPerEvent(d(t.chains), d(chainJackpots)), "streak_mean",
                                  "mean jackpots per chain", Format::Number, exact(th.meanStreak),
                                  "per jackpot at risk; the same test as jackpot_kind_normal, "
                                  "not in the verdict again");
    if (chainJackpots > 0) mean.exactP = binomialP(t.chains, chainJackpots, ends);
    mean.judged = false;
    s.figures.push_back(std::move(mean));
    if (playedRules().stGames > 0 || playedRules().jitanGames > 0)
        s.figures.push_back(chainGoesOn(th, t.chains, chainJackpots));
    // The life table: the share of chains of k jackpots is the chance of going on at each
    // jackpot before the k-th, and of ending at it, as the chains at risk show them.
    double goesOn = 1;
    for (int k = 1; k <= kStreakBuckets; ++k) {
        const auto ki = static_cast<std::size_t>(k - 1);
        const bool last = k == kStreakBuckets;
        const double atRisk = d(t.chainReached[ki]), ended = d(t.chainsOf[ki]);
        const double endShare = atRisk > 0 ? ended / atRisk : 0;
        const double value = last ? goesOn : goesOn * endShare;
        Figure f = Builder::observedOnly(
            "streak_" + std::to_string(k) + (last ? "_or_more" : ""),
            "  " + std::to_string(k) +
                (last     ? " jackpots or more"
                 : k == 1 ? " jackpot"
                          : " jackpots"),
            Format::Share, atRisk > 0 || k == 1 ? value : std::numeric_limits<double>::quiet_NaN(),
            "ending at it: " + std::to_string(t.chainsOf[ki]) + " of " +
                std::to_string(t.chainReached[ki]) + " at risk; in the chi-square of chains");
        f.theory = exact(last ? th.streakAtLeast(k) : th.streakShare(k));
        if (t.chainReached[ki] > 0) f.exactP = binomialP(t.chainsOf[ki], t.chainReached[ki], ends);
        f.judged = false;
        s.figures.push_back(std::move(f));
        goesOn *= 1 - endShare;
    }
    s.figures.push_back(Builder::observedOnly("streak_longest", "longest chain", Format::Whole,
                                              d(stats.longestStreak())));
    return s;
}

Section sessions(const Builder& b, const Theory& th, const Statistics& stats, const Scope& sc) {
    const std::int64_t k = stats.sessionGames();
    Section s{"Sessions of " + std::to_string(k) + " games (points at the end)", {}};
    const auto count = [](const Tally& t) { return d(t.sessions); };
    s.figures.push_back(Builder::observedOnly("sessions", "sessions", Format::Whole,
                                              d(b.total().sessions), "count"));
    // The session mean's units are the batches in which sessions end: those without one tell
    // nothing of it, and counting them would give Student's t the batches' degrees of freedom
    // where a few sessions have only a few.
    std::vector<Tally> withSessions;
    for (const Tally& t : stats.batches())
        if (t.sessions > 0) withSessions.push_back(t);
    s.figures.push_back(Builder::figure(
        ratioEstimate(
            withSessions, [](const Tally& t) { return d(t.sessionPoints); }, count),
        "session_mean", "mean", Format::Number, exact(Rational(k) * th.pointsPerGame),
        "theory: from a machine in its long-run state"));
    judgeByScope(s.figures.back(), sc, false);
    // Median and spread from the distribution of outcomes.
    const auto& outcomes = stats.sessionOutcomes();
    std::int64_t n = 0;
    double sum = 0;
    for (const auto& [points, c] : outcomes)
        n += c, sum += d(points) * d(c);
    double median = std::numeric_limits<double>::quiet_NaN(), sd = median;
    if (n > 0) {
        const double mean = sum / d(n);
        double squares = 0;
        for (const auto& [points, c] : outcomes)
            squares += (d(points) - mean) * (d(points) - mean) * d(c);
        if (n > 1) sd = std::sqrt(squares / d(n - 1));
        // The middle one, or the mean of the middle two.
        const auto at = [&](std::int64_t index) {
            std::int64_t seen = 0;
            for (const auto& [points, c] : outcomes)
                if (index < (seen += c)) return d(points);
            return std::numeric_limits<double>::quiet_NaN();
        };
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
                          std::vector<double>(kSymbolCount, 1.0 / kSymbolCount), false));
    std::vector<double> reached, ended;
    for (std::size_t k = 0; k < kStreakBuckets; ++k) {
        reached.push_back(d(t.chainReached[k]));
        ended.push_back(d(t.chainsOf[k]));
    }
    out.push_back(hazardFit("streaks", "jackpots per chain, per chain at risk", reached, ended,
                            (Rational(1) - th.streakContinues).toDouble()));
    return out;
}

} // namespace

double kakuhenShareOfRun(std::int64_t n) {
    if (n <= 0) return 0;
    const Theory& th = theory();
    // With ST or jitan the state at a game start holds the games left: the chain of states.
    if (playedRules().stGames > 0 || playedRules().jitanGames > 0)
        return sharesOfRun(playedRules(), th, n).kakuhen;
    // In: a game outside kakuhen mode leads into it; out: a game in it leads out.
    const long double in = (th.mode[kOutside].jackpot * th.streakContinues).toDouble();
    const long double out = (th.mode[kInside].jackpot * th.kind[2]).toDouble();
    const long double settle = 1 - in - out; // how much of the start is left after each game
    const long double share = in / (in + out);
    // Game t (from 0) is in kakuhen mode with chance share * (1 - settle^t).
    const long double sum =
        share * (static_cast<long double>(n) -
                 (1 - std::pow(settle, static_cast<long double>(n))) / (in + out));
    return static_cast<double>(sum / static_cast<long double>(n));
}

const Figure* Summary::figure(const std::string& key) const {
    for (const Section& sec : sections)
        for (const Figure& f : sec.figures)
            if (f.key == key) return &f;
    return nullptr;
}

std::optional<double> relativeHalfWidth(const Figure& f) {
    // A theory of 0 has no relative width and would divide by zero. For an interval from 9 to 11
    // and a theory of 10 the result is 0.1.
    if (!f.interval || !f.theory || f.theory->value == 0) return std::nullopt;
    return (f.interval->high - f.interval->low) / 2 / std::abs(f.theory->value);
}

std::vector<std::string> precisionTargets() {
    std::vector<std::string> keys;
    for (const Section& sec : summarize(Statistics(), RunInfo{}).sections)
        for (const Figure& f : sec.figures)
            // The life table's shares of chains carry no interval.
            if (f.theory && f.theory->value != 0 && f.key.find("longest") == std::string::npos &&
                f.note != "observed only" &&
                f.note.find("chi-square of chains") == std::string::npos)
                keys.push_back(f.key);
    return keys;
}

Exact exact(const Rational& r) {
    return {r.toDouble(), r.str()};
}

std::optional<double> Figure::pValue() const {
    // An exact p-value goes before one derived from the interval, and it needs neither interval
    // nor theory, as with the longest dry spell.
    if (exactP) return exactP;
    if (!interval || !theory) return std::nullopt;
    // The sim:: is needed because the member's own name hides the free function.
    return sim::pValue(*interval, theory->value);
}

std::optional<bool> Figure::within() const {
    if (!interval || !theory) return std::nullopt;
    // The bounds themselves count as within. No answer, as opposed to false, means there was
    // nothing to compare, and summarize() then leaves the figure out of its count.
    return interval->low <= theory->value && theory->value <= interval->high;
}

// With sessions: their exact law beside what they did, in the sessions section.
void addSessionLaw(Summary& s, const Statistics& stats, const RunInfo& run) {
    s.risk = sessionRisk(stats, run);
    if (!s.risk) return;
    std::vector<Figure>& figures = s.sections.back().figures;
    giveTheLaw(figures, stats, *s.risk);
    for (Figure& f : sessionLawFigures(stats, *s.risk))
        figures.push_back(std::move(f));
}

Summary summarize(const Statistics& stats, const RunInfo& run) {
    const Theory& th = theory();
    const Scope sc = scopeOf(run);
    std::string shortNote;
    const std::vector<Tally> batches = soundBatches(stats, run, sc, shortNote);
    const Builder b(stats, batches, shortNote);
    Summary s{run, {}, 0, 0, 0, {}, {}, std::nullopt};
    for (const Tally& t : batches)
        if (t.allGames() > 0) ++s.batches;
    s.sections.push_back(perGame(b, th, sc));
    s.sections.push_back(reachActions(b, th, kOutside));
    s.sections.push_back(reachActions(b, th, kInside));
    s.sections.push_back(jackpots(b, th));
    s.sections.push_back(kakuhen(b, th, sc));
    s.sections.push_back(pointsAndTime(b, th, sc));
    s.sections.push_back(drySpells(b, th, stats, sc));
    s.sections.push_back(streaks(b, th, stats));
    if (stats.sessionGames() > 0) s.sections.push_back(sessions(b, th, stats, sc));
    addSessionLaw(s, stats, run);
    for (const Section& sec : s.sections)
        for (const Figure& f : sec.figures)
            if (const auto w = f.within()) {
                ++s.checked;
                if (*w) ++s.withinCount;
            }
    s.fits = fits(b.total(), th);
    if (s.risk && s.risk->games >= kFitGames) s.fits.push_back(sessionFit(stats, *s.risk));
    s.verdict = judge(s);
    return s;
}

} // namespace marovel::sim
