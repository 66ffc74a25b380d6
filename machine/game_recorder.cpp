// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine/game_recorder.h"

#include "machine/numbers.h"

namespace marovel {
namespace {

// Follows a machine's ticks and builds one record per game. Timer8's tick opens the record, later
// ticks fill in reel stops, reach and notice, and the first one that leaves Timer8 enabled closes
// it. Closing reads the final reels and board, compares that board with the one kept from the game
// before, and hands the record to the sink.
int shownSymbol(const Form& f, std::size_t reel) {
    return imageOf(f.waku[reel].picture);
}

} // namespace

// The values fill Board by position, so their order must match its fields.
Board readBoard(const Form& f) {
    const auto counter = [&](int k) { return numericValue(f.date1[static_cast<std::size_t>(k)]); };
    namespace b = board;
    return {counter(b::Points),          counter(b::Games),        counter(b::DrySpell),
            counter(b::KakuhenJackpots), counter(b::Relotteries),  counter(b::NormalJackpots),
            counter(b::NormalHits),      counter(b::NormalMisses), counter(b::SuperHits),
            counter(b::SuperMisses),     counter(b::NoticeHits),   counter(b::NoticeMisses)};
}

void GameRecorder::afterTick(TimerId id, const Machine& m) {
    ++ticks_;
    const Form& f = m.form();
    const TimerService& timers = m.timers();
    switch (id) {
    case TimerId::Timer8:
        // Starting from an empty record keeps a reach or re-lottery symbol of the last game from
        // carrying over.
        game_ = GameRecord{};
        game_.machine = machine_;
        game_.game = numericValue(f.date1[board::Games]);
        game_.startMs = m.now();
        game_.kakuhen = m.kakuhen();
        inGame_ = true;
        return;
    // Read at this tick, since Resel2 may later replace all three pictures.
    case TimerId::Timer4: game_.left = shownSymbol(f, 0); break;
    case TimerId::Timer5: game_.right = shownSymbol(f, 2); break;
    case TimerId::Hit:
        game_.reach = timers.enabled(TimerId::Hit1)   ? ReachAction::NormalHit
                      : timers.enabled(TimerId::Hit2) ? ReachAction::NormalRevival
                      : timers.enabled(TimerId::Hit3) ? ReachAction::SuperHit
                                                      : ReachAction::SuperRevival;
        game_.notice = timers.enabled(TimerId::Gungo); // switched on by this very tick
        break;
    case TimerId::Out:
        game_.reach =
            timers.enabled(TimerId::Out1) ? ReachAction::NormalMiss : ReachAction::SuperMiss;
        game_.notice = timers.enabled(TimerId::Gungo);
        break;
    case TimerId::Resel2: game_.relotterySymbol = shownSymbol(f, 0); break;
    default: break;
    }
    // Every chain ends by enabling Timer8.
    if (inGame_ && timers.enabled(TimerId::Timer8)) endGame(m);
}

void GameRecorder::endGame(const Machine& m) {
    // Cleared so that further ticks while Timer8 waits do not end the same game again.
    inGame_ = false;
    const Form& f = m.form();
    game_.endMs = m.now();
    for (std::size_t k = 0; k < 3; ++k)
        game_.reels[k] = shownSymbol(f, k);
    game_.board = readBoard(f);
    game_.jackpot = jackpotBetween(previous_, game_.board);
    previous_ = game_.board;
    ++gamesEnded_;
    sink_.gameEnded(game_);
}

// A re-lottery raises its own counter and the kakuhen one, so it must be tested before Kakuhen:
// relotteries 1 to 2 with kakuhen jackpots 3 to 4 gives Relottery.
JackpotKind jackpotBetween(const Board& before, const Board& after) {
    if (after.normalJackpots > before.normalJackpots) return JackpotKind::Normal;
    if (after.relotteries > before.relotteries) return JackpotKind::Relottery;
    if (after.kakuhenJackpots > before.kakuhenJackpots) return JackpotKind::Kakuhen;
    return JackpotKind::None;
}

} // namespace marovel
