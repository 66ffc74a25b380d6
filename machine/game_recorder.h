// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watches a machine tick by tick and writes down each game as it ends.

#include "machine/game_record.h"
#include "machine/machine.h"

namespace marovel {

class GameSink {
  public:
    virtual ~GameSink() = default;
    virtual void gameEnded(const GameRecord& game) = 0;
};

class GameRecorder final : public TickObserver {
  public:
    GameRecorder(int machine, GameSink& sink) : machine_(machine), sink_(sink) {}

    void afterTick(TimerId id, const Machine& m) override;
    // Spin steps and lights record nothing, and never end a game: they touch no timer.
    void afterRun(TimerId, const Machine&) override { ++ticks_; }

    std::uint64_t ticks() const { return ticks_; }
    std::int64_t gamesEnded() const { return gamesEnded_; }
    // A game has started and not yet ended.
    bool inGame() const { return inGame_; }

  private:
    void endGame(const Machine& m);

    int machine_;
    GameSink& sink_;
    GameRecord game_;
    bool inGame_ = false;
    Board previous_; // the board when the game before ended
    std::uint64_t ticks_ = 0;
    std::int64_t gamesEnded_ = 0;
};

Board readBoard(const Form& form);
// The jackpot a game brought, from the board before and after it: the board counts each jackpot
// under exactly one of its three counters.
JackpotKind jackpotBetween(const Board& before, const Board& after);

} // namespace marovel
