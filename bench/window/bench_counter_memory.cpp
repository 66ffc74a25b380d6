// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// bench-counter-memory: the machine window at Max with the data counter open beside it, its games
// kept in a history as the program keeps them, until a number of games have ended (or for some
// minutes); the resident memory sampled as it goes (VmRSS and VmHWM from /proc/self/status),
// then the peak and the final figure. The counter holds figures, not games, so its memory must
// not grow with the day: the goal is under about 150 MiB whatever the games.
//
//   bench-counter-memory [--games N] [--minutes M] [--history DIR] [--every-ms T]
//                                     (offscreen: QT_QPA_PLATFORM=offscreen; or under xvfb-run)
// --games N: stop once N games have ended (default 20000000); --minutes M: stop after M minutes
// of play instead (60: an hour at Max); --history DIR: keep the games in DIR/history.sqlite (an
// existing history, one that marovel-sim --history made, say, is read by the counter and added
// to; default: a new temporary folder); --every-ms T: sample every T ms (default 1000).
#include "history/writer.h"
#include "machine/random_source.h"
#include "machine/splitmix64.h"
#include "view/counter/counter_window.h"
#include "view/fonts.h"
#include "view/machine_window.h"
#include "view/play_controls.h"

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

namespace {

struct Resident {
    double rssMiB = -1, hwmMiB = -1;
};

// VmRSS (now) and VmHWM (the peak so far) of this process, in MiB.
Resident resident() {
    Resident r;
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const auto value = [&] { return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024; };
        if (line.startsWith("VmRSS:")) r.rssMiB = value();
        if (line.startsWith("VmHWM:")) r.hwmMiB = value();
    }
    return r;
}

bool positive(const QString& text, double& out) {
    bool ok = false;
    out = text.toDouble(&ok);
    return ok && out > 0;
}

} // namespace

int main(int argc, char** argv) {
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
    cli.addOptions({gamesOption, minutesOption, historyOption, everyOption});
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

    view::installFontSubstitutes();
    SeededSource draws(machineSeed(1, 0));
    view::MachineWindow window(draws);
    history::WriterConfig config;
    config.path = path.toStdString();
    config.launchStartedAtMs = QDateTime::currentMSecsSinceEpoch();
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
    std::printf("bench-counter-memory: %s on platform %s, history %s\n",
                minutes > 0 ? qPrintable(QStringLiteral("%1 min at Max").arg(minutes))
                            : qPrintable(QStringLiteral("%1 games at Max")
                                             .arg(static_cast<qlonglong>(games))),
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
        const bool done = minutes > 0
                              ? static_cast<double>(play.elapsed()) >= minutes * 60'000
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
                "%lld lost\n",
                static_cast<long long>(ended), seconds, static_cast<double>(ended) / seconds,
                static_cast<long long>(s.kept), static_cast<long long>(s.lost));
    std::printf("resident memory    final %.1f MiB, highest sampled %.1f MiB, peak (VmHWM) "
                "%.1f MiB (goal: under about 150 MiB)\n",
                atEnd.rssMiB, std::max(highestSampled, atEnd.rssMiB), atEnd.hwmMiB);
    return 0;
}
