#include "app/history_panel.h"

#include "history/csv_export.h"
#include "history/local_day.h"
#include "history/store.h"
#include "view/counter/placement.h"
#include "view/machine_window.h"
#include "view/settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QStandardPaths>
#include <cstdio>
#include <fstream>

namespace marovel::app {
namespace {

// lupdate files the texts of free functions under their namespace; so does this, so that the
// catalogues find them.
QString tr(const char* text) {
    return QCoreApplication::translate("marovel::app", text);
}

int fail(const QString& message) {
    std::fprintf(stderr, "marovel: %s\n", qPrintable(message));
    return 2;
}

} // namespace

QString historyPath(const Options& o) {
    const QString dir = o.dataDir.isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                            : o.dataDir;
    return QDir(dir).filePath(QStringLiteral("history.sqlite"));
}

int exportHistory(const Options& o) {
    const QString path = historyPath(o);
    try {
        auto db = history::openForReading(path.toStdString());
        std::optional<history::DayRange> range;
        if (o.day) range = history::dayRange(*o.day);
        std::ofstream out(o.exportCsv.toStdString(), std::ios::binary | std::ios::trunc);
        if (!out) return fail(tr("cannot write the CSV to %1").arg(o.exportCsv));
        history::exportCsv(*db, out, range);
        out.flush();
        if (!out) {
            std::fprintf(stderr, "marovel: %s\n",
                         qPrintable(tr("writing the CSV to %1 failed").arg(o.exportCsv)));
            return 1;
        }
    } catch (const history::HistoryError& e) {
        return fail(e.problem() == history::Problem::Missing
                        ? tr("there is no history at %1").arg(path)
                        : tr("the history at %1 cannot be read: %2")
                              .arg(path, QString::fromUtf8(e.what())));
    } catch (const history::SqliteError& e) {
        return fail(
            tr("the history at %1 cannot be read: %2").arg(path, QString::fromUtf8(e.what())));
    }
    return 0;
}

HistoryPanel::HistoryPanel(view::MachineWindow& window, const Options& o,
                           view::Settings& settings)
    : QObject(&window), window_(window), settings_(settings) {
    const QString path = historyPath(o);
    // A folder that cannot be made is the writer's to report: play goes on either way.
    QDir().mkpath(QFileInfo(path).absolutePath());
    history::WriterConfig config;
    config.path = path.toStdString();
    config.seed = o.seed ? std::to_string(*o.seed) : std::string();
    config.launchStartedAtMs = QDateTime::currentMSecsSinceEpoch();
    writer_ = std::make_unique<history::HistoryWriter>(config);
    connect(&window.games(), &view::GameFeed::gameEnded, this, [this](const GameRecord& game) {
        writer_->add({QDateTime::currentMSecsSinceEpoch(), game});
    });
    // At Max play waits while the writer is behind: every game is kept, and End never waits
    // long for the last of them.
    window.driver().setHoldBack([w = writer_.get()] { return w->behind(); });

    counter_ = std::make_unique<view::DataCounter>(path);
    counter_->setStatusSource([this] { return writer_->status(); });
    toggle_ = new QAction(tr("Data counter"), &window);
    toggle_->setCheckable(true);
    toggle_->setShortcut(QKeySequence(Qt::Key_D));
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
            settings_.setGeometry(QStringLiteral("counter"),
                                  view::rememberedPlace(counter_->frameGeometry(),
                                                        counter_->geometry()));
    });
    // Every key of the machine works from the counter too.
    counter_->addActions(window.actions());
    // Once the machine is on the screen: the counter is placed beside it.
    if (settings_.counterOpen())
        QTimer::singleShot(0, this, [this] { toggle_->setChecked(true); });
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
    window_.driver().setHoldBack({});
    if (counter_->isVisible())
        settings_.setGeometry(QStringLiteral("counter"),
                                  view::rememberedPlace(counter_->frameGeometry(),
                                                        counter_->geometry()));
    counter_->blockSignals(true);
    counter_.reset();
    // The writer's last attempt: what still waits is written now, or said to be lost.
    writer_->flush();
    const history::WriterStatus s = writer_->status();
    if (s.waiting + s.lost > 0)
        std::fprintf(stderr, "marovel: %s\n",
                     qPrintable(tr("%1 games were not kept in the history: %2")
                                    .arg(s.waiting + s.lost)
                                    .arg(QString::fromStdString(s.detail))));
}

void HistoryPanel::placeCounter() {
    // Where it was left, if that is still on a screen; else beside the machine where there is
    // room, over it where not, always whole on the machine's screen.
    const QScreen* screen = window_.screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens())
        areas << s->availableGeometry();
    const QRect g = window_.geometry(), f = window_.frameGeometry();
    const QMargins margins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                           f.bottom() - g.bottom());
    const QRect place = view::counterPlace(window_.frameGeometry(), area, areas,
                                           settings_.geometry(QStringLiteral("counter")),
                                           margins, counter_->minimumSizeHint());
    counter_->resize(place.size());
    counter_->move(place.topLeft());
    // Kept above the machine by the window manager, where it lies over it.
    counter_->winId();
    if (counter_->windowHandle() && window_.windowHandle())
        counter_->windowHandle()->setTransientParent(window_.windowHandle());
}

} // namespace marovel::app
