// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "counter_window.h"

#include "counter_graphs.h"
#include "counter_palette.h"
#include "counter_text.h"
#include "history/csv_export.h"
#include "history/names_history.h"
#include "history/store.h"
#include "io/whole_file.h"
#include "jackpot_model.h"
#include "rules/machine_file.h"
#include "view/graph_summary.h"
#include "view/local_paths.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <chrono>
#include <fstream>

namespace marovel::view {
namespace {

using namespace counter_palette;

} // namespace

// A table's columns share its width where their texts fit it whole, and take what their texts
// need where they do not (at the counter's smallest width, a large number): the table scrolls
// then rather than cutting a figure short.
void fitColumns(QTableWidget* table) {
    // Stretched, the columns are as wide as each other.
    QHeaderView* header = table->horizontalHeader();
    // One width is sought for all the columns, since Stretch makes them equal: the widest header
    // or cell text decides. Cells without an item are passed over, and 12 pixels are added to each
    // cell's text as room around it.
    int widest = 0;
    for (int c = 0; c < table->columnCount(); ++c) {
        widest = std::max(widest, header->sectionSizeHint(c));
        for (int r = 0; r < table->rowCount(); ++r)
            if (const QTableWidgetItem* item = table->item(r, c))
                widest =
                    std::max(widest, table->fontMetrics().horizontalAdvance(item->text()) + 12);
    }
    // With four columns and a widest text of 90, 360 pixels are needed: a viewport of 400 gives
    // Stretch, one of 350 gives ResizeToContents.
    const int room = table->viewport()->width();
    header->setSectionResizeMode(widest * table->columnCount() <= room
                                     ? QHeaderView::Stretch
                                     : QHeaderView::ResizeToContents);
}

// Fits the table's columns again whenever its width changes.
class ColumnFitter : public QObject {
  public:
    // The table is the fitter's parent and deletes it, so callers create one and keep no pointer.
    // The filter sits on the viewport because fitColumns() measures that width, which is not the
    // table's own when a header or a scroll bar takes part of it.
    explicit ColumnFitter(QTableWidget* table) : QObject(table), table_(table) {
        table->horizontalHeader()->setStretchLastSection(true);
        table->viewport()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) fitColumns(table_);
        // The event is only watched: returning true would keep the resize from the table itself.
        return false;
    }

  private:
    QTableWidget* table_;
};

// The figures in two columns of term and value, large red digits as on a hall's counter; the
// odds and the note across the foot. A text wider than its cell is narrowed to fit it.
class FiguresPanel : public QWidget {
  public:
    explicit FiguresPanel(QWidget* parent) : QWidget(parent) { setMinimumHeight(300); }
    // The texts are made here once, and painting only lays them out. A change of figures therefore
    // shows only after a call to this method.
    void setFigures(const history::DayFigures& f, bool closed, bool played) {
        rows_ = CounterText::figureRows(f, closed, played);
        update();
    }
    const std::vector<CounterText::Row>& rows() const { return rows_; }

  protected:
    // Lays the counts out in two columns from the top and the rest in 22-pixel lines from the
    // bottom. With 12 counts, three odds and a note in a panel 300 high, the foot takes five
    // lines, each count gets (300 - 110 - 6) / 6, about 30 pixels, and the first odds line starts
    // at 187, just under the counts' end at 184.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kPanel);
        QFont term = font();
        term.setPixelSize(13);
        QFont value = font();
        value.setPixelSize(20);
        value.setBold(true);
        QFont note = font();
        note.setPixelSize(11);
        using K = CounterText::RowKind;
        // The loop below treats the first `counts` rows as the grid, so every Count row must come
        // before the others, as figureRows() has it.
        const auto counts = static_cast<int>(std::count_if(
            rows_.begin(), rows_.end(), [](const auto& r) { return r.kind == K::Count; }));
        // The note takes two lines.
        const int foot = static_cast<int>(rows_.size()) - counts + 1;
        // Rounded up, so an odd number of counts gives the left column the extra row.
        const int perColumn = (counts + 1) / 2;
        const double colWidth = width() / 2.0;
        const double footRow = 22;
        // The division is in floating point on purpose of the empty panel too: before the first
        // figures there are no rows, perColumn is 0, and an integer division would be undefined.
        const double rowHeight = (height() - foot * footRow - 6) / static_cast<double>(perColumn);
        // Draws `text` in `cell`, narrowed until it fits.
        const auto fitted = [&p](const QRectF& cell, int flags, const QString& text, QFont f) {
            // The font comes in by value, so narrowing one text does not touch the next. A text of
            // 120 in a cell of 90 gets a stretch of 75 per cent; the stretch does not go below 40.
            const double w = QFontMetricsF(f).horizontalAdvance(text);
            if (w > cell.width() && w > 0)
                f.setStretch(std::max(40, static_cast<int>(100 * cell.width() / w)));
            p.setFont(f);
            p.drawText(cell, flags, text);
            return QFontMetricsF(f).horizontalAdvance(text);
        };
        for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
            const auto& row = rows_[static_cast<std::size_t>(i)];
            QRectF cell;
            if (i < counts)
                cell = QRectF((i / perColumn) * colWidth, (i % perColumn) * rowHeight, colWidth,
                              rowHeight);
            else
                cell = QRectF(0, height() - (foot - (i - counts)) * footRow - 3, width(),
                              row.kind == K::Note ? 2 * footRow : footRow);
            cell.adjust(10, 0, -10, 0);
            // Only the note's value is drawn, wrapped over its two lines; its name is not painted.
            if (row.kind == K::Note) {
                p.setPen(kTerm);
                p.setFont(note);
                p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, row.value);
                continue;
            }
            // The value takes what it needs, the term the rest.
            const QFont& valueFont = row.kind == K::Count ? value : term;
            // The value may take at most six tenths of the cell, so the term keeps some room
            // beside a very long number. In a cell of 220 a value 100 wide gets 102, and the term
            // gets the 112 left after a gap of 6.
            const double vw = std::min(cell.width() * 0.6,
                                       QFontMetricsF(valueFont).horizontalAdvance(row.value) + 2);
            p.setPen(kTerm);
            fitted(cell.adjusted(0, 0, -vw - 6, 0), Qt::AlignLeft | Qt::AlignVCenter, row.name,
                   term);
            p.setPen(row.kind == K::Count ? kValue : kRate);
            fitted(QRectF(cell.right() - vw, cell.top(), vw, cell.height()),
                   Qt::AlignRight | Qt::AlignVCenter, row.value, valueFont);
        }
    }

  private:
    std::vector<CounterText::Row> rows_;
};

