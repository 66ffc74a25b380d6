// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data counter: a window of its own beside the machine, in the style of the counter that
// stands over a machine in a hall, and like it of one machine: the one the window plays, or
// another the history holds games of, chosen above the pages. A day's page (tabs from today back a
// week, any other day from the calendar; local calendar days): its figures, its jackpots, the games
// between the last 20 jackpots and the slump graph; the totals of a week, a month, a year and all
// time; the launches. A reader thread with a connection of its own tallies the day once and then,
// once a second while the counter is shown, only what was stored since; the GUI thread receives
// finished figures, so neither play nor the first frame ever waits for it.

#include "counter_graphs.h"
#include "counter_worker.h"
#include "history/batcher.h"
#include "history/day_figures.h"
#include "history/local_day.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QTabBar;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace marovel::view {

class FiguresPanel;
class GraphPanel;
class JackpotListModel;
class LaunchGraph;

class DataCounter : public QWidget {
    Q_OBJECT
  public:
    using Clock = std::function<std::int64_t()>; // wall clock, ms since 1970 UTC
    using StatusSource = std::function<history::WriterStatus()>;

    // `clock` empty: the system clock.
    explicit DataCounter(QString historyPath, Clock clock = {}, QWidget* parent = nullptr);
    ~DataCounter() override;

    // Where the window's writer tells how the history fares, for the message line.
    void setStatusSource(StatusSource source) { status_ = std::move(source); }

    // Asks the reader for what is new (or the whole day after midnight) and waits for it; the
    // window itself never calls this, it is for exports and tests.
    void refresh();
    // 0 today, 1 yesterday, ... 6, or further back (a day chosen in the calendar); the reader
    // reads it and the counter shows it when it is read.
    void showDay(int daysBack);
    void showDate(const history::LocalDate& date);
    // The counter's pages: a day, the totals around it, the launches.
    enum class Page { Day, Totals, Launches };
    void showPage(Page page);
    // The totals around the day shown and the days with games, as last read.
    const TotalsSnapshot& totals() const { return totals_; }
    const std::vector<history::LaunchRow>& launches() const { return launches_; }
    // Asks for the slump graph of the launch on row `row` of the list (newest first).
    void openLaunch(int row);
    // The launch's graph last shown, or nullptr.
    const CounterDay* launchGraph() const;
    QTableWidget* totalsTable() const { return totalsTable_; }
    QTableWidget* launchTable() const { return launchTable_; }
    // Waits until the reader has done all it was asked and its figures are shown.
    void settle();
    int daysBack() const { return daysBack_; }
    // The figures of the watched games alone, or of all games (at first). Remembered by the
    // window's settings through watchedOnlyChanged().
    void setWatchedOnly(bool on);
    bool watchedOnly() const { return set_ == history::GameSet::Watched; }
    history::LocalDate shownDate() const { return shownDate_; }
    // The machine whose games it shows ("" the built-in one; history/counter_tally.h): the one
    // the window plays, at first. The chooser holds every machine the history holds games of.
    void showMachine(const std::string& machine);
    const std::string& machine() const { return machine_; }
    QComboBox* machineChooser() const { return machines_; }
    // The figures shown (figures().jackpotList is empty: see jackpots()).
    const history::DayFigures& figures() const { return day_.figures; }
    const CounterDay& day() const { return day_; }
    const std::deque<history::DayJackpot>& jackpots() const;
    JackpotListModel& jackpotModel() { return *model_; }
    CounterReader& reader() { return *reader_; }
    QString message() const;
    static constexpr int kDays = 7;
    // The smallest client area it is given where the screen has room for it.
    static constexpr QSize kMinimum{360, 320};

    bool exportCsv(const QString& file);
    bool exportSlumpGraph(const QString& file);

  signals:
    void visibilityChanged(bool shown);
    // The reader's figures of a day have been taken in.
    // The player switched between all games and the watched ones.
    void watchedOnlyChanged(bool on);
    void totalsShown();
    void launchesShown();
    void launchShown();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void buildMenu();
    void take(const CounterSnapshot& snapshot);
    void chooseCsv();
    void chooseSlumpGraph();
    void buildTotalsPage();
    void buildLaunchesPage();
    void askTotals();
    void takeTotals(const TotalsSnapshot& totals);
    void showTotals();
    void takeLaunches(const LaunchesSnapshot& launches);
    void takeLaunch(const LaunchSlump& slump);
    void takeMachines(const std::vector<history::MachinePlayed>& machines);

    QString path_;
    Clock clock_;
    StatusSource status_;
    QThread thread_;
    CounterReader* reader_ = nullptr;
    CounterDay day_;
    history::LocalDate shownDate_;
    int daysBack_ = 0;
    history::GameSet set_ = history::GameSet::All;
    std::string machine_ = playedMachineKey();
    bool setUnknown_ = false;
    bool read_ = false;
    QString readProblem_;

    QTabBar* tabs_ = nullptr;
    QCheckBox* watched_ = nullptr;
    QComboBox* machines_ = nullptr;
    std::vector<history::MachinePlayed> machinesListed_;
    QDateEdit* calendar_ = nullptr;
    int farDaysBack_ = kDays;
    QTabWidget* pages_ = nullptr;
    QLabel* totalsTitle_ = nullptr;
    QLabel* totalsNote_ = nullptr;
    QTableWidget* totalsTable_ = nullptr;
    QTableWidget* launchTable_ = nullptr;
    TotalsSnapshot totals_;
    std::int64_t totalsAskedAtMs_ = INT64_MIN / 2;
    std::vector<history::LaunchRow> launches_;
    LaunchGraph* launchGraph_ = nullptr;
    FiguresPanel* figuresPanel_ = nullptr;
    QTableView* list_ = nullptr;
    JackpotListModel* model_ = nullptr;
    GraphPanel* bars_ = nullptr;
    GraphPanel* slump_ = nullptr;
    QLabel* message_ = nullptr;
};

} // namespace marovel::view
