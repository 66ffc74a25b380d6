// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session.h"

#include "app/end_on_signals.h"
#include "app/history_panel.h"
#include "app/window_assembly.h"
#include "machine/game_record.h"
#include "machine/random_source.h"
#include "machine/scripted_source.h"
#include "machine/splitmix64.h"
#include "rules/machine_file.h"
#include "view/draw_failure.h"
#include "view/fonts.h"
#include "view/local_paths.h"
#include "view/machine_window.h"
#include "view/play_controls.h"
#include "view/settings.h"
#include "view/window_keys.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

namespace marovel::app {
namespace {

std::unique_ptr<RandomSource> drawsFor(const Options& o, std::ifstream& script) {
    // A replay reads the script's lines as the machine asks for them, once.
    if (!o.replay.isEmpty()) return std::make_unique<ScriptedSource>(script);
    if (o.seed) return std::make_unique<SeededSource>(machineSeed(*o.seed, 0));
    return std::make_unique<ClockSeededSource>([] {
        return static_cast<std::uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count());
    });
}

// The machine's frame, remembered while it is on the screen: a window destroyed from outside has
// no frame left to tell, and nothing is remembered then.
void rememberPlace(const view::MachineWindow& window, view::Settings& settings) {
    const QRect frame = window.frameGeometry();
    if (window.isVisible() && frame.width() >= window.width() && frame.height() >= window.height())
        settings.setGeometry(view::Settings::Window::Machine, frame);
}

// Where the machine was left, if that is still on a screen, and remembered again when End ends
// it; play still begins at speed 1.
void keepPlace(view::MachineWindow& window, view::Settings& settings) {
    if (const auto left = settings.geometry(view::Settings::Window::Machine)) {
        QList<QRect> areas;
        for (const QScreen* screen : QGuiApplication::screens())
            areas << screen->availableGeometry();
        QRect frame = *left;
        frame.setSize(frame.size().expandedTo(window.size()));
        window.placeAt(view::onScreen(frame, areas).topLeft());
    }
    QObject::connect(&window, &view::MachineWindow::ended, &window,
                     [&window, &settings] { rememberPlace(window, settings); });
}

// Each ended game: a line of the trace, and the end of play once the games asked for have ended.
void followGames(view::MachineWindow& window, const Options& o, std::ofstream& traceFile) {
    QObject::connect(
        &window.games(), &view::GameFeed::gameEnded, &window,
        [&window, &o, &traceFile, line = std::string()](const GameRecord& game) mutable {
            if (traceFile.is_open()) {
                line.clear();
                appendTraceLine(line, game);
                traceFile.write(line.data(), static_cast<std::streamsize>(line.size()));
                // At speed 1 a reader can follow the file as games end.
                if (window.driver().speed() == view::Speed::X1) traceFile.flush();
            }
            if (o.games && window.games().gamesEnded() >= *o.games) {
                window.driver().stop();
                QCoreApplication::exit(0);
            }
        });
    QObject::connect(&window, &view::MachineWindow::ended, &window,
                     [] { QCoreApplication::exit(0); });
}

// A script that does not fit ends the run with status 2, one that runs out with 0; both are said
// in the window and printed. An unattended run (--games) ends there.
void followScript(view::MachineWindow& window, const Options& o, int& failureStatus) {
    if (o.replay.isEmpty()) return;
    auto* failure = new view::DrawFailure(window);
    QObject::connect(failure, &view::DrawFailure::stopped, &window,
                     [&o, &failureStatus](const QString& message, bool ranOut) {
                         std::fprintf(stderr, "marovel: %s\n", qPrintable(message));
                         failureStatus = ranOut ? 0 : 2;
                         if (o.games) QCoreApplication::exit(failureStatus);
                     });
}

} // namespace

