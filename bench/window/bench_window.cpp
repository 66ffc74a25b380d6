// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// bench-window: plays the real machine window on the real clock for a given time and reports
// how late the ticks came (by timer, in microseconds), the CPU time per minute of play, the peak
// resident memory and the time from launch to the first painted frame. Then it plays a seeded
// window at Max and sets its games per second beside those of the simulator's run loop on one
// thread, the two in turns over five rounds.
//
//   bench-window [--minutes M] [--seed N] [--history DIR] [--max-seconds S]
//                                     (offscreen: QT_QPA_PLATFORM=offscreen; or under xvfb-run)
// With --history the games are kept in DIR/history.sqlite as the program keeps them, and the
// data counter is open beside the window (a history there already, one that
// `marovel-sim --history DIR/history.sqlite` made, say, is read by the counter and added to); the
// run at Max keeps its own in DIR/history-max.sqlite. With --seed the play at speed 1 draws from
// that seed, as `marovel --seed` does, so that two builds can be measured on the same games.
#include "history/writer.h"
#include "machine/random_source.h"
#include "machine/splitmix64.h"
#include "resident.h"
#include "sim/run/simulation.h"
#include "view/counter/counter_graphs.h"
#include "view/counter/counter_window.h"
#include "view/fonts.h"
#include "view/machine_window.h"
#include "view/play_controls.h"
#include "view/process_memory.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace marovel;

