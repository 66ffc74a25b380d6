// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data counter: a window of its own beside the machine, in the style of the counter that
// stands over a machine in a hall. Tabs for today, yesterday and the day before (local
// calendar days); the day's figures, its jackpots, the games between the last 20 jackpots
// and the slump graph. A reader thread with a connection of its own tallies the day once and
// then, once a second while the counter is shown, only what was stored since; the GUI thread
// receives finished figures, so neither play nor the first frame ever waits for it.

#include "counter_worker.h"
#include "counter_graphs.h"
#include "history/batcher.h"
#include "history/day_figures.h"
#include "history/local_day.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QTabBar;
class QTableView;

namespace marovel::view {

class FiguresPanel;
class GraphPanel;
class JackpotListModel;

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
    // 0 today, 1 yesterday, ... 6; the reader reads it and the counter shows it when it is read.
    void showDay(int daysBack);
    // Waits until the reader has done all it was asked and its figures are shown.
    void settle();
    int daysBack() const { return daysBack_; }
    history::LocalDate shownDate() const { return shownDate_; }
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

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void buildMenu();
    void take(const CounterSnapshot& snapshot);
    void chooseCsv();
    void chooseSlumpGraph();

    QString path_;
    Clock clock_;
    StatusSource status_;
    QThread thread_;
    CounterReader* reader_ = nullptr;
    CounterDay day_;
    history::LocalDate shownDate_;
    int daysBack_ = 0;
    bool read_ = false;
    QString readProblem_;

    QTabBar* tabs_ = nullptr;
    QLabel* date_ = nullptr;
    FiguresPanel* figuresPanel_ = nullptr;
    QTableView* list_ = nullptr;
    JackpotListModel* model_ = nullptr;
    GraphPanel* bars_ = nullptr;
    GraphPanel* slump_ = nullptr;
    QLabel* message_ = nullptr;
};

} // namespace marovel::view