// A titled graph drawn by a painter function.
class GraphPanel : public QWidget {
  public:
    using Painter = void (*)(QPainter&, const QRectF&, const CounterDay&);
    // The panel keeps a reference to the day and no copy: the owner must keep that object alive
    // while the panel paints, change it in place, and call update() afterwards.
    GraphPanel(QString title, Painter painter, const CounterDay& figures, QWidget* parent)
        : QWidget(parent), title_(std::move(title)), painter_(painter), figures_(figures) {
        setMinimumHeight(150);
        setAccessibleName(title_);
    }
    // Does not repaint; the caller follows it with update().
    void setTitle(QString title) { title_ = std::move(title); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kPanel);
        QFont f = font();
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(kTerm);
        p.drawText(rect().adjusted(8, 4, -8, 0), Qt::AlignTop | Qt::AlignLeft, title_);
        // The top 22 pixels are left to the title, and the painter gets the rest less a margin of
        // 4.
        painter_(p, QRectF(rect()).adjusted(4, 22, -4, -4), figures_);
    }

  private:
    QString title_;
    Painter painter_;
    const CounterDay& figures_;
};

// A utility window of the machine's: given the machine as its transient parent, the window
// manager keeps it above the machine where it lies over it (on a small screen), whichever of
// the two is active; a plain top-level window would not tell the window manager so.
DataCounter::DataCounter(QString historyPath, Clock clock, QWidget* parent)
    : QWidget(parent, Qt::Tool), path_(std::move(historyPath)), clock_(std::move(clock)) {
    // Must come before the reader is made, since the reader is given clock_ too. The window itself
    // uses it to turn dates into days back and to space out the totals.
    if (!clock_) clock_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
    setWindowTitle(tr("Data counter - Marovel"));
    setObjectName(QStringLiteral("DataCounter"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindow);
    pal.setColor(QPalette::WindowText, kTerm);
    pal.setColor(QPalette::Base, kPanel);
    pal.setColor(QPalette::Text, kTerm);
    pal.setColor(QPalette::ButtonText, kTerm);
    // Dark buttons under light marks: the tabs' scroll arrows are seen.
    pal.setColor(QPalette::Button, kButton);
    setPalette(pal);
    setAutoFillBackground(true);

    // The reader gets no parent, because Qt refuses to move an object with a parent to another
    // thread. It is deleted through deleteLater() when the thread finishes.
    reader_ = new CounterReader(path_, clock_);
    reader_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, reader_, &QObject::deleteLater);
    // The reader emits on its own thread, and the queued connection brings the snapshot to the
    // GUI's. The other way, requests go through invokeMethod(), which queues them for the reader's
    // thread in the order they are made.
    connect(reader_, &CounterReader::ready, this, &DataCounter::take, Qt::QueuedConnection);
    thread_.setObjectName(QStringLiteral("counter reader"));
    thread_.start(QThread::LowPriority);

    // The layout must be in place before buildMenu(), which hangs the menu bar on it.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    buildMenu();
    // On a small screen the counter scrolls rather than running off it.
    auto* scroll = new QScrollArea(this);
    // The content follows the window's width and scrolls only up and down, so whatever is too wide
    // must be dealt with by the widget that holds it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setPalette(pal);
    content->setAutoFillBackground(true);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    // The switch and the calendar stand above the pages, for the day and its totals alike.
    // The games played fast (above speed 10, a skip) are left out of every figure on demand.
    watched_ = new QCheckBox(tr("Watched games only"), this);
    watched_->setToolTip(tr("Leaves out the games played above speed 10 or skipped through"));
    // A click comes through here and is announced; setWatchedOnly() called by other code blocks
    // the box's signal and so announces nothing.
    connect(watched_, &QCheckBox::toggled, this, [this](bool on) {
        setWatchedOnly(on);
        emit watchedOnlyChanged(on);
    });
    // Any day, from a calendar whose days with games are marked (once the reader knows them).
    calendar_ = new QDateEdit(this);
    calendar_->setCalendarPopup(true);
    calendar_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    calendar_->setToolTip(tr("The day shown; the days that hold games are marked in the calendar"));
    calendar_->calendarWidget()->setGridVisible(false);
    // take() sets this date as well, with signals blocked, so only a change made in the calendar
    // asks for a day.
    connect(calendar_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        showDate({d.year(), d.month(), d.day()});
    });
    // The machine shown, by its name; the history's other machines are chosen here. A hall's
    // counter stands over one machine: no figure here ever adds two machines' games.
    machines_ = new QComboBox(this);
    machines_->setAccessibleName(tr("Machine shown"));
    machines_->setToolTip(tr("The machine whose games the counter shows"));
    machines_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Until the first totals bring the history's own list, the chooser holds just the machine
    // shown.
    takeMachines({{machine_, machine_.empty() ? std::string() : playedMachine().name}});
    // The activated signal comes only from the user's choice, not from setCurrentIndex(), so
    // setting the chooser in code does not call showMachine() again.
    connect(machines_, &QComboBox::activated, this, [this](int index) {
        showMachine(machines_->itemData(index).toString().toStdString());
    });
    auto* machineLine = new QHBoxLayout;
    auto* machineTitle = new QLabel(tr("Machine"), this);
    machineTitle->setBuddy(machines_);
    machineLine->addWidget(machineTitle);
    machineLine->addWidget(machines_, 1);
    layout->addLayout(machineLine);
    auto* dateLine = new QHBoxLayout;
    dateLine->addWidget(watched_);
    dateLine->addStretch(1);
    dateLine->addWidget(calendar_);
    layout->addLayout(dateLine);

    pages_ = new QTabWidget(this);
    pages_->setDocumentMode(true);
    layout->addWidget(pages_, 1);
    auto* dayPage = new QWidget(pages_);
    auto* dayLayout = new QVBoxLayout(dayPage);
    dayLayout->setContentsMargins(0, 6, 0, 0);
    dayLayout->setSpacing(6);
    pages_->addTab(dayPage, tr("Day"));

    // The tabs take the whole width; the days that do not fit (English names at the counter's
    // smallest width) are reached by the tabs' arrows. A day further back than the tabs, chosen
    // in the calendar, gets a last tab of its own.
    tabs_ = new QTabBar(this);
    tabs_->setUsesScrollButtons(true);
    tabs_->setExpanding(false);
    tabs_->setElideMode(Qt::ElideNone);
    for (int d = 0; d < kDays; ++d)
        tabs_->addTab(CounterText::tabName(d));
    // Connected after the tabs are added, because the first tab added becomes the current one and
    // would ask for a day while the window is half built. The tab past the fixed ones stands for
    // farDaysBack_.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
        if (tab >= 0) showDay(tab < kDays ? tab : farDaysBack_);
    });
    dayLayout->addWidget(tabs_);

    figuresPanel_ = new FiguresPanel(this);
    dayLayout->addWidget(figuresPanel_);

    auto* listTitle = new QLabel(tr("Jackpot history"), this);
    dayLayout->addWidget(listTitle);
    model_ = new JackpotListModel(this);
    list_ = new QTableView(this);
    list_->setModel(model_);
    list_->verticalHeader()->setVisible(false);
    // The time, the kind and the chain as wide as their words; the games take the rest, so that
    // no header is cut at the counter's smallest width.
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setMinimumHeight(100);
    list_->setStyleSheet(tableStyle());
    dayLayout->addWidget(list_, 1);

    // Both graphs draw from day_ by reference: take() fills it again and then calls their
    // update().
    bars_ = new GraphPanel(tr("Games between the last 20 jackpots"), paintJackpotBars, day_, this);
    slump_ = new GraphPanel(tr("Slump graph"), paintSlumpGraph, day_, this);
    slump_->setMinimumHeight(200);
    dayLayout->addWidget(bars_);
    dayLayout->addWidget(slump_);

    buildTotalsPage();
    buildLaunchesPage();
    // The numbers are the tab positions, so the order in which the pages are added must agree with
    // them and with Page. Totals and launches are read when their page is opened, not before it is
    // needed here.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1) askTotals();
        if (page == 2) QMetaObject::invokeMethod(reader_, &CounterReader::readLaunches);
    });
    connect(reader_, &CounterReader::totalsReady, this, &DataCounter::takeTotals,
            Qt::QueuedConnection);
    connect(reader_, &CounterReader::launchesReady, this, &DataCounter::takeLaunches,
            Qt::QueuedConnection);
    connect(reader_, &CounterReader::launchReady, this, &DataCounter::takeLaunch,
            Qt::QueuedConnection);

    message_ = new QLabel(this);
    message_->setWordWrap(true);
    QPalette warn = message_->palette();
    warn.setColor(QPalette::WindowText, kWarning);
    message_->setPalette(warn);
    layout->addWidget(message_);

    setMinimumSize(kMinimum);
    resize(480, 900);
}

