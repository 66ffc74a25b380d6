// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The counter's figures of one day, grown game by game in end order, never holding the games:
// the day's counts, its jackpots (a few numbers each) and the slump graph thinned to at most
// 2 * kSlumpBuckets buckets of equal width, each with its lowest, highest and last points. A
// busy day costs the same memory as a quiet one, and a second's new games cost only themselves.
// The counting is the hall's (day_figures.h).

#include "history/day_figures.h"
#include "history/local_day.h"
#include "history/sqlite.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marovel::history {

// The counter shows one machine at a time and never adds two machines' games into one figure.
// A machine is named by the hash of its canonical form, as its launches keep it; the built-in
// machine by "" (its launches keep NULL, as every launch before machines were named).
//
// The SQL that keeps a read of game_rows to the games of `machine`'s launches (" AND launch IN
// (...)"), or "" when no launch of the history played another machine: a history of one
// machine reads as fast as it always did.
std::string machineGamesSql(Connection& db, std::string_view machine);
// The SQL of the machine a launch of `launches AS alias` played, "" for the built-in one (an
// older history, whose launches do not say, played the built-in one alone).
std::string launchMachineSql(Connection& db, std::string_view alias);
// A text as an SQL literal.
std::string sqlLiteral(std::string_view text);

// A game as the counter reads it.
struct CounterGame {
    std::int64_t id = 0;
    std::int64_t launch = 0;
    std::int64_t endedAtMs = 0;
    std::int64_t game = 0;
    bool kakuhen = false; // kakuhen mode when the game began
    JackpotKind jackpot = JackpotKind::None;
    std::int64_t boardPoints = 0;
    bool watched = false; // known to be played at a pace the player could follow
};

// Takes kakuhen, the jackpot and the pace from a stored row's `face` (game_rows), as the `games`
// view reads them, without making a name of the jackpot.
void takeFace(std::int64_t face, CounterGame& game);

struct SlumpBucket {
    std::int64_t lastGame = 0; // the day's game that ends the bucket, from 1
    std::int64_t low = 0, high = 0, last = 0;
    bool operator==(const SlumpBucket&) const = default;
};

inline constexpr std::size_t kSlumpBuckets = 512;
// The newest jackpots kept for the list; the day's counts cover them all (and the CSV export
// lists every one), so a day at Max for hours holds no more than these.
inline constexpr std::size_t kKeptJackpots = 5000;

// The figures of one set of the day's games (all of them, or the watched ones alone), grown game
// by game in end order, as if the set were the day's only games: its dry spells, chains and
// jackpots' games count its own games, its points add up each of its games' own points.
class GameSetTally {
  public:
    // One game of the set, after every game of the set that ended before it; `points`: what the
    // game itself won or cost.
    void add(const CounterGame& game, std::int64_t points);

    // Every figure but the slump and the jackpot list (figures().jackpotList stays empty).
    const DayFigures& figures() const { return f_; }
    // The newest jackpots (up to kKeptJackpots) in the order they came; the first of them is
    // the set's jackpot number jackpotsDropped() + 1.
    const std::deque<DayJackpot>& jackpots() const { return jackpots_; }
    std::int64_t jackpotsDropped() const {
        return f_.jackpots - static_cast<std::int64_t>(jackpots_.size());
    }
    // One jackpot mark for each slump bucket that holds a jackpot (a kakuhen one before others).
    std::vector<DayJackpot> marks() const;
    const std::vector<SlumpBucket>& slump() const { return slump_; }
    std::int64_t bucketWidth() const { return width_; }

    // Everything the tally holds, to go on from where it stood (a day partly folded), and back.
    // fromState throws std::runtime_error naming what is wrong with a damaged one.
    std::string stateText() const;
    static GameSetTally fromState(std::string_view text);

  private:
    DayFigures f_;
    std::vector<SlumpBucket> slump_;
    std::deque<DayJackpot> jackpots_;
    std::vector<std::optional<DayJackpot>> marks_; // beside slump_, bucket by bucket
    std::int64_t width_ = 1;
    int chain_ = 0;
};

// Which of a day's games the counter shows.
enum class GameSet { All, Watched };

