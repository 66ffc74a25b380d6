// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "counter_window.h"
#include "view/local_paths.h"

#include "jackpot_model.h"
#include "counter_graphs.h"
#include "counter_text.h"
#include "history/csv_export.h"
#include "history/store.h"
#include "history/names_history.h"
#include "io/whole_file.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QTableView>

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

const QColor kTermColor(210, 210, 220);
const QColor kValueColor(255, 70, 50);
const QColor kRateColor(80, 230, 120);

} // namespace

// The figures in two columns of term and value, large red digits as on a hall's counter; the
// odds and the note across the foot. A text wider than its cell is narrowed to fit it.
class FiguresPanel : public QWidget {
  public:
    explicit FiguresPanel(QWidget* parent) : QWidget(parent) { setMinimumHeight(300); }
    void setFigures(const history::DayFigures& f, bool closed) {
        rows_ = CounterText::figureRows(f, closed);
        update();
    }
    const std::vector<CounterText::Row>& rows() const { return rows_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kCounterPanel);
        QFont term = font();
        term.setPixelSize(13);
        QFont value = font();
        value.setPixelSize(20);
        value.setBold(true);
        QFont note = font();
        note.setPixelSize(11);
        using K = CounterText::RowKind;
        const auto counts = static_cast<int>(
            std::count_if(rows_.begin(), rows_.end(), [](const auto& r) { return r.kind == K::Count; }));
        // The note takes two lines.
        const int foot = static_cast<int>(rows_.size()) - counts + 1;
        const int perColumn = (counts + 1) / 2;
        const double colWidth = width() / 2.0;
        const double footRow = 22;
        const double rowHeight = (height() - foot * footRow - 6) / static_cast<double>(perColumn);
        // Draws `text` in `cell`, narrowed until it fits.
        const auto fitted = [&p](const QRectF& cell, int flags, const QString& text, QFont f) {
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
            if (row.kind == K::Note) {
                p.setPen(kTermColor);
                p.setFont(note);
                p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, row.value);
                continue;
            }
            // The value takes what it needs, the term the rest.
            const QFont& valueFont = row.kind == K::Count ? value : term;
            const double vw = std::min(cell.width() * 0.6,
                                       QFontMetricsF(valueFont).horizontalAdvance(row.value) + 2);
            p.setPen(kTermColor);
            fitted(cell.adjusted(0, 0, -vw - 6, 0), Qt::AlignLeft | Qt::AlignVCenter, row.name, term);
            p.setPen(row.kind == K::Count ? kValueColor : kRateColor);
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
    GraphPanel(QString title, Painter painter, const CounterDay& figures, QWidget* parent)
        : QWidget(parent), title_(std::move(title)), painter_(painter), figures_(figures) {
        setMinimumHeight(150);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kCounterPanel);
        QFont f = font();
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(kTermColor);
        p.drawText(rect().adjusted(8, 4, -8, 0), Qt::AlignTop | Qt::AlignLeft, title_);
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
    if (!clock_) clock_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
    setWindowTitle(tr("Data counter - Marovel"));
    setObjectName(QStringLiteral("DataCounter"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(8, 8, 16));
    pal.setColor(QPalette::WindowText, kTermColor);
    pal.setColor(QPalette::Base, kCounterPanel);
    pal.setColor(QPalette::Text, kTermColor);
    pal.setColor(QPalette::ButtonText, kTermColor);
    // Dark buttons under light marks: the tabs' scroll arrows are seen.
    pal.setColor(QPalette::Button, QColor(44, 44, 64));
    setPalette(pal);
    setAutoFillBackground(true);

    reader_ = new CounterReader(path_, clock_);
    reader_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, reader_, &QObject::deleteLater);
    connect(reader_, &CounterReader::ready, this, &DataCounter::take, Qt::QueuedConnection);
    thread_.setObjectName(QStringLiteral("counter reader"));
    thread_.start(QThread::LowPriority);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    buildMenu();
    // On a small screen the counter scrolls rather than running off it.
    auto* scroll = new QScrollArea(this);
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

    // The tabs take the whole width, the date its own line below them; the days that do not
    // fit (English names at the counter's smallest width) are reached by the tabs' arrows.
    tabs_ = new QTabBar(this);
    tabs_->setUsesScrollButtons(true);
    tabs_->setExpanding(false);
    tabs_->setElideMode(Qt::ElideNone);
    for (int d = 0; d < kDays; ++d)
        tabs_->addTab(CounterText::tabName(d));
    connect(tabs_, &QTabBar::currentChanged, this, [this](int d) { showDay(d); });
    date_ = new QLabel(QStringLiteral("0000-00-00"), this);
    date_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(tabs_);
    layout->addWidget(date_);

    figuresPanel_ = new FiguresPanel(this);
    layout->addWidget(figuresPanel_);

    auto* listTitle = new QLabel(tr("Jackpot history"), this);
    layout->addWidget(listTitle);
    model_ = new JackpotListModel(this);
    list_ = new QTableView(this);
    list_->setModel(model_);
    list_->verticalHeader()->setVisible(false);
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setMinimumHeight(100);
    list_->setStyleSheet(QStringLiteral(
        "QTableView { background: #10101c; color: #d2d2dc; gridline-color: #303040; }"
        "QHeaderView::section { background: #202034; color: #d2d2dc; border: 0; padding: 2px; }"
        "QTableCornerButton::section { background: #202034; border: 0; }"));
    layout->addWidget(list_, 1);