// The stop is asked for directly, not queued, since a queued call would wait behind the very read
// it is to cut short. Then quit() ends the thread's event loop, and wait() holds until it has
// ended: destroying a QThread that still runs aborts the program.
DataCounter::~DataCounter() {
    // The program is closing: a day half read is not waited for.
    reader_->requestStop();
    thread_.quit();
    thread_.wait();
}

// The reference is to the model's own list, which changes as snapshots arrive.
const std::deque<history::DayJackpot>& DataCounter::jackpots() const {
    return model_->jackpots();
}

void DataCounter::buildMenu() {
    auto* bar = new QMenuBar(this);
    // Keeps the bar inside this window on platforms that would move it to a menu bar shared by the
    // whole desktop.
    bar->setNativeMenuBar(false);
    QMenu* menu = bar->addMenu(tr("&Counter"));
    menu->addAction(tr("Export the day as &CSV..."), this, &DataCounter::chooseCsv);
    menu->addAction(tr("Export the &slump graph..."), this, &DataCounter::chooseSlumpGraph);
    menu->addSeparator();
    // D (the machine's key, which the counter carries too) and Escape close it.
    menu->addAction(tr("C&lose"), this, &QWidget::hide);
    static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
}

// Tabs, calendar and other code all come here to change the day. The shortcut for a day already
// shown holds only after a first snapshot, so the first request still goes out. The figures arrive
// later through take().
void DataCounter::showDay(int daysBack) {
    if (daysBack == daysBack_ && read_) return;
    daysBack_ = std::max(0, daysBack);
    // A day further back than the tabs: the last tab is its own, named by its date.
    const int tab = daysBack_ < kDays ? daysBack_ : kDays;
    if (daysBack_ >= kDays) {
        const QString name = QString::fromStdString(
            history::formatDate(history::addDays(history::localDateOf(clock_()), -daysBack_)));
        const QSignalBlocker quiet(tabs_);
        if (tabs_->count() == kDays)
            tabs_->addTab(name);
        else
            tabs_->setTabText(kDays, name);
        // Remembered apart from daysBack_, so that the last tab still leads to its day after a
        // nearer one was chosen.
        farDaysBack_ = daysBack_;
    }
    // Unblocked, the tab's signal would call showDay() again from inside itself.
    if (tabs_->currentIndex() != tab) {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(tab);
    }
    // The number of days is copied into the call, which runs later on the reader's thread, when
    // daysBack_ may have changed. An answer for a day since left is dropped by take().
    QMetaObject::invokeMethod(reader_, [r = reader_, d = daysBack_] { r->show(d); });
    // The totals' week, month and year are those around the day shown, so another day needs them
    // read again.
    if (pages_->currentIndex() == 1) askTotals();
}