namespace {

// Seconds since boot at which this process started (the kernel counts in clock ticks).
double processStartSinceBoot() {
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray stat = f.readAll();
    // Field 22, counted after the command name in parentheses (field 2), which may hold blanks.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20) return -1;
    return fields[19].toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double nowSinceBoot() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// CPU time, user and system: of the whole process, or with CLOCK_THREAD_CPUTIME_ID of the
// calling thread.
double cpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Lateness of every tick, in microseconds: the driver's clock when the pump that ran it began,
// less the moment the tick was due. The driver maps machine time to its clock from the moment
// play began, t = floor((clock - origin) / 1 ms) in machine ms, and tells each pump the clock and
// the t it gives; every pump so bounds the origin to a window of 1 ms, and the windows of
// thousands of pumps at scattered phases pin it down: the bench reports how closely.
class Lateness : public TickObserver {
  public:
    void beforePump(Ms t, qint64 clockNs, const TimerService& timers) {
        pumpNs_ = clockNs;
        originHigh_ = std::min(originHigh_, clockNs - t * 1'000'000);
        originLow_ = std::max(originLow_, clockNs - (t + 1) * 1'000'000 + 1);
        for (std::size_t i = 0; i < kTimerCount; ++i)
            due_[i] = timers.dueAt(timerAt(i));
    }
    void afterTick(TimerId id, const Machine&) override {
        // Kept against the clock's own origin; the play's origin is subtracted in the report.
        const qint64 late = pumpNs_ - due_[index(id)] * 1'000'000;
        samples_[index(id)].push_back(late);
        all_.push_back(late);
        worst_.push_back({late, pumpNs_, id});
        // The five latest so far, and room for more.
        if (worst_.size() >= 64) keepWorst();
    }

    void report() {
        std::printf("tick lateness (us)   %8s %8s %8s %8s   (due time to the pump that ran it)\n",
                    "ticks", "median", "p99", "max");
        for (std::size_t i = 0; i < kTimerCount; ++i)
            if (!samples_[i].empty()) line(std::string(name(timerAt(i))), samples_[i]);
        line("all timers", all_);
        if (all_.empty()) return;
        std::printf("  (play's origin on the clock known to within %.0f us)\n",
                    static_cast<double>(originHigh_ - originLow_) / 1e3);
        // When the latest came, to tell the launch's one-off work from play's own.
        keepWorst();
        std::printf("  latest:");
        for (const Late& w : worst_)
            std::printf(" %s %.0f us at %.1f s;", std::string(name(w.timer)).c_str(),
                        static_cast<double>(w.late - originHigh_) / 1e3,
                        static_cast<double>(w.pumpNs - originHigh_) / 1e9);
        std::printf("\n");
    }
    std::size_t ticks() const { return all_.size(); }

  private:
    double quantileUs(std::vector<qint64> v, double q) const {
        if (v.empty()) return 0;
        const auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
        return static_cast<double>(v[k] - originHigh_) / 1e3;
    }
    void line(const std::string& label, const std::vector<qint64>& v) const {
        const double max =
            v.empty()
                ? 0
                : static_cast<double>(*std::max_element(v.begin(), v.end()) - originHigh_) / 1e3;
        std::printf("  %-18s %8zu %8.0f %8.0f %8.0f\n", label.c_str(), v.size(), quantileUs(v, 0.5),
                    quantileUs(v, 0.99), max);
    }

    struct Late {
        qint64 late, pumpNs;
        TimerId timer;
    };
    void keepWorst() {
        const auto n = std::min<std::size_t>(worst_.size(), 5);
        std::partial_sort(worst_.begin(), worst_.begin() + static_cast<std::ptrdiff_t>(n),
                          worst_.end(),
                          [](const Late& a, const Late& b) { return a.late > b.late; });
        worst_.resize(n);
    }

    qint64 pumpNs_ = 0;
    std::vector<Late> worst_;
    qint64 originHigh_ = std::numeric_limits<qint64>::max();
    qint64 originLow_ = std::numeric_limits<qint64>::min();
    std::array<Ms, kTimerCount> due_{};
    std::array<std::vector<qint64>, kTimerCount> samples_;
    std::vector<qint64> all_;
};

// The window's games kept in the history at `path` as the program keeps them: handed to a writer
// thread, play at Max waiting while the writer is behind. Play ends before the writer goes.
std::unique_ptr<history::HistoryWriter> keepGames(view::MachineWindow& window,
                                                  const QString& path) {
    history::WriterConfig config;
    config.path = path.toStdString();
    config.launchStartedAtMs = QDateTime::currentMSecsSinceEpoch();
    auto writer = std::make_unique<history::HistoryWriter>(config);
    history::HistoryWriter* w = writer.get();
    QObject::connect(&window.games(), &view::GameFeed::gameEnded, &window,
                     [w](const GameRecord& g) {
                         w->add({QDateTime::currentMSecsSinceEpoch(), g});
                     });
    window.driver().setHoldBack([w] { return w->behind(); });
    return writer;
}

// A seeded window at Max and the simulator's run loop on one thread, in turns: the window plays
// for a round, then waits, paused (its history writer caught up), while the simulator plays as
// many games on a machine of a seed of its own; then the next round. The cores of a shared host
// change speed within minutes, so each round's ratio pairs two runs seconds apart, and their
// median is the figure. With `historyPath` the window keeps its games there as the program
// does, play waiting while the writer is behind, and the time End waits for the last of them is
// measured.
void benchAtMax(double seconds, const QString& historyPath) {
    constexpr std::uint64_t kSeed = 1;
    constexpr int kRounds = 5;
    SeededSource draws(machineSeed(kSeed, 0));
    view::MachineWindow window(draws);
    std::unique_ptr<history::HistoryWriter> writer;
    // With a history the data counter is open on it, refreshing as the games come: the GUI
    // thread's longest stall while it does (the longest time between two turns of its event
    // loop during play) is what a refresh costs the window.
    std::unique_ptr<view::DataCounter> counter;
    if (!historyPath.isEmpty()) {
        writer = keepGames(window, historyPath);
        counter = std::make_unique<view::DataCounter>(historyPath);
        counter->show();
    }
    QElapsedTimer turn;
    qint64 longestStallNs = 0;
    bool playing = false;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (playing && turn.isValid())
            longestStallNs = std::max(longestStallNs, turn.nsecsElapsed());
        turn.start();
    });
    probe.start();
    struct Round {
        std::int64_t games = 0;
        double wall = 0, cpu = 0, windowCpu = 0;        // the window's
        double simWall = 0, simCpu = 0;                 // the simulator's, for as many games
        double ratio() const { return simWall / wall; } // games a second, window / simulator
    };
    std::vector<Round> done;
    QElapsedTimer play;
    double cpuAtStart = 0, windowCpuAtStart = 0;
    std::int64_t gamesAtStart = 0;
    qint64 frames = 0;
    const auto roundMs = static_cast<int>(seconds * 1000 / kRounds);
    const auto begin = [&] {
        playing = true;
        turn.invalidate();
        cpuAtStart = cpuSeconds();
        windowCpuAtStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        gamesAtStart = window.games().gamesEnded();
        play.start();
    };
    std::function<void()> endRound = [&] {
        playing = false;
        window.controls().setPaused(true);
        Round r;
        r.wall = static_cast<double>(play.nsecsElapsed()) / 1e9;
        r.windowCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - windowCpuAtStart;
        r.games = window.games().gamesEnded() - gamesAtStart;
        // What the writer had yet to write is the window's work too.
        if (writer) writer->flush();
        r.cpu = cpuSeconds() - cpuAtStart;
        sim::SimulationConfig config;
        config.seed = kSeed + static_cast<std::uint64_t>(done.size()) + 1;
        config.games = r.games;
        const double simCpuAtStart = cpuSeconds();
        const auto started = std::chrono::steady_clock::now();
        if (sim::simulate(config).games != r.games)
            std::fprintf(stderr, "bench-window: the simulator fell short\n");
        r.simWall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        r.simCpu = cpuSeconds() - simCpuAtStart;
        done.push_back(r);
        std::printf("at max, round %zu    window %.0f games/s, simulator %.0f games/s: %.2f\n",
                    done.size(), static_cast<double>(r.games) / r.wall,
                    static_cast<double>(r.games) / r.simWall, r.ratio());
        std::fflush(stdout);
        if (static_cast<int>(done.size()) == kRounds) return QApplication::quit();
        window.controls().setPaused(false);
        begin();
        QTimer::singleShot(roundMs, qApp, endRound);
    };
    QObject::connect(&window, &view::MachineWindow::framePainted, &window, [&] {
        if (frames++ > 0) return;
        QTimer::singleShot(0, &window, [&] {
            begin();
            window.controls().setSpeed(view::Speed::Max);
            window.startButton()->click();
            QTimer::singleShot(roundMs, qApp, endRound);
        });
    });
    window.show();
    QApplication::exec();
    if (writer) {
        QElapsedTimer end;
        end.start();
        writer->flush();
        const history::WriterStatus s = writer->status();
        std::printf("at max, history   %lld games kept, %lld lost; End waited %lld ms for the "
                    "last of them\n",
                    static_cast<long long>(s.kept), static_cast<long long>(s.lost),
                    static_cast<long long>(end.elapsed()));
        std::printf("at max, counter   the GUI thread's longest stall %.1f ms while the data "
                    "counter refreshed\n",
                    static_cast<double>(longestStallNs) / 1e6);
    }
    Round all;
    std::vector<double> ratios;
    for (const Round& r : done) {
        all.games += r.games;
        all.wall += r.wall;
        all.cpu += r.cpu;
        all.windowCpu += r.windowCpu;
        all.simWall += r.simWall;
        all.simCpu += r.simCpu;
        ratios.push_back(r.ratio());
    }
    std::sort(ratios.begin(), ratios.end());
    const auto games = static_cast<double>(all.games);
    std::printf("at max             window %.0f games/s (%lld games in %.2f s, %.0f%% of a core, "
                "%lld frames)\n",
                games / all.wall, static_cast<long long>(all.games), all.wall,
                100.0 * all.cpu / all.wall, static_cast<long long>(frames));
    std::printf("                   the window's thread %.2f us a game; the other threads %.2f us "
                "a game\n",
                1e6 * all.windowCpu / games, 1e6 * (all.cpu - all.windowCpu) / games);
    std::printf("                   marovel-sim on one thread %.0f games/s (%lld games in %.2f "
                "s)\n",
                games / all.simWall, static_cast<long long>(all.games), all.simWall);
    std::printf("                   window / simulator %.2f, the median of %zu rounds (%.2f to "
                "%.2f)%s; per CPU second %.0f against %.0f games, %.2f\n",
                ratios[ratios.size() / 2], ratios.size(), ratios.front(), ratios.back(),
                writer ? " (target: 0.80 or more)" : "", games / all.cpu, games / all.simCpu,
                all.simCpu / all.cpu);
}

