// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// bench-counter-memory: the machine window at Max with the data counter open beside it, its games
// kept in a history as the program keeps them, until a number of games have ended (or for some
// minutes); the resident memory sampled as it goes (VmRSS and VmHWM from /proc/self/status),
// then the peak and the final figure. The counter holds figures, not games, so its memory must
// not grow with the day: the goal is under about 150 MiB whatever the games.
//
//   bench-counter-memory [--games N] [--minutes M] [--history DIR] [--every-ms T]
//                        [--today-games N] [--budget SIZE]
//                                     (offscreen: QT_QPA_PLATFORM=offscreen; or under xvfb-run)
// --games N: stop once N games have ended (default 20000000); --minutes M: stop after M minutes
// of play instead (60: an hour at Max); --history DIR: keep the games in DIR/history.sqlite (an
// existing history, one that marovel-sim --history made, say, is read by the counter and added
// to; default: a new temporary folder); --every-ms T: sample every T ms (default 1000).
// --today-games N: before play, N games end between midnight and now, as hours at Max leave
// today; the counter's first read of them takes a while, and the games stored meanwhile come
// after it. --budget SIZE: the history's budget (500M, 2G; default none), past which the
// oldest days are folded as play goes on, as the program does.
#include "history/day_summary.h"
#include "history/writer.h"
#include "machine/random_source.h"
#include "machine/splitmix64.h"
#include "resident.h"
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
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

using namespace marovel;
using bench::Resident;
using bench::resident;

