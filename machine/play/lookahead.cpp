// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine/play/lookahead.h"

#include "machine/game_recorder.h"

#include <exception>

namespace marovel {
namespace {

class LastGame final : public GameSink {
  public:
    void gameEnded(const GameRecord& game) override { last = game; }
    std::optional<GameRecord> last;
};

} // namespace

std::optional<GameRecord> nextGame(const Machine& machine, PrefetchSource& draws) {
    PrefetchSource::Ahead ahead = draws.ahead();
    Machine copy(machine, ahead);
    copy.setSkipIdlePolls(true);
    copy.setFastForward(true);
    LastGame sink;
    GameRecorder recorder(0, sink);
    copy.setObserver(&recorder);
    try {
        while (!sink.last && !copy.closed() && copy.timers().nextDue() != kNever)
            copy.advanceBy(1000);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!sink.last) return std::nullopt;
    // A fresh recorder knows no board from before: the jackpot kind comes from the counters.
    GameRecord game = *sink.last;
    game.jackpot = jackpotBetween(readBoard(machine.form()), game.board);
    return game;
}

} // namespace marovel
