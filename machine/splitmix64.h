// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace marovel {

// splitmix64: the output mix of one step.
constexpr std::uint64_t splitmix64Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

inline constexpr std::uint64_t kSplitmix64Gamma = 0x9E3779B97F4A7C15ull;

// One step: moves the state on and returns the next output.
constexpr std::uint64_t splitmix64(std::uint64_t& state) {
    return splitmix64Mix(state += kSplitmix64Gamma);
}

// The seed of machine i of a run: the (i + 1)-th output of splitmix64 started from the run's
// seed, so that machines draw independent streams and a machine's draws depend on the seed
// and i alone. The window seeded with S plays the course of machine 0 of a run seeded with S.
constexpr std::uint64_t machineSeed(std::uint64_t seed, std::uint64_t machine) {
    return splitmix64Mix(seed + (machine + 1) * kSplitmix64Gamma);
}

} // namespace marovel
