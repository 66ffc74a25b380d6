// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/history_panel.h"

#include "app/tr.h"
#include "history/csv_export.h"
#include "history/day_summary.h"
#include "history/inputs.h"
#include "history/local_day.h"
#include "history/names_history.h"
#include "history/sqlite.h"
#include "history/store.h"
#include "io/same_file.h"
#include "io/whole_file.h"
#include "view/counter/placement.h"
#include "view/local_paths.h"
#include "view/machine_window.h"
#include "view/play_controls.h"
#include "view/settings.h"
#include "view/window_keys.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace marovel::app {
namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "marovel: %s\n", qPrintable(message));
    return 2;
}

// A reader of a history in WAL mode makes its -wal and -shm where they are missing, and as a
// reader cannot take them away. Where the export made them, a connection that may write opens
// the file once more as the export's reader has gone: SQLite removes both as the file's last
// connection closes, and leaves them where another program has the file open.
struct CompanionsTidied {
    explicit CompanionsTidied(std::string file)
        : path(std::move(file)),
          there(std::filesystem::exists(path + "-wal") || std::filesystem::exists(path + "-shm")) {}
    CompanionsTidied(const CompanionsTidied&) = delete;
    CompanionsTidied& operator=(const CompanionsTidied&) = delete;
    ~CompanionsTidied() {
        if (there || !std::filesystem::exists(path + "-shm")) return;
        try {
            history::Connection db(path, history::Connection::Mode::ReadWrite, 0);
            db.pragmaInt("PRAGMA application_id");
        } catch (const std::exception&) {
            // Busy, or not ours to write: they stay, as a reader left them.
        }
    }
    const std::string path;
    const bool there;
};

} // namespace

QString historyPath(const Options& o) {
    const QString dir = o.dataDir.isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                            : o.dataDir;
    return QDir(dir).filePath(QStringLiteral("history.sqlite"));
}

std::string historyFile(const Options& o) {
    return view::localBytes(historyPath(o));
}

LaterText outputsOverInputs(const Options& o) {
    // Named without opening it: reading a settings file that is a pipe would wait for a writer.
    const QString settingsFile = view::Settings::defaultFileName();
    const std::string history = historyFile(o);
    const std::string script = view::localBytes(o.replay);
    if (!o.replay.isEmpty() && history::namesHistory(script, history))
        return {QT_TR_NOOP("the draw script %1 is the history's own file; give another --replay or "
                           "--data-dir"),
                {o.replay}};
    const std::pair<const char*, const QString*> outputs[] = {{"--trace", &o.trace},
                                                              {"--export-csv", &o.exportCsv}};
    for (const auto& [option, name] : outputs) {
        if (name->isEmpty() || *name == QLatin1String("-")) continue;
        const std::string file = view::localBytes(*name);
        if (history::namesHistory(file, history))
            return {QT_TR_NOOP("%1 %2 would write over the history %3; nothing was written"),
                    {QLatin1String(option), *name, historyPath(o)}};
        // Its spill files and the record of its last check are read as the history is.
        if (!history::historyInputAt(file, history).empty())
            return {QT_TR_NOOP("%1 %2 would write over a file the history %3 is read with; "
                               "nothing was written"),
                    {QLatin1String(option), *name, historyPath(o)}};
        if (!settingsFile.isEmpty() && io::sameFile(file, view::localBytes(settingsFile)))
            return {QT_TR_NOOP("%1 %2 would write over the settings; nothing was written"),
                    {QLatin1String(option), *name}};
        if (!o.replay.isEmpty() && io::sameFile(file, script))
            return {QT_TR_NOOP("%1 %2 would write over the draw script; nothing was written"),
                    {QLatin1String(option), *name}};
    }
    return {};
}

