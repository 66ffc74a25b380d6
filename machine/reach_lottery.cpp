// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reach lottery: hit or miss, then which reach action plays it out.
#include "machine.h"
#include "numbers.h"

namespace marovel {

void Machine::Timer7() {
    const std::int16_t n = kakuhen() ? 3 : 9;
    on(Draw(n) == 0 ? TimerId::Hit : TimerId::Out);
    off(TimerId::Timer7);
}

void Machine::Hit() {
    const std::int16_t v = Draw(20);
    if (v == 0) {
        on(TimerId::Hit1); // normal reach hit
    } else if (v == 1) {
        form_.ind[4] = symbolRegister(Draw(14)); // revival target, may be the left symbol itself
        on(TimerId::Hit2);
    } else if (v <= 5) {
        on(TimerId::Hit3);
        form_.hitSlot = board::SuperHits;
    } else if (v <= 7) {
        nearMissOffsetDraw();
        on(TimerId::Hit4);
        form_.hitSlot = board::SuperHits;
    } else if (v <= 15) {
        on(TimerId::Gungo);
        on(TimerId::Hit3);
        form_.hitSlot = board::NoticeHits;
    } else {
        on(TimerId::Gungo);
        nearMissOffsetDraw();
        on(TimerId::Hit4);
        form_.hitSlot = board::NoticeHits;
    }
    off(TimerId::Hit);
}

void Machine::Out() {
    const std::int16_t v = Draw(20);
    if (v <= 11) {
        missTargetDraw();
        on(TimerId::Out1);
    } else if (v <= 17) {
        nearMissOffsetDraw();
        form_.outSlot = board::SuperMisses;
        on(TimerId::Out2);
    } else {
        on(TimerId::Gungo);
        nearMissOffsetDraw();
        form_.outSlot = board::NoticeMisses;
        on(TimerId::Out2);
    }
    off(TimerId::Out);
}

void Machine::nearMissOffsetDraw() {
    form_.ind[4] = Draw(2) == 0 ? "-1" : "1";
}

// Never the left symbol: a draw of it becomes the symbol just below (1 below 0).
void Machine::missTargetDraw() {
    std::int64_t b = Draw(14);
    const std::int64_t left = numericValue(form_.ind[0]);
    if (b == left) b = left == 0 ? 1 : left - 1;
    form_.ind[4] = symbolRegister(static_cast<int>(b));
}

} // namespace marovel