// Counts calendar days rather than hours, so a change to or from summer time does not shift the
// result: from 28 February to 1 March 2026 is one day.
void DataCounter::showDate(const history::LocalDate& date) {
    const auto days = [](const history::LocalDate& d) {
        return std::chrono::sys_days{std::chrono::year{d.year} /
                                     std::chrono::month{static_cast<unsigned>(d.month)} /
                                     std::chrono::day{static_cast<unsigned>(d.day)}};
    };
    const auto back = (days(history::localDateOf(clock_())) - days(date)).count();
    // A date after today counts as today, and the upper bound keeps the number within an int.
    showDay(static_cast<int>(std::clamp<std::int64_t>(back, 0, 1'000'000)));
}

// Changing the page also reads what it needs, through the connection to currentChanged; a page
// already in front is not read again by this call.
void DataCounter::showPage(Page page) {
    pages_->setCurrentIndex(static_cast<int>(page));
}

// The time noted here spaces out the requests take() makes while a day grows. The answer comes
// through takeTotals().
void DataCounter::askTotals() {
    totalsAskedAtMs_ = clock_();
    const history::LocalDate focus = history::addDays(history::localDateOf(clock_()), -daysBack_);
    QMetaObject::invokeMethod(reader_, [r = reader_, focus] { r->readTotals(focus); });
}