    bars_ = new GraphPanel(tr("Games between the last 20 jackpots"), paintJackpotBars, day_, this);
    slump_ = new GraphPanel(tr("Slump graph"), paintSlumpGraph, day_, this);
    slump_->setMinimumHeight(200);
    layout->addWidget(bars_);
    layout->addWidget(slump_);

    message_ = new QLabel(this);
    message_->setWordWrap(true);
    QPalette warn = message_->palette();
    warn.setColor(QPalette::WindowText, QColor(255, 200, 80));
    message_->setPalette(warn);
    layout->addWidget(message_);

    setMinimumSize(kMinimum);
    resize(480, 900);
}

DataCounter::~DataCounter() {
    // The program is closing: a day half read is not waited for.
    reader_->requestStop();
    thread_.quit();
    thread_.wait();
}

const std::deque<history::DayJackpot>& DataCounter::jackpots() const {
    return model_->jackpots();
}

void DataCounter::buildMenu() {
    auto* bar = new QMenuBar(this);
    bar->setNativeMenuBar(false);
    QMenu* menu = bar->addMenu(tr("&Counter"));
    menu->addAction(tr("Export the day as &CSV..."), this, &DataCounter::chooseCsv);
    menu->addAction(tr("Export the &slump graph..."), this, &DataCounter::chooseSlumpGraph);
    menu->addSeparator();
    // D (the machine's key, which the counter carries too) and Escape close it.
    menu->addAction(tr("C&lose"), this, &QWidget::hide);
    static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
}

void DataCounter::showDay(int daysBack) {
    if (daysBack == daysBack_ && read_) return;
    daysBack_ = daysBack;
    if (tabs_->currentIndex() != daysBack) tabs_->setCurrentIndex(daysBack);
    QMetaObject::invokeMethod(reader_, [r = reader_, daysBack] { r->show(daysBack); });
}

void DataCounter::settle() {
    QMetaObject::invokeMethod(reader_, &CounterReader::sync, Qt::BlockingQueuedConnection);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void DataCounter::refresh() {
    if (!read_)
        QMetaObject::invokeMethod(reader_, [r = reader_, d = daysBack_] { r->show(d); });
    else
        QMetaObject::invokeMethod(reader_, &CounterReader::poll);
    settle();
}

void DataCounter::take(const CounterSnapshot& s) {
    if (s.daysBack != daysBack_) return; // a day no longer shown
    read_ = true;
    shownDate_ = s.date;
    date_->setText(QString::fromStdString(history::formatDate(shownDate_)));
    if (s.missing)
        readProblem_ = tr("No games have been kept yet.");
    else if (!s.problem.isEmpty())
        readProblem_ = tr("The history cannot be read: %1").arg(s.problem);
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
    if (s.fresh || s.missing || !s.problem.isEmpty())
        model_->reset(s.newJackpots);
    else
        model_->append(s.newJackpots);
    figuresPanel_->setFigures(day_.figures, s.daysBack > 0);
    bars_->update();
    slump_->update();
    const QString line = message();
    if (message_->text() != line) message_->setText(line);
    emit figuresShown();
}

QString DataCounter::message() const {
    QString line = status_ ? CounterText::statusLine(status_()) : QString();
    if (day_.figures.folded) {
        const QString folded = tr("This day is kept as a summary: its figures are whole, its "
                                  "games no longer one by one.");
        line = line.isEmpty() ? folded : folded + QLatin1Char(' ') + line;
    }
    if (!readProblem_.isEmpty()) line = line.isEmpty() ? readProblem_ : line + ' ' + readProblem_;
    return line;
}

bool DataCounter::exportCsv(const QString& file) {
    try {
        const std::string target = localBytes(file);
        // Never over the history the counter reads; beside its name until it is whole.
        if (history::namesHistory(target, localBytes(path_))) return false;
        auto db = history::openForReading(localBytes(path_));
        io::WholeFile out(target);
        history::exportCsv(*db, out.stream(), history::dayRange(shownDate_));
        out.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool DataCounter::exportSlumpGraph(const QString& file) {
    const QString title = tr("Slump graph %1").arg(date_->text());
    return saveSlumpGraph(file, day_, title);
}

void DataCounter::chooseCsv() {
    const QString date = QString::fromStdString(history::formatDate(shownDate_));
    const QString file = QFileDialog::getSaveFileName(this, tr("Export the day as CSV"),
                                                      QStringLiteral("marovel-%1.csv").arg(date),
                                                      tr("CSV files (*.csv)"));
    if (file.isEmpty()) return;
    if (!exportCsv(file)) message_->setText(tr("The day could not be written to %1.").arg(file));
}

void DataCounter::chooseSlumpGraph() {
    const QString date = QString::fromStdString(history::formatDate(shownDate_));
    const QString file = QFileDialog::getSaveFileName(
        this, tr("Export the slump graph"), QStringLiteral("marovel-slump-%1.png").arg(date),
        tr("PNG pictures (*.png);;SVG pictures (*.svg)"));
    if (file.isEmpty()) return;
    if (!exportSlumpGraph(file))
        message_->setText(tr("The slump graph could not be written to %1.").arg(file));
}

void DataCounter::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Asked, never waited for: the figures come when they are read.
    if (!read_)
        QMetaObject::invokeMethod(reader_, [r = reader_, d = daysBack_] { r->show(d); });
    QMetaObject::invokeMethod(reader_, [r = reader_] { r->setPolling(true); });
    emit visibilityChanged(true);
}

void DataCounter::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    QMetaObject::invokeMethod(reader_, [r = reader_] { r->setPolling(false); });
    emit visibilityChanged(false);
}

} // namespace marovel::view
