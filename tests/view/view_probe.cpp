// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Helper of the end-to-end test: tells where the buttons and the games counter are, and draws
// the games counter showing a given number, offscreen, the way the window draws it. It also
// takes screenshots of scripted moments of a notice super reach hit, for looking at.
//
//   view_probe places              -> "start X Y", "end X Y", "counter X Y W H" (pixels)
//   view_probe counter N FILE.png  -> the counter's region showing N
//   view_probe shot MOMENT FILE.png, MOMENT one of:
//       start     the window as it opens
//       kaku      the same with the kakuhen sign shown
//       parade    the group notice crossing the reels (60 parade steps)
//       frames    the slow reach spin with the frame lights on
//       jackpot   the jackpot display, frames lit
//       counter   the data counter over a simulated day (seed 7, 10:00 to 22:00 today)
//       band      the data counter over a short day (seed 7, 10:00 to 10:06), and under it the
//                 normal band of the mean and spread against the exact band of the law
//   view_probe look HISTORY PAGE FILE.png: on the display (not offscreen; in the system's
//       language), the data counter on a history, as tall as the screen lets it, and the whole
//       screen saved; PAGE one of day, past (the day of the history's last game but 3 before),
//       calendar (its calendar open), totals, launches, launch (the newest launch's graph)
#include "desktop/integration.h"
#include "history/period_totals.h"
#include "history/store.h"
#include "machine/game_recorder.h"
#include "rules/chance_band.h"
#include "rules/theory.h"
#include "view/counter/counter_window.h"
#include "view/fonts.h"
#include "view/machine_window.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDateTime>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

using namespace marovel;

namespace {

QRect counterRegion(const view::MachineWindow& w) {
    return w.scene().date1(board::Games).box.toAlignedRect().adjusted(-6, -2, 6, 2);
}

// Runs the machine's virtual clock to the next tick of `id`.
void runTick(view::MachineWindow& w, TimerId id) {
    w.machine().advanceTo(w.machine().timers().dueAt(id));
}

// A notice super reach hit on symbol 4 outside kakuhen mode, ending in a normal jackpot, up to
// the given moment.
bool playTo(view::MachineWindow& w, ScriptedSource& draws, const std::string& moment) {
    if (moment == "start") return true;
    if (moment == "kaku") {
        w.machine().form().kakuVisible = true;
        return true;
    }
    for (auto [n, v] : {std::pair{14, 4}, {12, 1}, {9, 0}, {20, 10}, {5, 0}})
        draws.push(static_cast<std::int16_t>(n), static_cast<std::int16_t>(v));
    w.startButton()->click();
    runTick(w, TimerId::Timer8);
    while (!w.machine().timers().enabled(TimerId::Gungo))
        w.machine().advanceTo(w.machine().timers().nextDue());
    if (moment == "parade") {
        for (int n = 0; n < 60; ++n)
            runTick(w, TimerId::Gungo);
        return true;
    }
    runTick(w, TimerId::Hit3);
    for (int n = 0; n < 3; ++n)
        runTick(w, TimerId::Sp);
    if (moment == "frames") return true;
    while (!w.machine().timers().enabled(TimerId::Hitiv2))
        w.machine().advanceTo(w.machine().timers().nextDue());
    runTick(w, TimerId::Hitiv2);
    return moment == "jackpot";
}

// Twelve hours of play from 10:00 today, kept in a history as the window keeps its games.
class SimulatedDay final : public GameSink {
  public:
    SimulatedDay(const std::string& path, std::int64_t startMs)
        : store_(path, history::OnBadFile::Refuse), startMs_(startMs),
          launch_(store_.beginLaunch(startMs, "view_probe", "7")) {}
    void gameEnded(const GameRecord& g) override { batch_.push_back({startMs_ + g.endMs, g}); }
    void play(Ms hours) { playMs(hours * 3'600'000); }
    void playMs(Ms ms) {
        SeededSource source(7);
        Machine machine(source);
        GameRecorder recorder(0, *this);
        machine.setObserver(&recorder);
        machine.clickStart();
        machine.advanceTo(ms);
        store_.append(launch_, batch_);
    }

