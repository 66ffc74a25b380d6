// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw_failure.h"

#include "machine/scripted_source.h"
#include "machine_window.h"

#include <string>

namespace marovel::view {

DrawFailure::DrawFailure(MachineWindow& window) : QObject(&window), window_(window) {
    connect(&window.games(), &GameFeed::gameEnded, this,
            [this] { lastGameEnd_ = window_.machine().form(); });
    window.driver().setOnFailure([this](std::exception_ptr e) { failed(e); });
}

void DrawFailure::failed(std::exception_ptr failure) {
    const std::int64_t games = window_.games().gamesEnded();
    try {
        std::rethrow_exception(failure);
    } catch (const ScriptRanOut& e) {
        // The game the script could not finish is not shown: the board stays as the last
        // complete game left it.
        if (lastGameEnd_) window_.machine().restoreForm(*lastGameEnd_);
        window_.reconcile();
        window_.banner().setNotice(
            tr("The draw script has run out: the machine stopped after game %1.").arg(games));
        emit stopped(QString::fromStdString(std::string(e.what()) + "; the run ends after game " +
                                            std::to_string(games)),
                     true);
    } catch (const std::exception& e) {
        // The machine stands where the draw failed, and is shown there.
        window_.reconcile();
        const QString message = QString::fromStdString(e.what());
        window_.banner().setNotice(message + QLatin1Char('\n') +
                                   tr("The draw script does not fit this machine: nothing "
                                      "more is played."));
        emit stopped(message, false);
    }
}

} // namespace marovel::view
