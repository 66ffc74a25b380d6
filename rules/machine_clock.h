// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's clock as the figures count it: milliseconds of machine time, hours of it, and
// the pause between one game's end and the next one's start.

#include "rules/rules.h"

#include <cmath>

namespace marovel {

inline constexpr Ms kMsPerMinute = 60'000;
inline constexpr Ms kMsPerHour = 60 * kMsPerMinute;

// The next game starts this long after a game ends.
inline constexpr Ms kNextGame = kMarovel.stages.nextGame;

constexpr double hoursOf(Ms ms) {
    return static_cast<double>(ms) / static_cast<double>(kMsPerHour);
}

// Hours of machine time to the nearest millisecond.
inline Ms msOfHours(double hours) {
    return static_cast<Ms>(std::llround(hours * static_cast<double>(kMsPerHour)));
}

} // namespace marovel
