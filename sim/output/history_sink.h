// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --history: the run's games go into a history database as the window's do, each stamped with
// the wall-clock time it would have ended had the run begun at --history-start.

#include "history/store.h"
#include "machine/game_recorder.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace marovel::sim {

class HistorySink final : public GameSink {
  public:
    // Opens the file (throws history::HistoryError) and begins the run's launch.
    HistorySink(const std::string& path, std::int64_t startMs, std::uint64_t seed);
    // A run that did not finish leaves nothing behind: its launch and games are taken out again,
    // whether it failed (a full disk) or a signal ended it (SIGTERM, SIGINT, SIGHUP).
    ~HistorySink() override;
    void gameEnded(const GameRecord& game) override;
    // Writes what is left. Throws history::SqliteError.
    void finish();

  private:
    history::HistoryStore store_;
    std::int64_t startMs_;
    std::int64_t launch_;
    std::vector<history::PendingGame> batch_;
    bool finished_ = false;
    // The store is the run's thread's, or the signal thread's once a signal ends the run: it
    // takes the store for good and drops the launch, while a write under way finishes first.
    std::mutex mutex_;
    int onSignal_ = -1;
};

} // namespace marovel::sim
