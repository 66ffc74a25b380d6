// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a run's games are laid out for its figures, the same in the run and in its saved state.
//
// Batches for the intervals: with fewer than 128 machines each is cut into equal parts by game
// number (or machine time), at least 128 batches in all; more machines are grouped whole into
// 128 batches. The slump graph shows the first kMaxPlotted machines.

#include <cstdint>

namespace marovel::sim {

inline constexpr int kBatches = 128;
inline constexpr int kMaxPlotted = 100;

constexpr int segmentsPerMachine(int machines) {
    return machines >= kBatches ? 1 : (kBatches + machines - 1) / machines;
}

constexpr int batchCount(int machines) {
    return machines >= kBatches ? kBatches : machines * segmentsPerMachine(machines);
}

// The first batch of `machine`'s games.
constexpr int firstBatch(int machine, int machines) {
    if (machines < kBatches) return machine * segmentsPerMachine(machines);
    return static_cast<int>(static_cast<std::int64_t>(machine) * kBatches / machines);
}

} // namespace marovel::sim