// What a refresh of the data counter costs on a day that grows: the band's exact law of a new
// length, worked out on the counter's reader thread, and the slump graph's painting with it
// done, which is all the GUI thread does. Each length is new, as each refresh's is.
void benchCounterRefresh() {
    QImage picture(460, 260, QImage::Format_RGB32);
    for (const std::int64_t games : {2'000, 5'000, 10'000, 20'000}) {
        // The day's first showing works out every step's law; the next refresh only its own.
        for (const std::int64_t more : {7, 8}) {
            view::CounterDay day;
            day.figures.games = games + more; // lengths no run has asked for yet
            day.figures.points = -3 * games;
            day.figures.highestPoints = 500;
            day.figures.lowestPoints = -3 * games;
            QElapsedTimer t;
            t.start();
            day.chance = view::chanceOf(day.figures);
            const double lawMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
            t.start();
            QPainter p(&picture);
            view::paintSlumpGraph(p, QRectF(picture.rect()), day);
            p.end();
            const double paintMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
            std::printf("counter %s %6lld games: the band's laws %.1f ms on the reader's "
                        "thread, the graph painted %.1f ms on the GUI thread\n",
                        more == 7 ? "shown  " : "refresh",
                        static_cast<long long>(day.figures.games), lawMs, paintMs);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    const double startedAt = processStartSinceBoot();

    // As the program does: malloc tuned first.
    view::tuneMalloc();
    QApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Plays the machine window on the real clock and reports its lateness, "
                       "CPU time, memory and first frame."));
    cli.addHelpOption();
    const QCommandLineOption minutesOption(QStringLiteral("minutes"),
                                           QStringLiteral("Minutes of play (default 1)."),
                                           QStringLiteral("M"), QStringLiteral("1"));
    const QCommandLineOption maxOption(
        QStringLiteral("max-seconds"),
        QStringLiteral("Seconds of play at Max, against the simulator (default 10; 0: none)."),
        QStringLiteral("S"), QStringLiteral("10"));
    cli.addOption(minutesOption);
    const QCommandLineOption historyOption(
        QStringLiteral("history"),
        QStringLiteral("Keep the games in DIR/history.sqlite, the data counter open."),
        QStringLiteral("DIR"));
    cli.addOption(historyOption);
    cli.addOption(maxOption);
    const QCommandLineOption seedOption(
        QStringLiteral("seed"),
        QStringLiteral("Play at speed 1 from this seed (default: the clock)."),
        QStringLiteral("N"));
    cli.addOption(seedOption);
    cli.process(app);
    bool ok = false, maxOk = false;
    const double minutes = cli.value(minutesOption).toDouble(&ok);
    const double maxSeconds = cli.value(maxOption).toDouble(&maxOk);
    if (!ok || minutes <= 0) {
        std::fprintf(stderr, "bench-window: --minutes needs a positive number\n");
        return 2;
    }
    if (!maxOk || maxSeconds < 0) {
        std::fprintf(stderr, "bench-window: --max-seconds needs a number of 0 or more\n");
        return 2;
    }
    // The history's folder is made as the program makes its own; one that cannot be made ends
    // the bench before it plays, rather than reporting every game lost.
    if (cli.isSet(historyOption)) {
        const QString dir = cli.value(historyOption);
        if (dir.isEmpty() || !QDir().mkpath(dir) || !QFileInfo(dir).isDir()) {
            std::fprintf(stderr, "bench-window: cannot make the folder \"%s\" for --history\n",
                         qPrintable(dir));
            return 2;
        }
    }

    view::installFontSubstitutes();
    std::unique_ptr<RandomSource> random;
    if (cli.isSet(seedOption)) {
        bool seedOk = false;
        const qulonglong seed = cli.value(seedOption).toULongLong(&seedOk);
        if (!seedOk) {
            std::fprintf(stderr, "bench-window: --seed needs a whole number of 0 or more\n");
            return 2;
        }
        random = std::make_unique<SeededSource>(machineSeed(seed, 0));
    } else {
        random = std::make_unique<ClockSeededSource>([] {
            return static_cast<std::uint64_t>(
                std::chrono::steady_clock::now().time_since_epoch().count());
        });
    }
    view::MachineWindow window(*random);
    Lateness lateness;
    window.games().setNext(&lateness);
    window.driver().setBeforePump(
        [&](Ms t, qint64 clockNs) { lateness.beforePump(t, clockNs, window.machine().timers()); });

    std::unique_ptr<history::HistoryWriter> writer;
    std::unique_ptr<view::DataCounter> counter;
    if (cli.isSet(historyOption)) {
        const QString path =
            QDir(cli.value(historyOption)).filePath(QStringLiteral("history.sqlite"));
        writer = keepGames(window, path);
        counter = std::make_unique<view::DataCounter>(path);
        counter->setStatusSource([&] { return writer->status(); });
        counter->show();
    }

    double firstFrameMs = -1, firstFrameSinceLaunchMs = -1;
    qint64 frames = 0;
    double cpuAtStart = 0;
    // The CPU of the second half of play, apart: the first half holds the launch's one-off work
    // (with a history, the check of the whole file).
    double cpuAtHalf = 0, minutesAtHalf = 0;
    QElapsedTimer play;
    QObject::connect(&window, &view::MachineWindow::framePainted, &app, [&] {
        ++frames;
        if (firstFrameMs >= 0) return;
        firstFrameMs = static_cast<double>(sinceMain.nsecsElapsed()) / 1e6;
        if (startedAt >= 0) firstFrameSinceLaunchMs = (nowSinceBoot() - startedAt) * 1e3;
        // Press Start once the window is on the screen, then play.
        QTimer::singleShot(0, &window, [&] {
            cpuAtStart = cpuSeconds();
            play.start();
            window.startButton()->click();
            QTimer::singleShot(static_cast<int>(minutes * 30'000), &app, [&] {
                cpuAtHalf = cpuSeconds();
                minutesAtHalf = static_cast<double>(play.elapsed()) / 60'000.0;
            });
            QTimer::singleShot(static_cast<int>(minutes * 60'000), &app, &QApplication::quit);
        });
    });
    window.show();
    QApplication::exec();

    const double playedMin = static_cast<double>(play.elapsed()) / 60'000.0;
    const double cpuAtEnd = cpuSeconds();
    const double cpu = cpuAtEnd - cpuAtStart;
    std::printf("bench-window: %.2f min of play on platform %s, %zu ticks, %lld frames painted\n",
                playedMin, qPrintable(QGuiApplication::platformName()), lateness.ticks(),
                static_cast<long long>(frames));
    std::printf("first frame        %.1f ms after main", firstFrameMs);
    if (firstFrameSinceLaunchMs >= 0)
        std::printf(", %.0f ms after launch (10 ms steps)", firstFrameSinceLaunchMs);
    std::printf("\ncpu                %.2f s per minute of play (%.2f%% of one core)\n",
                cpu / playedMin, 100.0 * cpu / (playedMin * 60.0));
    if (minutesAtHalf > 0 && playedMin > minutesAtHalf) {
        const double halfCpu = cpuAtEnd - cpuAtHalf, halfMin = playedMin - minutesAtHalf;
        std::printf("  second half      %.2f s per minute of play (%.2f%% of one core)\n",
                    halfCpu / halfMin, 100.0 * halfCpu / (halfMin * 60.0));
    }
    std::printf("peak resident      %.1f MiB\n", bench::resident().hwmMiB);
    lateness.report();
    if (writer) {
        writer->flush();
        const history::WriterStatus s = writer->status();
        std::printf("history            %lld games kept, %lld waiting, %lld lost\n",
                    static_cast<long long>(s.kept), static_cast<long long>(s.waiting),
                    static_cast<long long>(s.lost));
    }
    benchCounterRefresh();
    if (maxSeconds > 0)
        benchAtMax(
            maxSeconds,
            cli.isSet(historyOption)
                ? QDir(cli.value(historyOption)).filePath(QStringLiteral("history-max.sqlite"))
                : QString());
    return 0;
}
