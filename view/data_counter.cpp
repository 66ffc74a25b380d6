/*
 * Shows one local calendar day of games as figures, a jackpot list and two graphs, and exports
 * that day as CSV or as a picture. Tabs, the one-second timer and the show event all lead to
 * refresh(), which reads the history in the calling thread, brings the loaded games up to date,
 * derives figures_ from them or from a kept summary, and passes the result to the widgets. The
 * connection and the loaded day live on between ticks, and a failed read discards the connection
 * so that a later tick starts over. The picture is drawn from figures_, while the CSV is read from
 * the history again.
 */
#include "data_counter.h"
#include "local_paths.h"

#include "data_counter_graphs.h"
#include "data_counter_text.h"
#include "history/csv_export.h"
#include "history/day_games.h"
#include "history/day_summary.h"
#include "history/store.h"
#include "history/whole_file.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <fstream>

namespace marovel::view {
namespace {

const QColor kPanel(16, 16, 28);
const QColor kTermColor(210, 210, 220);
const QColor kValueColor(255, 70, 50);
const QColor kRateColor(80, 230, 120);

// Uses the computer's time zone, in keeping with days that are local calendar days.
QString localTime(std::int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

// The figures in two columns of term and value, large red digits as on a hall's counter.
class FiguresPanel : public QWidget {
  public:
    explicit FiguresPanel(QWidget* parent) : QWidget(parent) { setMinimumHeight(250); }
    // Turns the figures into text once, so that a repaint only lays out finished strings.
    void setFigures(const history::DayFigures& f) {
        rows_ = CounterText::figureRows(f);
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kPanel);
        QFont term = font();
        term.setPixelSize(13);
        QFont value = font();
        value.setPixelSize(20);
        value.setBold(true);
        // The eleven counts in two columns, the two rates across the foot.
        const int counts = static_cast<int>(rows_.size()) - 2;
        // Rounds up so that the left column takes the odd one: eleven counts give six rows, with
        // six on the left and five on the right.
        const int perColumn = (counts + 1) / 2;
        const double colWidth = width() / 2.0;
        // The lowest 60 pixels belong to the two rates at 30 each; at a height of 250 the six rows
        // get 190 / 6, about 31.7. Before any figures are set perColumn is 0, but the division is
        // in floating point and the loop below does not run.
        const double rowHeight = (height() - 60) / static_cast<double>(perColumn);
        for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
            QRectF cell;
            // Fills the left column downwards first: with six a column, i = 7 lands in column 1,
            // row 1. The last two entries take the full width at the foot, so figureRows() has to
            // put the rates last.
            if (i < counts)
                cell = QRectF((i / perColumn) * colWidth, (i % perColumn) * rowHeight, colWidth,
                              rowHeight);
            else
                cell = QRectF(0, height() - 60 + (i - counts) * 30, width(), 30);
            cell.adjust(10, 0, -10, 0);
            const auto& [name, number] = rows_[static_cast<std::size_t>(i)];
            p.setFont(term);
            p.setPen(kTermColor);
            p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, name);
            // The counts get the large bold digits; the rates keep the small font to fit their
            // 30-pixel lines.
            p.setFont(i < counts ? value : term);
            p.setPen(i < counts ? kValueColor : kRateColor);
            p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, number);
        }
    }

  private:
    std::vector<std::pair<QString, QString>> rows_;
};

// A titled graph drawn by a painter function.
class GraphPanel : public QWidget {
  public:
    using Painter = void (*)(QPainter&, const QRectF&, const history::DayFigures&);
    GraphPanel(QString title, Painter painter, const history::DayFigures& figures, QWidget* parent)
        : QWidget(parent), title_(std::move(title)), painter_(painter), figures_(figures) {
        setMinimumHeight(150);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kPanel);
        QFont f = font();
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(kTermColor);
        p.drawText(rect().adjusted(8, 4, -8, 0), Qt::AlignTop | Qt::AlignLeft, title_);
        // The graph starts 22 pixels down, clear of the 12-pixel title drawn above.
        painter_(p, QRectF(rect()).adjusted(4, 22, -4, -4), figures_);
    }

  private:
    QString title_;
    Painter painter_;
    // Refers to the owner's figures instead of copying them. refresh() assigns to that same
    // object, so a plain update() is enough to draw new values, and the object has to exist for as
    // long as the panel can be painted.
    const history::DayFigures& figures_;
};

