// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data counter's reader: a thread of its own with its own connection to the history. It
// tallies the day shown once, then only the games stored since, and hands the GUI thread
// finished figures; no read is ever on the GUI thread, so neither a tick nor the first frame
// waits for the counter.

#include "counter_graphs.h"
#include "history/counter_tally.h"
#include "history/launch_list.h"
#include "history/local_day.h"
#include "history/period_totals.h"
#include "history/sqlite.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marovel::view {

// The machine the window plays, as the counter names machines: "" the built-in one, else the
// hash of its canonical form (history/counter_tally.h).
std::string playedMachineKey();
// The name the counter gives a machine of the history: the one its launches recorded, the
// built-in machine's own for the built-in one.
QString machineName(const history::MachinePlayed& machine);
// The chooser's names of the machines, in their order: a name two of them share (a machine file
// edited under the same name, two files of one name, a file named as the built-in machine) is
// followed by the machine's hash, as marovel-sim --check shows it, so that each can be told.
QStringList machineNames(const std::vector<history::MachinePlayed>& machines);
// Whether the band of chance and its reading are known for the machine: their law is the
// built-in machine's chain, worked out from the played machine's theory, so they are drawn only
// for the built-in machine while it plays.
bool chanceKnownFor(std::string_view machine);

// What the counter shows of one day, as the reader finished it.
struct CounterSnapshot {
    std::string machine; // whose games these are
    int daysBack = 0;
    history::GameSet set = history::GameSet::All; // whose figures these are
    history::LocalDate date{};
    bool fresh = true;           // a new day (or the day again): the jackpot list starts over
    history::DayFigures figures; // jackpotList empty; see newJackpots
    std::vector<history::DayJackpot> newJackpots; // the jackpots since the last snapshot
    std::vector<history::DayJackpot> last20;      // the last 20 jackpots, for the bars
    std::vector<history::DayJackpot> marks;       // jackpot marks, one a slump bucket at most
    std::vector<history::SlumpBucket> slump;
    std::int64_t bucketWidth = 1;
    DayChance chance;        // the band and the reading of `figures`
    bool missing = false;    // no history yet
    bool setUnknown = false; // a folded day: its watched games were not kept apart
    QString problem;         // the history cannot be read: why
    std::int64_t readMs = 0;
};

// The totals around one day, for both sets of games, and the days that hold games.
struct TotalsSnapshot {
    std::string machine; // whose games these are
    // The machines that played in the history, the played one among them.
    std::vector<history::MachinePlayed> machines;
    history::LocalDate focus{};
    std::vector<history::LocalDate> days; // with games, oldest first
    // Week, month, year and all time, of all games [0] and of the watched ones [1].
    std::array<std::array<history::Totals, 4>, 2> totals{};
    std::array<history::DaySpan, 3> spans{}; // the week's, the month's and the year's days
    QString problem;
    std::int64_t readMs = 0;
};

struct LaunchesSnapshot {
    std::string machine;
    std::vector<history::LaunchRow> launches; // the machine's
    QString problem;
};

// One launch's slump graph.
struct LaunchSlump {
    history::LaunchRow launch;
    CounterDay day;
    QString problem;
};

class CounterReader : public QObject {
    Q_OBJECT
  public:
    using Clock = std::function<std::int64_t()>;
    CounterReader(QString path, Clock clock);
    ~CounterReader() override;

    // From any thread: a read under way ends early, and none begins (the counter is closing).
    void requestStop() { stop_ = true; }
    // For tests: runs before every read, on the reader's thread.
    void setBeforeRead(std::function<void()> hook) { beforeRead_ = std::move(hook); }

  public slots:
    // The day `daysBack` before today, read whole.
    void show(int daysBack);
    // What is new since (or the whole day after midnight or a failure).
    void poll();
    // All the day's games or the watched ones: the day's figures of that set, sent whole.
    void setGameSet(marovel::history::GameSet set);
    // The machine whose games are shown ("" the built-in one): the day read whole for it.
    void setMachine(std::string machine);
    void setPolling(bool on);
    // The totals around `focus` and the days with games; each day is tallied once a run and
    // again only when games came to it.
    void readTotals(marovel::history::LocalDate focus);
    void readLaunches();
    void readLaunch(marovel::history::LaunchRow launch);
    // Nothing: a call that returns once every call before it has run.
    void sync() {}

  signals:
    void ready(const marovel::view::CounterSnapshot& snapshot);
    void totalsReady(const marovel::view::TotalsSnapshot& totals);
    void launchesReady(const marovel::view::LaunchesSnapshot& launches);
    void launchReady(const marovel::view::LaunchSlump& slump);

  private:
    // The day's figures, and what chance allows them.
    CounterSnapshot read(bool whole, bool resend = false);
    CounterSnapshot readFigures(bool whole, bool resend);
    // The connection, opened at the first read; throws as openForReading() does.
    history::Connection& db();

    QString path_;
    Clock clock_;
    std::function<void()> beforeRead_;
    std::atomic<bool> stop_{false};
    std::unique_ptr<history::Connection> db_;
    std::uint64_t dbDevice_ = 0, dbInode_ = 0; // of the file db_ was opened on
    std::unique_ptr<history::DayTally> tally_;
    history::TotalsBook book_;
    bool bookLoaded_ = false;
    history::LocalDate date_{};
    std::size_t jackpotsSent_ = 0;
    int daysBack_ = 0;
    history::GameSet set_ = history::GameSet::All;
    std::string machine_ = playedMachineKey();
    QTimer* timer_ = nullptr;
};

} // namespace marovel::view

Q_DECLARE_METATYPE(marovel::view::CounterSnapshot)
Q_DECLARE_METATYPE(marovel::view::TotalsSnapshot)
Q_DECLARE_METATYPE(marovel::view::LaunchesSnapshot)
Q_DECLARE_METATYPE(marovel::view::LaunchSlump)
