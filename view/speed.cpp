// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "speed.h"

#include <QCoreApplication>
#include <algorithm>

namespace marovel::view {
namespace {

// Finds a speed's position in kSpeeds, on which the rest is built: factorOf reads a parallel table
// at it, faster and slower step from it and stop at the ends, and names and labels print the
// factor.
std::size_t indexOf(Speed speed) {
    return static_cast<std::size_t>(std::find(kSpeeds.begin(), kSpeeds.end(), speed) -
                                    kSpeeds.begin());
}

} // namespace

// The factors stand in the order of kSpeeds, so the two lists must change together: X10 is at
// index 3 and gives 10.
int factorOf(Speed speed) {
    static constexpr std::array<int, 6> factors{1, 2, 5, 10, 50, 0};
    return factors[indexOf(speed)];
}

Speed faster(Speed speed) {
    return kSpeeds[std::min(indexOf(speed) + 1, kSpeeds.size() - 1)];
}

Speed slower(Speed speed) {
    const std::size_t i = indexOf(speed);
    return kSpeeds[i == 0 ? 0 : i - 1];
}

std::optional<Speed> parseSpeed(QStringView text) {
    for (Speed s : kSpeeds)
        if (text == speedName(s)) return s;
    return std::nullopt;
}

QString speedName(Speed speed) {
    return speed == Speed::Max ? QStringLiteral("max") : QString::number(factorOf(speed));
}

QString speedLabel(Speed speed) {
    if (speed == Speed::Max) return QCoreApplication::translate("Speed", "Max");
    return QCoreApplication::translate("Speed", "×%1").arg(factorOf(speed));
}

} // namespace marovel::view