DataCounter::DataCounter(QString historyPath, Clock clock, QWidget* parent)
    : QWidget(parent, Qt::Window), path_(std::move(historyPath)), clock_(std::move(clock)) {
    // An empty std::function throws when called, so the system clock takes its place before
    // refresh() can run. A clock passed in decides which day counts as today.
    if (!clock_) clock_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
    setWindowTitle(tr("Data counter"));
    setObjectName(QStringLiteral("DataCounter"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(8, 8, 16));
    pal.setColor(QPalette::WindowText, kTermColor);
    pal.setColor(QPalette::Base, kPanel);
    pal.setColor(QPalette::Text, kTermColor);
    pal.setColor(QPalette::ButtonText, kTermColor);
    setPalette(pal);
    // Makes Qt paint the background from the palette set above before the window's own painting.
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    // Has to come after the layout is made, because buildMenu() attaches its bar to layout().
    buildMenu();

    auto* head = new QHBoxLayout;
    tabs_ = new QTabBar(this);
    for (int d = 0; d < 3; ++d)
        tabs_->addTab(CounterText::tabName(d));
    // Connected only after the tabs are added: the first addTab() makes that tab current and emits
    // currentChanged, which would call showDay() while the panels and labels are still null.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int d) { showDay(d); });
    date_ = new QLabel(QStringLiteral("0000-00-00"), this);
    // The placeholder text is there to be measured: it has the shape of a date, so the label is
    // wide enough from the start and the tabs do not shift when the real date comes in.
    date_->setMinimumWidth(date_->sizeHint().width() + 8);
    date_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head->addWidget(tabs_);
    head->addStretch();
    head->addWidget(date_);
    layout->addLayout(head);

    figuresPanel_ = new FiguresPanel(this);
    layout->addWidget(figuresPanel_);

    auto* listTitle = new QLabel(tr("Jackpot history"), this);
    layout->addWidget(listTitle);
    list_ = new QTableWidget(0, 4, this);
    list_->setHorizontalHeaderLabels({tr("Time"), tr("Games"), tr("Kind"), tr("Chain")});
    list_->verticalHeader()->setVisible(false);
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setMinimumHeight(120);
    list_->setStyleSheet(QStringLiteral(
        "QTableWidget { background: #10101c; color: #d2d2dc; gridline-color: #303040; }"
        "QHeaderView::section { background: #202034; color: #d2d2dc; border: 0; padding: 2px; }"
        "QTableCornerButton::section { background: #202034; border: 0; }"));
    // The list alone has a stretch factor, so it takes the height left over when the window grows.
    layout->addWidget(list_, 1);

    bars_ =
        new GraphPanel(tr("Games between the last 20 jackpots"), paintJackpotBars, figures_, this);
    slump_ = new GraphPanel(tr("Slump graph"), paintSlumpGraph, figures_, this);
    slump_->setMinimumHeight(200);
    layout->addWidget(bars_);
    layout->addWidget(slump_);

    message_ = new QLabel(this);
    message_->setWordWrap(true);
    QPalette warn = message_->palette();
    warn.setColor(QPalette::WindowText, QColor(255, 200, 80));
    message_->setPalette(warn);
    layout->addWidget(message_);

    resize(480, 900);
    // Only sets the pace; showEvent() starts the timer and hideEvent() stops it, so a hidden
    // counter does not read.
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &DataCounter::refresh);
}

DataCounter::~DataCounter() = default;

