// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "random_source.h"

#include "splitmix64.h"

#include <cmath>

namespace marovel {

std::int16_t drawFromBits(std::int16_t n, std::uint64_t bits) {
    const float r = static_cast<float>(bits >> 40) * 0x1.0p-24f; // 24 bits: exact, below 1
    return static_cast<std::int16_t>(std::floor(static_cast<double>(n) * static_cast<double>(r)));
}

ClockSeededSource::ClockSeededSource(Clock clock) : clock_(std::move(clock)), state_(clock_()) {}

std::int16_t ClockSeededSource::draw(std::int16_t n) {
    // Re-seed from the clock on top of the running state, then draw.
    state_ ^= clock_() * 0xD1B54A32D192ED03ull;
    return drawFromBits(n, splitmix64(state_));
}

std::int16_t SeededSource::draw(std::int16_t n) {
    return drawFromBits(n, splitmix64(state_));
}

} // namespace marovel