int exportHistory(const Options& o) {
    if (const LaterText refused = outputsOverInputs(o)) return fail(refused.said());
    const QString path = historyPath(o);
    try {
        const CompanionsTidied tidied{historyFile(o)};
        auto db = history::openForReading(historyFile(o));
        std::optional<history::DayRange> range;
        if (o.day) range = history::dayRange(*o.day);
        // Days kept as summaries have no games one by one to export: said beside the CSV.
        for (const history::LocalDate& d : history::foldedDays(*db))
            if (!o.day || *o.day == d)
                std::fprintf(stderr, "marovel: %s\n",
                             qPrintable(tr("%1 is kept as a day summary: its games are not in "
                                           "the CSV, only each launch's last game of that day")
                                            .arg(QString::fromStdString(history::formatDate(d)))));
        for (const auto& [d, toMs] : history::partlyFoldedDays(*db))
            if (!o.day || *o.day == d)
                std::fprintf(
                    stderr, "marovel: %s\n",
                    qPrintable(tr("%1 is kept as a summary up to %2: its games before "
                                  "then are not in the CSV, only each launch's last "
                                  "game before it")
                                   .arg(QString::fromStdString(history::formatDate(d)),
                                        QString::fromStdString(history::formatClock(toMs)))));
        if (o.exportCsv == QLatin1String("-")) {
            history::exportCsv(*db, std::cout, range);
            std::cout.flush();
            if (!std::cout) {
                std::fprintf(stderr, "marovel: %s\n",
                             qPrintable(tr("writing the CSV to standard output failed")));
                return 1;
            }
            return 0;
        }
        // Beside its name until it is whole: a failed export leaves what was there.
        io::WholeFile out(view::localBytes(o.exportCsv));
        history::exportCsv(*db, out.stream(), range);
        out.commit();
    } catch (const history::HistoryError& e) {
        return fail(e.problem() == history::Problem::Missing
                        ? tr("there is no history at %1").arg(path)
                        : tr("the history at %1 cannot be read: %2")
                              .arg(path, QString::fromUtf8(e.what())));
    } catch (const history::SqliteError& e) {
        return fail(
            tr("the history at %1 cannot be read: %2").arg(path, QString::fromUtf8(e.what())));
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "marovel: %s\n",
                     qPrintable(tr("writing the CSV to %1 failed: %2")
                                    .arg(o.exportCsv, QString::fromLocal8Bit(e.what()))));
        return 2; // a file that cannot be written, as the manual page says
    }
    return 0;
}

HistoryPanel::HistoryPanel(view::MachineWindow& window, const Options& o, view::Settings& settings)
    : QObject(&window), window_(window), settings_(settings) {
    const QString path = historyPath(o);
    // A folder that cannot be made is the writer's to report: play goes on either way.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(historyFile(o)).parent_path(),
                                        ignored);
    history::WriterConfig config;
    config.path = historyFile(o);
    config.seed = o.seed ? std::to_string(*o.seed) : std::string();
    config.launchStartedAtMs = QDateTime::currentMSecsSinceEpoch();
    // The budget given, remembered; else the one given last time, else 2 GiB. Settings that
    // cannot be read may hold a budget the user gave: the one the history keeps (the last one
    // applied) is applied then, unless one is given now, rather than fold days the user meant
    // to keep.
    if (o.historyBudget) settings_.setHistoryBudget(*o.historyBudget);
    const auto budget = settings_.historyBudget();
    config.budgetFromHistory = !settings_.unreadable().isEmpty();
    config.budgetBytes = budget && *budget >= (1 << 20) ? *budget
                         : !config.budgetFromHistory    ? history::kDefaultBudgetBytes
                                                        : 0;
    // Printed at once on the writer's thread, so that it is said even when the program ends
    // right after; shown over the machine on the window's.
    config.onNotice = [this](const std::string& text) {
        std::fprintf(stderr, "marovel: %s\n", text.c_str());
        if (closing_) return;
        QMetaObject::invokeMethod(
            this, [this, t = QString::fromLocal8Bit(text)] { showNotice(t); },
            Qt::QueuedConnection);
    };
    writer_ = std::make_unique<history::HistoryWriter>(config);
    connect(&window.games(), &view::GameFeed::gameEnded, this,
            [this, feed = &window.games()](const GameRecord& game) {
                history::PendingGame kept{QDateTime::currentMSecsSinceEpoch(), game};
                kept.record.pace.watched = feed->watchedNow();
                writer_->add(kept);
            });
    // At Max play waits while the writer is behind: every game is kept, and End never waits
    // long for the last of them.
    window.driver().setHoldBack([w = writer_.get()] { return w->behind(); });

    counter_ = std::make_unique<view::DataCounter>(path);
    counter_->setStatusSource([this] { return writer_->status(); });
    counter_->setWatchedOnly(settings_.counterWatchedOnly());
    connect(counter_.get(), &view::DataCounter::watchedOnlyChanged, this,
            [this](bool on) { settings_.setCounterWatchedOnly(on); });
    toggle_ = new QAction(tr("Data counter"), &window);
    toggle_->setCheckable(true);
    toggle_->setShortcuts(view::keysOf(view::KeyAction::Counter));
    toggle_->setShortcutContext(Qt::WindowShortcut);
    window.addAction(toggle_);
    connect(toggle_, &QAction::toggled, this, [this](bool open) {
        if (open == counter_->isVisible()) return;
        if (open) placeCounter();
        counter_->setVisible(open);
    });
    connect(counter_.get(), &view::DataCounter::visibilityChanged, this, [this](bool shown) {
        toggle_->setChecked(shown);
        // Not while the program closes: the counter goes with the window then.
        if (!window_.isHidden() || shown) settings_.setCounterOpen(shown);
        if (!shown && !window_.isHidden())
            settings_.setGeometry(
                view::Settings::Window::Counter,
                view::rememberedPlace(counter_->frameGeometry(), counter_->geometry()));
    });
    // Every key of the machine works from the counter too.
    counter_->addActions(window.actions());
    // Once the machine is on the screen: the counter is placed beside it.
    if (settings_.counterOpen()) QTimer::singleShot(0, this, [this] { toggle_->setChecked(true); });
    // When the window manager has framed it, the frame is what must lie on the screen.
    counter_->installEventFilter(this);
}