void DataCounter::buildMenu() {
    auto* bar = new QMenuBar(this);
    // Keeps the menu inside this window on platforms that would otherwise move it to a shared bar
    // at the top of the screen.
    bar->setNativeMenuBar(false);
    QMenu* menu = bar->addMenu(tr("&Counter"));
    menu->addAction(tr("Export the day as &CSV..."), this, &DataCounter::chooseCsv);
    menu->addAction(tr("Export the &slump graph..."), this, &DataCounter::chooseSlumpGraph);
    menu->addSeparator();
    // Closing by this action only hides the window, so the loaded day and the chosen tab are still
    // there when it is shown again.
    menu->addAction(tr("C&lose"), QKeySequence(Qt::Key_D), this, &QWidget::hide);
    static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
}

void DataCounter::showDay(int daysBack) {
    // Asking for the day already shown does nothing, unless its last read failed: loaded_ is false
    // then, and the same request tries again.
    if (daysBack == daysBack_ && loaded_) return;
    daysBack_ = daysBack;
    loaded_ = false;
    // Changing the tab emits currentChanged and comes back into this method. daysBack_ is set
    // beforehand, so the inner call finds the index already right and does not change the tab
    // again. An index beyond the three tabs leaves the tab bar as it is.
    if (tabs_->currentIndex() != daysBack) tabs_->setCurrentIndex(daysBack);
    refresh();
}

// Either loads the wanted day whole or adds to the one held, and recomputes the figures only if
// something changed. The date label and the message line are brought up to date in every case.
void DataCounter::refresh() {
    const history::LocalDate want = history::addDays(history::localDateOf(clock_()), -daysBack_);
    bool changed = false;
    try {
        if (!db_) db_ = history::openForReading(localBytes(path_));
        // The date follows the clock, so the first tick after midnight finds want different from
        // shownDate_ and loads the new day whole, for earlier days as well as for today.
        if (!loaded_ || want != shownDate_) {
            games_ = history::loadDay(*db_, history::dayRange(want));
            // Looked up only with a whole load; the result is kept for later ticks and decides
            // below where the figures come from.
            folded_ = history::foldedDay(*db_, want);
            loaded_ = true;
            changed = true;
        } else if (daysBack_ == 0) {
            // Only today is asked for new games. For an earlier day a tick leaves changed false
            // and touches neither the list nor the graphs.
            changed = history::loadNewGames(*db_, games_);
        }
        // Reached only when nothing above threw, so an earlier problem leaves the message line on
        // the first read that succeeds.
        readProblem_.clear();
    } catch (const history::HistoryError& e) {
        // Nothing to show yet; the day is read whole once the file can be read.
        db_.reset();
        games_ = {};
        // Forces a whole load on the next refresh, since games_ has just been emptied and could
        // not be added to.
        loaded_ = false;
        changed = true;
        readProblem_ = e.problem() == history::Problem::Missing
                           ? tr("No games have been kept yet.")
                           : tr("The history cannot be read: %1").arg(QString::fromUtf8(e.what()));
    } catch (const history::SqliteError& e) {
        db_.reset();
        loaded_ = false;
        readProblem_ = tr("The history cannot be read: %1").arg(QString::fromUtf8(e.what()));
    }
    shownDate_ = want;
    date_->setText(QString::fromStdString(history::formatDate(shownDate_)));
    if (changed) {
        // A kept summary takes precedence, because the games of such a day are no longer there one
        // by one to compute from.
        figures_ = folded_ ? *folded_ : history::dayFigures(games_);
        figuresPanel_->setFigures(figures_);
        fillJackpotList();
        bars_->update();
        slump_->update();
    }
    const QString line = message();
    // The text is set only if it differs, which spares the label and the layout needless work on
    // each tick.
    if (message_->text() != line) message_->setText(line);
}

