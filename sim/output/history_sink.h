// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --history: the run's games go into a history database as the window's do, each stamped with
// the wall-clock time it would have ended had the run begun at --history-start, or, without
// it, at the moment that puts the run's last game end at the end of the run. The machine is
// played once: its games wait in a spool until the run's length places them.

#include "history/store.h"
#include "machine/game_recorder.h"
#include "sim/output/game_spool.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace marovel::sim {

// A game of a run placed at --history-start would end after the moment the run began: a
// history holds no games from the future. It stops the run.
class ReachesPastNow : public std::runtime_error {
  public:
    explicit ReachesPastNow(Ms machineMs);
    Ms machineMs() const { return machineMs_; }

  private:
    Ms machineMs_;
};

class HistorySink final : public GameSink {
  public:
    // An existing file is opened (throws history::HistoryError); a new one is made when the
    // games are written, so that a run refused on its way makes none. The run's launch is
    // begun then too, once the run is placed. Throws std::system_error when the games cannot be
    // spooled beside it. `startMs`: --history-start; `nowMs`: the moment the run begins.
    HistorySink(const std::string& path, std::optional<std::int64_t> startMs, std::int64_t nowMs,
                std::uint64_t seed);
    // A run that did not finish leaves nothing behind: its launch and games are taken out again,
    // whether it failed (a full disk) or a signal ended it (SIGTERM, SIGINT, SIGHUP).
    ~HistorySink() override;
    // Throws ReachesPastNow, or std::system_error from the spool.
    void gameEnded(const GameRecord& game) override;
    // The machine time of the last game's end.
    Ms length() const { return lastEndMs_; }
    // Places the run (at --history-start, or so that its last game ends at `nowMs`) and writes
    // every game. Returns the run's start. Throws history::HistoryError (a file made meanwhile
    // that is no history), history::SqliteError, std::system_error.
    // `written` is told the games written so far and their number in all, after each batch.
    std::int64_t finish(std::int64_t nowMs,
                        const std::function<void(std::int64_t, std::int64_t)>& written = {});

  private:
    void open();

    std::string path_;
    std::optional<std::int64_t> startMs_;
    std::int64_t nowMs_;
    std::uint64_t seed_;
    std::optional<history::HistoryStore> store_;
    std::int64_t launch_ = -1;
    std::optional<GameSpool> spool_;
    Ms lastEndMs_ = 0;
    bool finished_ = false;
    // The store is the run's thread's, or the signal thread's once a signal ends the run: it
    // takes the store for good and drops the launch, while a write under way finishes first.
    std::mutex mutex_;
    int onSignal_ = -1;
};

} // namespace marovel::sim