bool HistoryPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == counter_.get() && event->type() == QEvent::Hide) fitted_ = false;
    if (watched == counter_.get() && !fitted_ &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        counter_->isVisible()) {
        const QRect frame = counter_->frameGeometry(), client = counter_->geometry();
        if (frame != client) {
            fitted_ = true;
            const QScreen* screen = window_.screen();
            const QRect area = screen ? screen->availableGeometry() : frame;
            const QRect fits = view::onScreen(frame, {area});
            if (fits != frame) {
                counter_->resize(client.size() - (frame.size() - fits.size()));
                counter_->move(fits.topLeft());
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

bool HistoryPanel::closeCounter() {
    if (!counter_->isVisible()) return false;
    counter_->hide();
    return true;
}

HistoryPanel::~HistoryPanel() {
    finish();
}

void HistoryPanel::finishInHaste() {
    // Nothing of the windows is touched: the program is ending under them.
    finishWriter();
}

// The writer's last attempts, for about a second: what still waits then goes into a spill file
// for the next launch. Its notices are printed straight away, the window being gone.
std::int64_t HistoryPanel::finishWriter() {
    closing_ = true;
    writer_->finish(1000);
    const history::WriterStatus s = writer_->status();
    if (s.lost > 0)
        std::fprintf(stderr, "marovel: %s\n",
                     qPrintable(tr("%1 games were not kept in the history: %2")
                                    .arg(s.lost)
                                    .arg(QString::fromLocal8Bit(s.lostReason))));
    return s.lost;
}

std::int64_t HistoryPanel::finish() {
    if (!counter_) return writer_->status().lost;
    window_.driver().setHoldBack({});
    if (counter_->isVisible())
        settings_.setGeometry(
            view::Settings::Window::Counter,
            view::rememberedPlace(counter_->frameGeometry(), counter_->geometry()));
    counter_->blockSignals(true);
    counter_.reset();
    return finishWriter();
}

void HistoryPanel::showNotice(const QString& text) {
    // Over the machine for a while, unless something else is said there meanwhile.
    window_.banner().sayFor(tr("History: %1").arg(text), 15'000);
}

void HistoryPanel::placeCounter() {
    // Where it was left, if that is still on a screen; else beside the machine where there is
    // room, or can be made by moving a machine the user has not placed; over it where not;
    // always whole on the machine's screen.
    const QScreen* screen = window_.screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens())
        areas << s->availableGeometry();
    const QRect g = window_.geometry(), f = window_.frameGeometry();
    const QMargins margins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                           f.bottom() - g.bottom());
    // Qt keeps a window no smaller than either; on a screen smaller than that, the counter
    // scrolls within what the screen has.
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    counter_->setMinimumSize(view::DataCounter::kMinimum.boundedTo(area.size() - frame));
    const QSize minimum = counter_->minimumSize().expandedTo(counter_->minimumSizeHint());
    const view::CounterPlace place =
        view::counterPlace(f, area, areas, settings_.geometry(view::Settings::Window::Counter),
                           margins, minimum, !window_.placedByUser());
    if (place.machine) window_.makeRoom(*place.machine);
    counter_->resize(place.counter.size());
    counter_->move(place.counter.topLeft());
    // Kept above the machine by the window manager, where it lies over it.
    counter_->winId();
    if (counter_->windowHandle() && window_.windowHandle())
        counter_->windowHandle()->setTransientParent(window_.windowHandle());
}

} // namespace marovel::app
