// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The games a machine plays as the simulator plays them: Start at time 0, then machine time a
// second at a time, each game recorded as it ends.

#include "machine/game_recorder.h"
#include "machine/machine.h"

#include <cstdint>
#include <vector>

namespace marovel::testing {

// Plays `machine` from Start until `count` games have ended into `sink`; the machine tells no
// one afterwards. A game that ends in the same second as the last one asked for ends into the
// sink too.
void playGames(Machine& machine, GameSink& sink, std::int64_t count);

// The first `count` games of the simulator's machine 0 with seed `seed`.
std::vector<GameRecord> gamesOfSeed(std::uint64_t seed, std::size_t count);

} // namespace marovel::testing