class DayTally {
  public:
    explicit DayTally(DayRange range = {}, std::string machine = {})
        : range_(range), machine_(std::move(machine)) {}

    // One game of the day, after every game that ended before it. `pointsBefore`: its launch's
    // board points after the game played before it, asked only where the tally does not follow
    // from that game (follows()).
    void add(const CounterGame& game, std::int64_t pointsBefore);
    // The last game of its launch added is the one played just before it.
    bool follows(const CounterGame& game) const {
        const auto it = lastPoints_.find(game.launch);
        return it != lastPoints_.end() && it->second.game == game.game - 1;
    }

    const DayRange& range() const { return range_; }
    // The machine whose games it counts ("" the built-in one).
    const std::string& machine() const { return machine_; }
    // All the day's games, or the watched ones alone.
    const GameSetTally& of(GameSet set) const { return set == GameSet::All ? all_ : watched_; }
    // Of all the day's games:
    const DayFigures& figures() const { return all_.figures(); }
    const std::deque<DayJackpot>& jackpots() const { return all_.jackpots(); }
    std::int64_t jackpotsDropped() const { return all_.jackpotsDropped(); }
    std::vector<DayJackpot> marks() const { return all_.marks(); }
    const std::vector<SlumpBucket>& slump() const { return all_.slump(); }
    std::int64_t bucketWidth() const { return all_.bucketWidth(); }
    bool knowsLaunch(std::int64_t launch) const { return lastPoints_.contains(launch); }
    std::int64_t lastEndedAt() const { return lastEndedAt_; }
    std::int64_t lastId = 0; // the highest id read
    // How often the day was tallied again from its start (a game stored late).
    std::uint64_t generation() const { return generation_; }
    void setGeneration(std::uint64_t g) { generation_ = g; }

    // Everything the tally holds, to go on from where it stood, and back (fromState throws
    // std::runtime_error for a damaged one).
    std::string stateText() const;
    static DayTally fromState(const DayRange& range, std::string_view text,
                              std::string machine = {});

  private:
    DayRange range_;
    std::string machine_;
    GameSetTally all_, watched_;
    struct Last {
        std::int64_t game = 0, points = 0;
    };
    std::map<std::int64_t, Last> lastPoints_; // by launch: its last game added
    std::int64_t lastEndedAt_ = INT64_MIN;
    std::uint64_t generation_ = 0;
};

// A day partly folded to stay within the budget: its games that ended before `toMs`, up to id
// `lastId`, are kept as the tally they made (the launch's last game of the stretch still stored,
// as a folded day keeps it), and the day goes on from that tally.
struct DayPart {
    std::int64_t toMs = 0;
    std::int64_t lastId = 0;
    DayTally tally;
};
// The part of the machine's day folded so far, or nullopt. Throws HistoryError (Damaged) for a
// damaged row.
std::optional<DayPart> dayPart(Connection& db, const DayRange& range,
                               std::string_view machine = {});
// The SQL that keeps a read of `table` (day_summaries, day_parts) to the machine's rows; the rows
// of an older history, which does not say, are the built-in machine's.
std::string foldMachineSql(Connection& db, std::string_view table, std::string_view machine);

// Reads the machine's games of the day in end order, one row at a time. A day partly folded goes
// on from its folded part. `stop`, when given and set, ends the read early (the program is
// closing): the tally is then incomplete.
DayTally tallyDay(Connection& db, const DayRange& range, const std::atomic<bool>* stop = nullptr,
                  std::string_view machine = {});
// Adds the games stored since (ids above tally.lastId), one row at a time however many came. A
// game that ended before the last one tallied (another window's, stored late) puts it in its
// place: the day is tallied again. Returns whether any came. `stop` as for tallyDay.
bool tallyNew(Connection& db, DayTally& tally, const std::atomic<bool>* stop = nullptr);

// The machine's games of the day that ended before `untilMs` and are not folded yet, tallied
// after the folded part (if any): what a fold up to `untilMs` keeps. `lastId` is the highest id
// read.
DayTally tallyUntil(Connection& db, const DayRange& range, std::int64_t untilMs,
                    std::string_view machine = {});

} // namespace marovel::history