// Settings that cannot be read are said at once, and are left as they are: nothing is written
// over them, and the history's budget is not the default but none, unless one is given.
void tellUnreadableSettings(view::MachineWindow& window, const view::Settings& settings) {
    if (const QStringList values = settings.unreadableValues(); !values.isEmpty()) {
        // A hand-edited value its setting cannot take is said once, here; it reads as the
        // default until the player sets it again.
        const QString message =
            tr("The settings in %1 hold values that cannot be read (%2): the defaults stand "
               "for them")
                .arg(settings.fileName(), values.join(QStringLiteral(", ")));
        std::fprintf(stderr, "marovel: %s\n", qPrintable(message));
        window.banner().sayFor(message, 15'000);
    }
    if (settings.unreadable().isEmpty()) return;
    const QString message =
        tr("The settings in %1 cannot be read (%2): this run keeps the defaults and leaves the "
           "file as it is; no budget is applied to the history unless --history-budget is given")
            .arg(settings.fileName(), settings.unreadable());
    std::fprintf(stderr, "marovel: %s\n", qPrintable(message));
    window.banner().sayFor(message, 15'000);
}

void tellUnwritableSettings(view::MachineWindow& window, view::Settings& settings) {
    settings.setOnWriteFailure([&window, &settings] {
        const QString message =
            tr("The settings cannot be saved to %1; what is changed now holds until the end of "
               "this run.")
                .arg(settings.fileName());
        std::fprintf(stderr, "marovel: %s\n", qPrintable(message));
        view::MessageBanner& banner = window.banner();
        const QString said = banner.noticeText();
        banner.sayFor(said.isEmpty() ? message : said + QLatin1Char('\n') + message, 15'000);
    });
}

RunFiles openRunFiles(const Options& o) {
    RunFiles files;
    if (LaterText refused = outputsOverInputs(o)) {
        files.problem = std::move(refused);
        return files;
    }
    std::error_code ec;
    if (!o.dataDir.isEmpty() && std::filesystem::exists(view::localBytes(o.dataDir), ec) &&
        !std::filesystem::is_directory(view::localBytes(o.dataDir), ec)) {
        files.problem = {QT_TR_NOOP("--data-dir %1 is not a folder"), {o.dataDir}};
        return files;
    }
    if (!o.replay.isEmpty()) {
        // A folder opens as a stream on this system, and reads as an empty script.
        if (!std::filesystem::is_directory(view::localBytes(o.replay), ec))
            files.script.open(view::localBytes(o.replay));
        if (!files.script.is_open() || !files.script) {
            files.problem = {QT_TR_NOOP("cannot read the draw script %1"), {o.replay}};
            return files;
        }
    }
    if (!o.trace.isEmpty()) {
        // Opened without emptying it: a run that ends before play begins (no display) leaves an
        // earlier trace as it was. Play empties it (see play).
        const std::string name = view::localBytes(o.trace);
        files.trace.open(name, std::ios::binary | std::ios::in | std::ios::out);
        if (!files.trace.is_open()) files.trace.open(name, std::ios::binary | std::ios::out);
        if (!files.trace) files.problem = {QT_TR_NOOP("cannot write the trace to %1"), {o.trace}};
    }
    return files;
}

int play(const Options& o, RunFiles& files) {
    const std::unique_ptr<RandomSource> draws = drawsFor(o, files.script);
    // The display is open: the trace begins afresh. A pipe or a device has nothing to empty.
    if (files.trace.is_open()) {
        std::error_code ignored;
        std::filesystem::resize_file(view::localBytes(o.trace), 0, ignored);
        // Another machine than the built-in one is named before the games, as marovel-sim does.
        if (const MachineFile& m = playedMachine(); !m.builtIn())
            files.trace
                << nlohmann::ordered_json{{"machine_name", m.name}, {"machine_hash", m.hash}}.dump()
                << '\n';
    }

    // SIGTERM, SIGINT, SIGHUP and the other ending signals end the window as End does: every
    // game kept, the trace whole.
    // Caught until the history is written out, after the window has gone.
    EndOnSignals endOnSignals;
    QObject::connect(&endOnSignals, &EndOnSignals::received, [](const char* name) {
        std::fprintf(stderr, "marovel: %s\n",
                     qPrintable(tr("%1: ending as End does").arg(QLatin1String(name))));
        QCoreApplication::exit(0);
    });

    view::installFontSubstitutes();
    view::MachineWindow window(*draws);
    QApplication::setWindowIcon(window.windowIcon());
    view::Settings settings;
    tellUnwritableSettings(window, settings);
    tellUnreadableSettings(window, settings);
    if (o.reduceFlashing) settings.setReduceFlashing(true);
    keepPlace(window, settings);
    WindowAssembly parts(window, o, settings, QStringLiteral(MAROVEL_VERSION));
    view::WindowKeys& keys = parts.keys();
    HistoryPanel& history = parts.history();
    followGames(window, o, files.trace);
    // The X server gone (a logout, a crash): Qt ends the program with exit(1) from inside the
    // loop. The games of the last second are written or spilled and the trace flushed even then.
    const AtExit lastSecond([&history, &files] {
        std::fprintf(stderr, "marovel: %s\n",
                     qPrintable(tr("the display went away: ending as End does")));
        history.finishInHaste();
        if (files.trace.is_open()) files.trace.flush();
    });
    int failureStatus = 0;
    followScript(window, o, failureStatus);

    if (o.autostart) window.startButton()->click();
    window.controls().setSpeed(o.speed);
    if (o.watchFrom) window.controls().watchFrom(*o.watchFrom);
    window.show();
    keys.noticeFlashingOnce();
    int status = QApplication::exec();
    if (status == 0) status = failureStatus;
    // Ended by a signal, Ctrl+Q or --games, the window is still there to tell where it stood.
    rememberPlace(window, settings);
    // Games that could be kept nowhere make a run that did not do all it was asked.
    if (history.finish() > 0 && status == 0) status = 1;

    if (files.trace.is_open()) {
        files.trace.flush();
        if (!files.trace) {
            std::fprintf(stderr, "marovel: %s\n",
                         qPrintable(tr("writing the trace to %1 failed").arg(o.trace)));
            return status == 0 ? 1 : status;
        }
    }
    return status;
}

} // namespace marovel::app