void DataCounter::buildTotalsPage() {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 6, 0, 0);
    totalsTitle_ = new QLabel(page);
    totalsTitle_->setWordWrap(true);
    layout->addWidget(totalsTitle_);
    // The four columns are filled by position in showTotals(), in the order of these headers.
    totalsTable_ =
        new QTableWidget(static_cast<int>(CounterText::totalsRowNames().size()), 4, page);
    totalsTable_->setHorizontalHeaderLabels({tr("Week"), tr("Month"), tr("Year"), tr("All time")});
    totalsTable_->setVerticalHeaderLabels(CounterText::totalsRowNames());
    new ColumnFitter(totalsTable_);
    totalsTable_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    totalsTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    totalsTable_->setSelectionMode(QAbstractItemView::NoSelection);
    totalsTable_->setFocusPolicy(Qt::NoFocus);
    totalsTable_->setStyleSheet(tableStyle());
    // Without a scroll bar of its own, and sized to its contents, the table leaves scrolling to
    // the area around the pages.
    totalsTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totalsTable_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    layout->addWidget(totalsTable_);
    totalsNote_ = new QLabel(tr("A stretch of days adds up its days as each was counted: a dry "
                                "spell or a chain is the longest one day saw."),
                             page);
    totalsNote_->setWordWrap(true);
    layout->addWidget(totalsNote_);
    layout->addStretch(1);
    pages_->addTab(page, tr("Totals"));
}

void DataCounter::buildLaunchesPage() {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 6, 0, 0);
    auto* hint = new QLabel(tr("Each launch of the machine, newest first; double-click one for "
                               "its slump graph."),
                            page);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    // The five headers must stay in the order of the cells takeLaunches() writes.
    launchTable_ = new QTableWidget(0, 5, page);
    launchTable_->setHorizontalHeaderLabels(
        {tr("Start"), tr("Length"), tr("Games"), tr("Jackpots"), tr("Points")});
    launchTable_->verticalHeader()->setVisible(false);
    new ColumnFitter(launchTable_);
    launchTable_->setWordWrap(false);
    launchTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    launchTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    launchTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    launchTable_->setStyleSheet(tableStyle());
    connect(launchTable_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { openLaunch(row); });
    layout->addWidget(launchTable_, 1);
    pages_->addTab(page, tr("Launches"));
}

// launches_ runs from oldest to newest while the table shows the newest on top: with five
// launches, row 0 is index 4 and row 4 is index 0. takeLaunches() turns the order round in the
// same way, and the two must agree.
void DataCounter::openLaunch(int row) {
    // Newest first on the screen.
    const auto k = static_cast<std::ptrdiff_t>(launches_.size()) - 1 - row;
    // After a change of machine launches_ is empty while the table may still show the old rows;
    // row 0 then gives -1 and nothing opens. The signed type keeps that from wrapping round to a
    // huge index.
    if (k < 0 || k >= static_cast<std::ptrdiff_t>(launches_.size())) return;
    // Copied, since launches_ may be replaced before the reader gets to the request.
    const history::LaunchRow launch = launches_[static_cast<std::size_t>(k)];
    QMetaObject::invokeMethod(reader_, [r = reader_, launch] { r->readLaunch(launch); });
}

void DataCounter::takeMachines(const std::vector<history::MachinePlayed>& machines) {
    // Filled again only when the list changed: a popup open is left open.
    if (machines == machinesListed_) return;
    machinesListed_ = machines;
    const QSignalBlocker quiet(machines_);
    machines_->clear();
    const QStringList names = machineNames(machines);
    // The names stand in the same order as the machines. Each item carries its hash as data, and
    // that, not the name, is what showMachine() is given.
    for (std::size_t i = 0; i < machines.size(); ++i)
        machines_->addItem(names[static_cast<qsizetype>(i)],
                           QString::fromStdString(machines[i].hash));
    machines_->setCurrentIndex(machines_->findData(QString::fromStdString(machine_)));
}

void DataCounter::showMachine(const std::string& machine) {
    if (machine == machine_) return;
    // Set before anything is asked, because the take functions compare each answer's machine with
    // this one and drop those for the machine left behind.
    machine_ = machine;
    {
        const QSignalBlocker quiet(machines_);
        const int at = machines_->findData(QString::fromStdString(machine_));
        // A machine not yet in the list is added under its key, so that the choice can be shown at
        // all.
        if (at < 0)
            machines_->addItem(QString::fromStdString(machine_), QString::fromStdString(machine_));
        machines_->setCurrentIndex(machines_->findData(QString::fromStdString(machine_)));
    }
    launches_.clear();
    // Queued before the requests for totals and launches, and the reader's thread takes them in
    // that order, so both are read for the new machine.
    QMetaObject::invokeMethod(reader_, [r = reader_, machine] { r->setMachine(machine); });
    // The calendar marks this machine's days, and the totals are its own.
    askTotals();
    if (pages_->currentIndex() == static_cast<int>(Page::Launches))
        QMetaObject::invokeMethod(reader_, &CounterReader::readLaunches);
}

