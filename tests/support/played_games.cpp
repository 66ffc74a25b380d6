// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/played_games.h"

#include "machine/random_source.h"
#include "machine/splitmix64.h"

namespace marovel::testing {

// Attaches a recorder before clicking Start, then advances the machine in whole seconds until
// enough games have ended; a count of zero still clicks Start.
void playGames(Machine& machine, GameSink& sink, std::int64_t count) {
    GameRecorder recorder(0, sink);
    machine.setObserver(&recorder);
    machine.clickStart();
    for (Ms t = 1000; recorder.gamesEnded() < count; t += 1000)
        machine.advanceTo(t);
    // The recorder is a local, so the machine must let go of its pointer before this returns.
    machine.setObserver(nullptr);
}

namespace {

class Kept final : public GameSink {
  public:
    void gameEnded(const GameRecord& game) override { games.push_back(game); }
    std::vector<GameRecord> games;
};

} // namespace

std::vector<GameRecord> gamesOfSeed(std::uint64_t seed, std::size_t count) {
    SeededSource draws(machineSeed(seed, 0));
    Machine m(draws);
    m.setSkipIdlePolls(true);
    Kept kept;
    playGames(m, kept, static_cast<std::int64_t>(count));
    // One step can end several games: asked for 3, a step from 2 to 4 leaves one to drop.
    kept.games.resize(count);
    return kept.games;
}

} // namespace marovel::testing
