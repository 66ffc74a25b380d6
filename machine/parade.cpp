// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The group-notice parade: six pictures and their names cross the window, 130 twips a tick,
// until Gun(4), the last to leave, has passed the left edge; then all twelve go home.
#include "machine.h"

namespace marovel {

void Machine::Gungo() {
    for (std::size_t i = 0; i < 6; ++i) {
        // Tested anew for each element: Gun(4) itself moves at i = 4.
        if (form_.gun[4].left > 0 - parade::GunWidth[4]) {
            form_.gun[i].visible = true;
            form_.gun[i].left -= parade::Step;
            form_.meiLeft[i] -= parade::Step;
        } else {
            for (std::size_t j = 0; j < 6; ++j)
                form_.gun[j].left = parade::GunParkedLeft[j];
            for (std::size_t j = 0; j < 6; ++j)
                form_.meiLeft[j] = parade::MeiParkedLeft[j];
            off(TimerId::Gungo);
        }
    }
}

// A run of ticks that only move the parade on (never its last tick, which puts it away).
void Machine::GungoRun(std::int64_t ticks) {
    const auto shift = static_cast<std::int32_t>(parade::Step * ticks);
    for (std::size_t i = 0; i < 6; ++i) {
        form_.gun[i].visible = true;
        form_.gun[i].left -= shift;
        form_.meiLeft[i] -= shift;
    }
}

} // namespace marovel
