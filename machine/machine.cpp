// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine.h"

#include "numbers.h"

#include <cstdlib>

namespace marovel {

Machine::Machine(RandomSource& random, const Rules& rules) : random_(&random), rules_(&rules) {
    for (std::size_t i = 0; i < kTimerCount; ++i)
        timers_.setInterval(timerAt(i), intervalIn(rules, timerAt(i)));
}

// The delegated copy takes over state and wiring alike; the body then replaces the wiring, so play
// on the copy reaches neither the original's observer nor its close handler.
Machine::Machine(const Machine& original, RandomSource& random) : Machine(original) {
    random_ = &random;
    observer_ = nullptr;
    onClose_ = nullptr;
    holdAtGameEnds_ = false;
}

void Machine::clickStart() {
    if (closed_ || !form_.startEnabled) return;
    on(TimerId::Timer8);
    form_.startEnabled = false;
}

void Machine::clickEnd() {
    if (closed_) return;
    // Set before the handler is called, so a clickEnd from inside it returns at once.
    closed_ = true;
    if (onClose_) onClose_();
}

// --- helpers on the control model ---

void Machine::hideFrames() {
    for (Frame& f : form_.waku2)
        f.visible = false;
}

// c = |L + o| mod 14, from the left symbol L and the near-miss offset o in Ind(4).
int Machine::nearMissSymbol() const {
    // The absolute value keeps the index from going negative: L = 0 with o = -1 gives 1, not 13,
    // while L = 13 with o = 1 wraps to 0.
    const std::int64_t sum = numericValue(form_.ind[0]) + numericValue(form_.ind[4]);
    return static_cast<int>(std::llabs(sum) % kSymbolCount);
}

} // namespace marovel
