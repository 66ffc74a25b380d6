// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How fast the window plays the machine. At 1 the machine runs on the real clock by the
// real-time rules; at every other speed it runs in machine time, every tick at its own due time,
// as the simulator runs it, with machine time moving that many times faster than the clock
// (`Max`: as fast as the CPU allows).

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace marovel::view {

enum class Speed { X1, X2, X5, X10, X50, Max };

inline constexpr std::array<Speed, 6> kSpeeds{Speed::X1,  Speed::X2,  Speed::X5,
                                              Speed::X10, Speed::X50, Speed::Max};

// Machine milliseconds per real millisecond; 0 for Max.
int factorOf(Speed speed);
// Faster than a player follows the reels: above 10 (a skip plays at Max). The games played so
// are kept as not watched.
constexpr bool tooFastToWatch(Speed speed) {
    return speed == Speed::X50 || speed == Speed::Max;
}
// The next speed up or down, staying at the ends.
Speed faster(Speed speed);
Speed slower(Speed speed);
// "1", "2", "5", "10", "50" or "max", as given on the command line.
std::optional<Speed> parseSpeed(QStringView text);
QString speedName(Speed speed);
// What the overlay says: "×10", or "Max".
QString speedLabel(Speed speed);

} // namespace marovel::view