// Joins up to three parts with spaces: the summary notice, the writer's status and the read
// problem, in that order. With no status source set and nothing to report the line is empty.
QString DataCounter::message() const {
    QString line = status_ ? CounterText::statusLine(status_()) : QString();
    if (figures_.folded) {
        const QString folded = tr("This day is kept as a summary: its figures are whole, its "
                                  "games no longer one by one.");
        line = line.isEmpty() ? folded : folded + QLatin1Char(' ') + line;
    }
    if (!readProblem_.isEmpty()) line = line.isEmpty() ? readProblem_ : line + ' ' + readProblem_;
    return line;
}

// Rebuilds every row, so refresh() calls it only when the day has changed.
void DataCounter::fillJackpotList() {
    const auto& list = figures_.jackpotList;
    // Shrinking the count deletes the surplus rows with their items, so a shorter day leaves none
    // of the longer one behind.
    list_->setRowCount(static_cast<int>(list.size()));
    // Newest first, as a hall's counter lists them.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The figures list jackpots oldest first, so the index is mirrored: of three, row 0 takes
        // entry 2.
        const history::DayJackpot& j = list[list.size() - 1 - i];
        const QString cells[] = {localTime(j.endedAtMs), QString::number(j.gamesSince),
                                 CounterText::kindName(j.kind), QString::number(j.chainPlace)};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            if (c == 2) item->setForeground(jackpotColor(j.kind));
            // The table takes ownership of the item and deletes the one it replaces, so nothing
            // has to be freed here.
            list_->setItem(static_cast<int>(i), c, item);
        }
    }
}

// Writes the day on display, which need not be today. Refusal and failure both return false; no
// exception of the standard kind leaves this method.
bool DataCounter::exportCsv(const QString& file) {
    try {
        const std::string target = localBytes(file);
        // Never over the history the counter reads; beside its name until it is whole.
        if (history::namesHistory(target, localBytes(path_))) return false;
        // Opens a connection of its own instead of using db_, which is null after a failed read.
        auto db = history::openForReading(localBytes(path_));
        history::WholeFile out(target);
        history::exportCsv(*db, out.stream(), history::dayRange(shownDate_));
        // Has to stay the last step: if reading or writing throws, commit() is skipped and the
        // catch reports the failure.
        out.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Draws from the figures already held, without reading the history, so the picture shows what the
// window showed at the last refresh.
bool DataCounter::exportSlumpGraph(const QString& file) {
    const QString title = tr("Slump graph %1").arg(date_->text());
    return saveSlumpGraph(file, figures_, title);
}

void DataCounter::chooseCsv() {
    const QString date = QString::fromStdString(history::formatDate(shownDate_));
    const QString file = QFileDialog::getSaveFileName(this, tr("Export the day as CSV"),
                                                      QStringLiteral("marovel-%1.csv").arg(date),
                                                      tr("CSV files (*.csv)"));
    // The dialog returns an empty name when the user cancels, which is no failure and leaves the
    // message line alone.
    if (file.isEmpty()) return;
    if (!exportCsv(file)) message_->setText(tr("The day could not be written to %1.").arg(file));
}

void DataCounter::chooseSlumpGraph() {
    const QString date = QString::fromStdString(history::formatDate(shownDate_));
    const QString file = QFileDialog::getSaveFileName(
        this, tr("Export the slump graph"), QStringLiteral("marovel-slump-%1.png").arg(date),
        tr("PNG pictures (*.png);;SVG pictures (*.svg)"));
    // As for the CSV, cancelling ends here without a message.
    if (file.isEmpty()) return;
    if (!exportSlumpGraph(file))
        message_->setText(tr("The slump graph could not be written to %1.").arg(file));
}

// Reads at once, so that the window does not open on old figures and wait a second for the first
// tick. Listeners hear of the change after the figures are in place.
void DataCounter::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
    timer_.start();
    emit visibilityChanged(true);
}

// Stops the polling before telling listeners. The day stays loaded, so the next show only has to
// add the new games if the date is still the same.
void DataCounter::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_.stop();
    emit visibilityChanged(false);
}

} // namespace marovel::view