namespace {

bool positive(const QString& text, double& out) {
    bool ok = false;
    out = text.toDouble(&ok);
    return ok && out > 0;
}

// `n` games of a launch of their own, ended evenly between today's midnight and now. Jackpots
// come at about the machine's odds (1/60.48 outside kakuhen mode, 1/7.875 in it); the counter
// reads only their kinds, times and points.
void fillToday(const std::string& path, std::int64_t n) {
    history::HistoryStore store(path, history::OnBadFile::Refuse);
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    const std::int64_t midnight = history::dayRange(history::localDateOf(now)).fromMs;
    const std::int64_t launch = store.beginLaunch(midnight, "bench-counter-memory", "");
    std::uint64_t state = 1;
    GameRecord g;
    std::vector<history::PendingGame> batch;
    for (std::int64_t i = 0; i < n; ++i) {
        g.game = i + 1;
        g.board.games = g.game;
        // Kakuhen mode follows a kakuhen jackpot or a re-lottery, and a normal jackpot ends it.
        g.kakuhen = g.jackpot == JackpotKind::None ? g.kakuhen : g.jackpot != JackpotKind::Normal;
        const bool hit = splitmix64(state) % 1512 < (g.kakuhen ? 192u : 25u);
        const std::uint64_t kind = splitmix64(state) % 14;
        g.jackpot = !hit       ? JackpotKind::None
                    : kind < 5 ? JackpotKind::Kakuhen
                    : kind < 7 ? JackpotKind::Relottery
                               : JackpotKind::Normal;
        g.board.points += (g.kakuhen ? 0 : -11) + (g.jackpot != JackpotKind::None ? 370 : 0);
        batch.push_back({midnight + (now - midnight) * i / n, g});
        if (batch.size() == 100'000 || i + 1 == n) {
            store.append(launch, batch);
            batch.clear();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    view::tuneMalloc(); // as the program does
    QApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Plays the machine window at Max with the data counter open and reports "
                       "its resident memory."));
    cli.addHelpOption();
    const QCommandLineOption gamesOption(QStringLiteral("games"),
                                         QStringLiteral("Games to play (default 20000000)."),
                                         QStringLiteral("N"), QStringLiteral("20000000"));
    const QCommandLineOption minutesOption(
        QStringLiteral("minutes"), QStringLiteral("Minutes of play at Max instead of --games."),
        QStringLiteral("M"));
    const QCommandLineOption historyOption(
        QStringLiteral("history"),
        QStringLiteral("Keep the games in DIR/history.sqlite (default: a temporary folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption everyOption(QStringLiteral("every-ms"),
                                         QStringLiteral("Sample every T ms (default 1000)."),
                                         QStringLiteral("T"), QStringLiteral("1000"));
    const QCommandLineOption todayOption(
        QStringLiteral("today-games"),
        QStringLiteral("Before play, N games that ended today between midnight and now."),
        QStringLiteral("N"));
    const QCommandLineOption budgetOption(
        QStringLiteral("budget"),
        QStringLiteral("The history's budget, such as 500M or 2G (default: none)."),
        QStringLiteral("SIZE"));
    cli.addOptions(
        {gamesOption, minutesOption, historyOption, everyOption, todayOption, budgetOption});
    cli.process(app);
    double games = 0, minutes = 0, every = 0;
    if (!positive(cli.value(gamesOption), games)) {
        std::fprintf(stderr, "bench-counter-memory: --games needs a positive number\n");
        return 2;
    }
    if (cli.isSet(minutesOption) && !positive(cli.value(minutesOption), minutes)) {
        std::fprintf(stderr, "bench-counter-memory: --minutes needs a positive number\n");
        return 2;
    }
    if (!positive(cli.value(everyOption), every)) {
        std::fprintf(stderr, "bench-counter-memory: --every-ms needs a positive number\n");
        return 2;
    }
    double todayGames = 0;
    if (cli.isSet(todayOption) && !positive(cli.value(todayOption), todayGames)) {
        std::fprintf(stderr, "bench-counter-memory: --today-games needs a positive number\n");
        return 2;
    }
    std::optional<std::int64_t> budget;
    if (cli.isSet(budgetOption)) {
        budget = history::parseBudget(cli.value(budgetOption).toStdString());
        if (!budget) {
            std::fprintf(stderr, "bench-counter-memory: --budget needs a size of 1M or more, "
                                 "such as 500M or 2G\n");
            return 2;
        }
    }
    std::optional<QTemporaryDir> temporary;
    QString dir;
    if (cli.isSet(historyOption)) {
        dir = cli.value(historyOption);
        if (dir.isEmpty() || !QDir().mkpath(dir) || !QFileInfo(dir).isDir()) {
            std::fprintf(stderr, "bench-counter-memory: cannot make the folder \"%s\"\n",
                         qPrintable(dir));
            return 2;
        }
    } else {
        temporary.emplace();
        if (!temporary->isValid()) {
            std::fprintf(stderr, "bench-counter-memory: cannot make a temporary folder\n");
            return 2;
        }
        dir = temporary->path();
    }
    const QString path = QDir(dir).filePath(QStringLiteral("history.sqlite"));

    if (todayGames > 0) {
        QElapsedTimer filling;
        filling.start();
        try {
            fillToday(path.toStdString(), static_cast<std::int64_t>(todayGames));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench-counter-memory: %s: %s\n", qPrintable(path), e.what());
            return 2;
        }
        std::printf("today              %.0f games stored in %.1f s\n", todayGames,
                    static_cast<double>(filling.elapsed()) / 1000);
    }

    view::installFontSubstitutes();
    SeededSource draws(machineSeed(1, 0));
    view::MachineWindow window(draws);
    history::WriterConfig config;
    config.path = path.toStdString();
    config.launchStartedAtMs = QDateTime::currentMSecsSinceEpoch();
    config.budgetBytes = budget.value_or(0);
    config.onNotice = [](const std::string& text) {
        std::fprintf(stderr, "bench-counter-memory: %s\n", text.c_str());
    };
    history::HistoryWriter writer(config);
    // As the program keeps its games: each handed to the writer's thread, play at Max waiting
    // while the writer is behind.
    QObject::connect(&window.games(), &view::GameFeed::gameEnded, &window,
                     [&writer](const GameRecord& g) {
                         writer.add({QDateTime::currentMSecsSinceEpoch(), g});
                     });
    window.driver().setHoldBack([&writer] { return writer.behind(); });
    view::DataCounter counter(path);
    counter.setStatusSource([&writer] { return writer.status(); });

    const Resident before = resident();
    std::printf(
        "bench-counter-memory: %s on platform %s, history %s\n",
        minutes > 0
            ? qPrintable(QStringLiteral("%1 min at Max").arg(minutes))
            : qPrintable(QStringLiteral("%1 games at Max").arg(static_cast<qlonglong>(games))),
        qPrintable(QGuiApplication::platformName()), qPrintable(path));
    std::printf("before play        resident %.1f MiB, peak %.1f MiB\n", before.rssMiB,
                before.hwmMiB);
    std::printf("%10s %12s %12s %12s\n", "seconds", "games", "VmRSS MiB", "VmHWM MiB");

    QElapsedTimer play;
    double highestSampled = 0;
    QTimer sampler;
    const auto sample = [&] {
        const Resident r = resident();
        highestSampled = std::max(highestSampled, r.rssMiB);
        const auto ended = window.games().gamesEnded();
        std::printf("%10.1f %12lld %12.1f %12.1f\n", static_cast<double>(play.elapsed()) / 1000,
                    static_cast<long long>(ended), r.rssMiB, r.hwmMiB);
        std::fflush(stdout);
        const bool done = minutes > 0 ? static_cast<double>(play.elapsed()) >= minutes * 60'000
                                      : static_cast<double>(ended) >= games;
        if (done) QApplication::quit();
    };
    QObject::connect(&sampler, &QTimer::timeout, &app, sample);
    bool started = false;
    QObject::connect(&window, &view::MachineWindow::framePainted, &app, [&] {
        if (started) return;
        started = true;
        QTimer::singleShot(0, &window, [&] {
            play.start();
            window.controls().setSpeed(view::Speed::Max);
            window.startButton()->click();
            sampler.start(static_cast<int>(every));
        });
    });
    window.show();
    counter.show();
    QApplication::exec();
    sampler.stop();

    const double seconds = static_cast<double>(play.elapsed()) / 1000;
    const auto ended = window.games().gamesEnded();
    const Resident atEnd = resident();
    writer.flush();
    const history::WriterStatus s = writer.status();
    std::printf("played             %lld games in %.1f s (%.0f games/s); history %lld kept, "
                "%lld lost, %lld days folded\n",
                static_cast<long long>(ended), seconds, static_cast<double>(ended) / seconds,
                static_cast<long long>(s.kept), static_cast<long long>(s.lost),
                static_cast<long long>(s.folded));
    std::printf("resident memory    final %.1f MiB, highest sampled %.1f MiB, peak (VmHWM) "
                "%.1f MiB (goal: under about 150 MiB)\n",
                atEnd.rssMiB, std::max(highestSampled, atEnd.rssMiB), atEnd.hwmMiB);
    return 0;
}
