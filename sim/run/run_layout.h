// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a run's games are laid out for its figures, the same in the run and in its saved state.
//
// Batches for the intervals: with fewer than 128 machines each is cut into equal parts by game
// number (or machine time), at least 128 batches in all, but never parts shorter than
// kMinBatchGames games: kakuhen mode links a machine's games over a dozen or so, and batches
// only a few times that long are not independent enough for batch means. More machines are
// grouped whole into 128 batches. The slump graph shows the first kMaxPlotted machines.

#include <algorithm>
#include <cstdint>
#include <optional>

namespace marovel::sim {

inline constexpr int kBatches = 128;
inline constexpr int kMaxPlotted = 100;
inline constexpr std::int64_t kMinBatchGames = 500;
// A run of so many hours cuts its machines by machine time: a game and the pause after it take
// about six seconds, which is enough to size the batches.
inline constexpr std::int64_t kLayoutMsPerGame = 6'000;

// The parts each machine's games are cut into, for `machines` machines that play `gamesEach`
// games each (or for `limitMs` of machine time; neither: as long as a run may be).
constexpr int segmentsPerMachine(int machines, std::optional<std::int64_t> gamesEach,
                                 std::optional<std::int64_t> limitMs = std::nullopt) {
    if (machines >= kBatches) return 1;
    const std::int64_t wanted = (kBatches + machines - 1) / machines;
    const std::int64_t games = gamesEach ? *gamesEach
                               : limitMs ? *limitMs / kLayoutMsPerGame
                                         : wanted * kMinBatchGames;
    return static_cast<int>(std::clamp<std::int64_t>(games / kMinBatchGames, 1, wanted));
}

constexpr int batchCount(int machines, int segments) {
    return machines >= kBatches ? kBatches : machines * segments;
}

// The first batch of `machine`'s games.
constexpr int firstBatch(int machine, int machines, int segments) {
    if (machines < kBatches) return machine * segments;
    return static_cast<int>(static_cast<std::int64_t>(machine) * kBatches / machines);
}

} // namespace marovel::sim