  private:
    history::HistoryStore store_;
    std::int64_t startMs_, launch_;
    std::vector<history::PendingGame> batch_;
};

int counterShot(const char* file) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    const QDate today = QDate::currentDate();
    const std::int64_t opening = QDateTime(today, QTime(10, 0)).toMSecsSinceEpoch();
    SimulatedDay(path.toStdString(), opening).play(12);
    const std::int64_t evening = QDateTime(today, QTime(22, 30)).toMSecsSinceEpoch();
    view::DataCounter counter(path, [evening] { return evening; });
    counter.show();
    counter.settle();
    return counter.grab().save(QString::fromLocal8Bit(file)) ? 0 : 1;
}

// The two bands of a short day side by side, over the games of the day: the normal one, mean
// plus and minus two standard deviations, and the exact one, the law's 2.5 % to 97.5 %.
int bandShot(const char* file) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    const QDate today = QDate::currentDate();
    const std::int64_t opening = QDateTime(today, QTime(10, 0)).toMSecsSinceEpoch();
    SimulatedDay(path.toStdString(), opening).playMs(6 * 60'000);
    const std::int64_t evening = QDateTime(today, QTime(10, 30)).toMSecsSinceEpoch();
    view::DataCounter counter(path, [evening] { return evening; });
    counter.show();
    counter.settle();
    const QImage top = counter.grab().toImage();
    const std::int64_t games = counter.figures().games;
    const int w = top.width(), h = 320;
    QImage shot(w, top.height() + h, QImage::Format_RGB32);
    shot.fill(QColor(24, 24, 32));
    QPainter p(&shot);
    p.drawImage(0, 0, top);
    const QRectF plot(70, top.height() + 40, w - 100, h - 90);
    const double g = theory().pointsPerGame.toDouble();
    const double v = pointsVariancePerGame().toDouble();
    double lo = -100, hi = 100;
    for (std::int64_t n = 0; n <= games; ++n) {
        const auto x = static_cast<double>(n);
        lo = std::min({lo, x * g - 2 * std::sqrt(x * v), chanceBand(n).low()});
        hi = std::max({hi, x * g + 2 * std::sqrt(x * v), chanceBand(n).high()});
    }
    const auto px = [&](double n) {
        return plot.left() + plot.width() * n / static_cast<double>(games);
    };
    const auto py = [&](double y) { return plot.top() + plot.height() * (hi - y) / (hi - lo); };
    QPolygonF normal, exact;
    for (std::int64_t n = 0; n <= games; ++n) {
        const auto x = static_cast<double>(n);
        normal << QPointF(px(x), py(x * g + 2 * std::sqrt(x * v)));
    }
    for (std::int64_t n = games; n >= 0; --n) {
        const auto x = static_cast<double>(n);
        normal << QPointF(px(x), py(x * g - 2 * std::sqrt(x * v)));
    }
    for (std::int64_t n = 0; n <= games; ++n)
        exact << QPointF(px(static_cast<double>(n)), py(chanceBand(n).high()));
    for (std::int64_t n = games; n >= 0; --n)
        exact << QPointF(px(static_cast<double>(n)), py(chanceBand(n).low()));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 160, 255), 2, Qt::DashLine));
    p.setBrush(QColor(120, 160, 255, 40));
    p.drawPolygon(normal);
    p.setPen(QPen(QColor(255, 170, 60), 2));
    p.setBrush(QColor(255, 170, 60, 60));
    p.drawPolygon(exact);
    p.setPen(QColor(200, 200, 200));
    p.drawLine(QPointF(plot.left(), py(0)), QPointF(plot.right(), py(0)));
    for (const double y : {lo, 0.0, hi})
        p.drawText(QRectF(0, py(y) - 8, 64, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(std::lround(y)));
    p.drawText(QRectF(plot.left(), plot.bottom() + 6, plot.width(), 18), Qt::AlignCenter,
               QStringLiteral("games of the day: 0 to %1").arg(games));
    p.setPen(QColor(120, 160, 255));
    p.drawText(QRectF(10, top.height() + 4, w - 20, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("blue, dashed: the normal band, mean ± 2 sd (before)"));
    p.setPen(QColor(255, 170, 60));
    p.drawText(QRectF(10, top.height() + 20, w - 20, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("orange: the exact law's 2.5 % to 97.5 % (now)"));
    p.end();
    return shot.save(QString::fromLocal8Bit(file)) ? 0 : 1;
}

// Waits for `signal` of the counter, and lets the screen catch up.
template <class Signal> void waitFor(view::DataCounter& c, Signal signal) {
    QEventLoop loop;
    QObject::connect(&c, signal, &loop, &QEventLoop::quit);
    QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
    loop.exec();
}
void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int look(const char* historyFile, const std::string& page, const char* file) {
    marovel::desktop::installCatalogues(QLocale::system());
    const QString path = QString::fromLocal8Bit(historyFile);
    // The history's last day stands for today.
    std::int64_t last = QDateTime::currentMSecsSinceEpoch();
    {
        auto db = history::openForReading(historyFile);
        history::Statement s(*db, "SELECT max(ended_at) FROM game_rows");
        if (s.step() && !s.isNull(0)) last = s.integer(0);
    }
    view::DataCounter counter(path, [last] { return last; });
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // VIEW_PROBE_WIDTH: the counter at that width (its smallest, say) rather than its own.
    const int width = qEnvironmentVariableIntValue("VIEW_PROBE_WIDTH");
    counter.resize(width > 0 ? width : counter.sizeHint().width(), screen.height() - 40);
    counter.move(screen.right() - counter.width() - 20, screen.top() + 10);
    counter.show();
    counter.settle();
    if (page == "past") {
        counter.showDay(3);
        counter.settle();
    } else if (page == "calendar" || page == "totals") {
        counter.showPage(view::DataCounter::Page::Totals);
        waitFor(counter, &view::DataCounter::totalsShown);
        if (page == "calendar") {
            auto* edit = counter.findChild<QDateEdit*>();
            // A click on the field's arrow opens its calendar.
            const QPointF at(edit->width() - 6, edit->height() / 2.0);
            QMouseEvent press(QEvent::MouseButtonPress, at, edit->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(edit, &press);
        }
    } else if (page == "launches" || page == "launch") {
        counter.showPage(view::DataCounter::Page::Launches);
        waitFor(counter, &view::DataCounter::launchesShown);
        if (page == "launch") {
            counter.openLaunch(0);
            waitFor(counter, &view::DataCounter::launchShown);
        }
    }
    pause(800);
    return QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(file)) ? 0
                                                                                              : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (!(argc == 5 && std::strcmp(argv[1], "look") == 0)) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    view::installFontSubstitutes();
    ScriptedSource draws;
    view::MachineWindow w(draws, {view::ClockMode::Virtual, {}});

    if (argc == 2 && std::strcmp(argv[1], "places") == 0) {
        const QPoint s = w.startButton()->geometry().center();
        const QPoint e = w.endButton()->geometry().center();
        const QRect c = counterRegion(w);
        std::printf("start %d %d\nend %d %d\ncounter %d %d %d %d\n", s.x(), s.y(), e.x(), e.y(),
                    c.x(), c.y(), c.width(), c.height());
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "counter") == 0) {
        w.machine().form().date1[board::Games] = argv[2];
        w.reconcile();
        const QImage shot = w.grab().toImage().copy(counterRegion(w));
        return shot.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    if (argc == 5 && std::strcmp(argv[1], "look") == 0) return look(argv[2], argv[3], argv[4]);
    if (argc == 4 && std::strcmp(argv[1], "shot") == 0 && std::strcmp(argv[2], "counter") == 0)
        return counterShot(argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "shot") == 0 && std::strcmp(argv[2], "band") == 0)
        return bandShot(argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "shot") == 0) {
        if (!playTo(w, draws, argv[2])) {
            std::fprintf(stderr, "view_probe: no moment called %s\n", argv[2]);
            return 2;
        }
        w.reconcile();
        w.show();
        return w.grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: view_probe places | counter N FILE.png | shot MOMENT FILE.png\n");
    return 2;
}