// The list of machines is taken even from an answer for another machine, since it does not depend
// on the choice; the figures and the calendar's marks are not.
void DataCounter::takeTotals(const TotalsSnapshot& t) {
    if (t.problem.isEmpty()) takeMachines(t.machines);
    if (t.machine != machine_) return; // another machine's, asked before the choice
    // Kept for both sets of games, so that the watched switch can show the other one without a new
    // read.
    totals_ = t;
    // The calendar marks the days that hold games.
    QCalendarWidget* c = calendar_->calendarWidget();
    // A null date clears the format of every day; without it the marks of the machine shown before
    // would stay.
    c->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat marked;
    // Green, apart from the calendar's red weekends.
    marked.setFontWeight(QFont::Bold);
    marked.setForeground(Qt::white);
    marked.setBackground(kMarkedDay);
    for (const history::LocalDate& d : t.days)
        c->setDateTextFormat(QDate(d.year, d.month, d.day), marked);
    showTotals();
    emit totalsShown();
}

void DataCounter::showTotals() {
    const TotalsSnapshot& t = totals_;
    if (!t.problem.isEmpty()) {
        totalsTitle_->setText(tr("The history cannot be read: %1").arg(t.problem));
        return;
    }
    const auto date = [](const history::LocalDate& d) {
        return QString::fromStdString(history::formatDate(d));
    };
    // The first seven characters of the month's first date leave its year and month.
    totalsTitle_->setText(tr("Week %1 to %2, month %3, year %4")
                              .arg(date(t.spans[0].first), date(t.spans[0].last),
                                   date(t.spans[1].first).left(7), QString::number(t.focus.year)));
    // Index 0 holds all games and index 1 the watched ones; within each, 0 to 3 are the week, the
    // month, the year and all time.
    const auto& row = t.totals[set_ == history::GameSet::All ? 0 : 1];
    for (int c = 0; c < 4; ++c) {
        const auto values = CounterText::totalsColumn(row[static_cast<std::size_t>(c)]);
        for (int r = 0; r < static_cast<int>(values.size()); ++r) {
            auto* item = new QTableWidgetItem(values[static_cast<std::size_t>(r)]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table owns the item and deletes the one it replaces.
            totalsTable_->setItem(r, c, item);
        }
    }
    QString note = tr("A stretch of days adds up its days as each was counted: a dry spell or a "
                      "chain is the longest one day saw.");
    // The count is that of the last column, all time, and is told only for watched games, where
    // days without that distinction are missing from the sums.
    if (set_ == history::GameSet::Watched && row[3].daysUnknown > 0)
        note += QLatin1Char(' ') +
                tr("%n day(s) kept as summaries, whose watched games were not told apart, are "
                   "left out.",
                   nullptr, static_cast<int>(row[3].daysUnknown));
    totalsNote_->setText(note);
    // New texts may need other widths though the table's own width has not changed, and
    // ColumnFitter reacts only to the latter.
    fitColumns(totalsTable_);
}

namespace {

// "2:05:09", and a launch of days "3 d 2:05:09".
QString lengthText(std::int64_t seconds) {
    // Hours wrap at 24, and the days are put in front: 266709 seconds give 2:05:09 and, being
    // 86400 or more, "3 d 2:05:09". Minutes and seconds are padded to two digits, hours are not.
    const QString clock = QStringLiteral("%1:%2:%3")
                              .arg(seconds / 3600 % 24)
                              .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                              .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return seconds < 86400 ? clock : DataCounter::tr("%1 d %2").arg(seconds / 86400).arg(clock);
}

} // namespace

void DataCounter::takeLaunches(const LaunchesSnapshot& l) {
    if (l.machine != machine_) return; // another machine's, asked before the choice
    // Stored in the order received; only the table shows it reversed, which is why row k below
    // reads from the end.
    launches_ = l.launches;
    const QLocale locale;
    const auto n = [&](std::int64_t v) { return locale.toString(static_cast<qlonglong>(v)); };
    launchTable_->setRowCount(static_cast<int>(launches_.size()));
    for (std::size_t k = 0; k < launches_.size(); ++k) {
        const history::LaunchRow& r = launches_[launches_.size() - 1 - k];
        const auto row = static_cast<int>(k);
        // A last end earlier than the start counts as no time at all rather than a negative
        // length. The milliseconds left over are dropped.
        const std::int64_t length =
            std::max<std::int64_t>(0, r.lastEndedAtMs - r.startedAtMs) / 1000;
        const QStringList cells = {QDateTime::fromMSecsSinceEpoch(r.startedAtMs)
                                       .toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                                   lengthText(length), n(r.games), n(r.jackpots),
                                   r.points > 0 ? QStringLiteral("+") + n(r.points) : n(r.points)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            launchTable_->setItem(row, c, item);
        }
    }
    fitColumns(launchTable_);
    emit launchesShown();
}

// One launch's slump graph in a window of its own, beside the counter.
class LaunchGraph : public QDialog {
  public:
    // The panel is tied to day_ once, here; show() then changes that same object for each launch.
    explicit LaunchGraph(QWidget* parent) : QDialog(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        panel_ = new GraphPanel(QString(), paintSlumpGraph, day_, this);
        layout->addWidget(panel_);
        resize(640, 360);
    }
    // Fills the day and the title before asking for the repaint, then brings the window to the
    // front in case it was already open behind another.
    void show(const LaunchSlump& l, const QString& title) {
        day_ = l.day;
        setWindowTitle(title);
        panel_->setTitle(title);
        panel_->update();
        QDialog::show();
        raise();
    }
    const CounterDay& day() const { return day_; }

  private:
    CounterDay day_;
    GraphPanel* panel_ = nullptr;
};

void DataCounter::takeLaunch(const LaunchSlump& l) {
    // Made at the first launch opened and used again for the later ones, so a new launch replaces
    // the graph on view. The counter is its parent and deletes it.
    if (!launchGraph_) launchGraph_ = new LaunchGraph(this);
    const QString start = QDateTime::fromMSecsSinceEpoch(l.launch.startedAtMs)
                              .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    launchGraph_->show(l, l.problem.isEmpty()
                              ? tr("Slump graph of the launch of %1").arg(start)
                              : tr("The history cannot be read: %1").arg(l.problem));
    emit launchShown();
}

// Null until a launch has been opened; afterwards it points at the dialog's own day, which the
// next launch overwrites.
const CounterDay* DataCounter::launchGraph() const {
    return launchGraph_ ? &launchGraph_->day() : nullptr;
}

void DataCounter::setWatchedOnly(bool on) {
    const history::GameSet set = on ? history::GameSet::Watched : history::GameSet::All;
    // After a click the box already agrees. Called from elsewhere, it is brought into line with
    // its signal blocked, or this method would run again from inside itself.
    if (watched_->isChecked() != on) {
        const QSignalBlocker quiet(watched_);
        watched_->setChecked(on);
    }
    if (set == set_) return;
    // Changed before the request goes out, so that take() drops a snapshot still under way for the
    // former set.
    set_ = set;
    QMetaObject::invokeMethod(reader_, [r = reader_, set] { r->setGameSet(set); });
    // Shows the other half of the totals already held, without waiting for the reader.
    showTotals();
}

// The blocking call lines up behind the requests already queued and returns when the reader has
// reached it. The answers emitted meanwhile are then waiting as posted calls, delivered here at
// once instead of by the event loop. On the reader's own thread this would wait for itself
// forever.
void DataCounter::settle() {
    QMetaObject::invokeMethod(reader_, &CounterReader::sync, Qt::BlockingQueuedConnection);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

// Unlike the other requests this one waits, so the caller finds the new figures in place when it
// returns.
void DataCounter::refresh() {
    if (!read_)
        QMetaObject::invokeMethod(reader_, [r = reader_, d = daysBack_] { r->show(d); });
    else
        QMetaObject::invokeMethod(reader_, &CounterReader::poll);
    settle();
}

void DataCounter::take(const CounterSnapshot& s) {
    // A day, set or machine no longer shown.
    if (s.daysBack != daysBack_ || s.set != set_ || s.machine != machine_) return;
    // From here on showDay() may skip a request for the day already shown.
    read_ = true;
    setUnknown_ = s.setUnknown;
    shownDate_ = s.date;
    {
        // Otherwise the date set here would come back through showDate() as a request for another
        // read.
        const QSignalBlocker quiet(calendar_);
        calendar_->setDate(QDate(shownDate_.year, shownDate_.month, shownDate_.day));
    }
    // Past midnight the day so far back is another: its tab says which.
    if (s.daysBack >= kDays && tabs_->count() > kDays)
        tabs_->setTabText(kDays, QString::fromStdString(history::formatDate(shownDate_)));
    // The first case that fits is told, so the order matters: the lines about no games make sense
    // only once the history has been read. The watched case stands before the plain one, so that
    // games left out are not reported as games never played.
    if (s.missing)
        readProblem_ = tr("No games have been kept yet.");
    else if (!s.problem.isEmpty())
        readProblem_ = tr("The history cannot be read: %1").arg(s.problem);
    else if (s.setUnknown)
        readProblem_ = tr("This day is kept as a summary of all its games: its watched games "
                          "are not told apart.");
    else if (s.figures.games == 0 && set_ == history::GameSet::Watched)
        readProblem_ = tr("No games watched on this day: the games played above speed 10 or "
                          "skipped through are left out.");
    else if (s.figures.games == 0)
        readProblem_ = s.daysBack == 0 ? tr("No games yet today: Start plays them.")
                                       : tr("No games on this day.");
    else
        readProblem_.clear();
    day_.figures = s.figures;
    day_.slump = s.slump;
    day_.bucketWidth = s.bucketWidth;
    day_.marks = s.marks;
    day_.last20 = s.last20;
    day_.chance = s.chance;
    day_.closed = s.daysBack > 0;
    // A fresh snapshot's jackpots replace the list, while a later one's are added to it; adding a
    // fresh list would show its jackpots twice. A missing or unreadable history also replaces, so
    // the former day's list does not stay.
    if (s.fresh || s.missing || !s.problem.isEmpty())
        model_->reset(s.newJackpots);
    else
        model_->append(s.newJackpots);
    // True odds stand beside the odds seen only when the machine shown is the one played now.
    figuresPanel_->setFigures(day_.figures, s.daysBack > 0, machine_ == playedMachineKey());
    // Today grows while it is played: the totals shown follow it, every few seconds at most.
    constexpr std::int64_t kTotalsEveryMs = 5000;
    // A fresh snapshot is passed over here; later ones ask at most every 5000 ms: asked at 10000,
    // a snapshot at 14900 asks nothing and one at 15000 does.
    if (pages_->currentIndex() == static_cast<int>(Page::Totals) && !s.fresh &&
        clock_() - totalsAskedAtMs_ >= kTotalsEveryMs)
        askTotals();
    bars_->update();
    slump_->update();
    // Written from day_ after it is filled, so that a screen reader is told the same day the
    // graphs draw.
    bars_->setAccessibleDescription(describeJackpotBars(day_));
    slump_->setAccessibleDescription(describeSlumpGraph(day_));
    const QString line = message();
    if (message_->text() != line) message_->setText(line);
}

// Joins up to three parts: the note on a summary day, the writer's state and the trouble met in
// reading. The summary note is left out when the watched games are unknown, as the reading part
// then says the day is a summary already. Without a status source the middle part is empty.
QString DataCounter::message() const {
    QString line = status_ ? CounterText::statusLine(status_()) : QString();
    if (day_.figures.folded && !setUnknown_) {
        const QString folded = tr("This day is kept as a summary: its figures are whole, its "
                                  "games no longer one by one.");
        line = line.isEmpty() ? folded : folded + QLatin1Char(' ') + line;
    }
    if (!readProblem_.isEmpty()) line = line.isEmpty() ? readProblem_ : line + ' ' + readProblem_;
    return line;
}

bool DataCounter::exportCsv(const QString& file) {
    // A history that cannot be opened, a failed read or a failed write that throws ends as a plain
    // false, and the caller words the message.
    try {
        const std::string target = localBytes(file);
        // Never over the history the counter reads; beside its name until it is whole.
        if (history::namesHistory(target, localBytes(path_))) return false;
        auto db = history::openForReading(localBytes(path_));
        io::WholeFile out(target);
        // Takes the date of the last snapshot shown, so a day chosen but not yet read is not the
        // one exported.
        history::exportCsv(*db, out.stream(), history::dayRange(shownDate_));
        // Must stay last: an exception before it leaves the export uncommitted.
        out.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Draws the day held in memory, without reading the history again, so the picture matches the
// graph on the panel.
bool DataCounter::exportSlumpGraph(const QString& file) {
    const QString title =
        tr("Slump graph %1").arg(QString::fromStdString(history::formatDate(shownDate_)));
    return saveSlumpGraph(file, day_, title);
}

void DataCounter::chooseCsv() {
    const QString date = QString::fromStdString(history::formatDate(shownDate_));
    const QString file = QFileDialog::getSaveFileName(
        this, tr("Export the day as CSV"), inDocuments(QStringLiteral("marovel-%1.csv").arg(date)),
        tr("CSV files (*.csv)"));
    // An empty name means the dialog was cancelled, and nothing is said.
    if (file.isEmpty()) return;
    // The failure stands in the message line until a snapshot arrives, when take() puts the usual
    // text back.
    if (!exportCsv(file)) message_->setText(tr("The day could not be written to %1.").arg(file));
}

void DataCounter::chooseSlumpGraph() {
    const QString date = QString::fromStdString(history::formatDate(shownDate_));
    const QString file =
        QFileDialog::getSaveFileName(this, tr("Export the slump graph"),
                                     inDocuments(QStringLiteral("marovel-slump-%1.png").arg(date)),
                                     tr("PNG pictures (*.png);;SVG pictures (*.svg)"));
    if (file.isEmpty()) return;
    // The ending of the name decides between SVG and PNG, whatever filter was chosen in the
    // dialog.
    if (!exportSlumpGraph(file))
        message_->setText(tr("The slump graph could not be written to %1.").arg(file));
}

void DataCounter::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Asked, never waited for: the figures come when they are read.
    if (!read_) QMetaObject::invokeMethod(reader_, [r = reader_, d = daysBack_] { r->show(d); });
    // Polling runs only while the counter is on view; hideEvent() ends it.
    QMetaObject::invokeMethod(reader_, [r = reader_] { r->setPolling(true); });
    // The calendar marks the days with games from the first opening on, whatever the page, and
    // the chooser lists the machines played since it was last open (another window's too).
    askTotals();
    emit visibilityChanged(true);
}

// The thread and the figures last shown are kept, so the next opening has something to draw at
// once.
void DataCounter::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    QMetaObject::invokeMethod(reader_, [r = reader_] { r->setPolling(false); });
    emit visibilityChanged(false);
}

} // namespace marovel::view
