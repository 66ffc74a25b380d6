// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fast-forward: between two moments that matter, the spin steps and the lights run at once.
#include "machine.h"

#include <algorithm>

namespace marovel {

// The timers that may run at once now: each touches only what is its own, and reads nothing
// another timer writes. The slow reach spin arms the pulse on each step, and two lights on the
// same lamps would meet, so those tick one by one.
std::uint64_t Machine::freeRunning() const {
    using T = TimerId;
    const auto bit = [](TimerId id) { return TimerService::bit(id); };
    std::uint64_t free = kRunAtOnce;
    if (timers_.interval(T::Timer2) == kSlowSpinInterval) free &= ~bit(T::Timer2);
    if (timers_.enabled(T::Ttai) && timers_.enabled(T::Ttai2))
        free &= ~(bit(T::Ttai) | bit(T::Ttai2));
    if (timers_.enabled(T::Sp) && timers_.enabled(T::Hitiv2))
        free &= ~(bit(T::Sp) | bit(T::Hitiv2));
    return free;
}

bool Machine::fastForward(const TimerService::Batch& batch, Ms t) {
    const std::uint64_t first = TimerService::bit(timerAt(batch.timers[0]));
    if ((first & kRunAtOnce) == 0) return false;
    const std::uint64_t free = freeRunning();
    if ((first & free) == 0) return false;
    const Ms others = timers_.nextDueAmong(~free);
    const Ms last = others == kNever ? t : std::min(others - 1, t);
    return timers_.runTicksAtOnce(free, last, [this](TimerId id, std::int64_t ticks) {
        if (closed_) return;
        (this->*kHandlers[index(id)].run)(ticks);
        if (observer_) observer_->afterTick(id, *this);
    });
}

} // namespace marovel
