#pragma once
// The data counter: a window of its own beside the machine, in the style of the counter that
// stands over a machine in a hall. Tabs for today, yesterday and the day before (local
// calendar days); the day's figures, its jackpots, the games between the last 20 jackpots
// and the slump graph. It reads the history file with a connection of its own, once a second
// while it is shown, and only what was stored since; the machine never waits for it.

#include "history/batcher.h"
#include "history/day_figures.h"
#include "history/local_day.h"
#include "history/sqlite.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QTabBar;
class QTableWidget;

namespace marovel::view {

class FiguresPanel;
class GraphPanel;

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

    // Reads what is new (or the whole day, when the day shown changed) and redraws.
    void refresh();
    // 0 today, 1 yesterday, 2 the day before.
    void showDay(int daysBack);
    int daysBack() const { return daysBack_; }
    history::LocalDate shownDate() const { return shownDate_; }
    const history::DayFigures& figures() const { return figures_; }
    QString message() const;

    bool exportCsv(const QString& file);
    bool exportSlumpGraph(const QString& file);

  signals:
    void visibilityChanged(bool shown);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void buildMenu();
    void fillJackpotList();
    void chooseCsv();
    void chooseSlumpGraph();

    QString path_;
    Clock clock_;
    StatusSource status_;
    std::unique_ptr<history::Connection> db_;
    history::DayGames games_;
    history::DayFigures figures_;
    std::optional<history::DayFigures> folded_; // the day shown, kept as a summary
    history::LocalDate shownDate_;
    bool loaded_ = false;
    int daysBack_ = 0;
    QString readProblem_;
    QTimer timer_;

    QTabBar* tabs_ = nullptr;
    QLabel* date_ = nullptr;
    FiguresPanel* figuresPanel_ = nullptr;
    QTableWidget* list_ = nullptr;
    GraphPanel* bars_ = nullptr;
    GraphPanel* slump_ = nullptr;
    QLabel* message_ = nullptr;
};

} // namespace marovel::view
