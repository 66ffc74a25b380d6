// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The timer table: every timer's handlers, from the list of timers (timers.h).
#include "machine.h"

namespace marovel {

constexpr std::array<Machine::Handlers, kTimerCount> Machine::kHandlers{{
#define MAROVEL_TIMER_HANDLERS(name, interval, kind)                                               \
    {&Machine::name, MAROVEL_AT_ONCE_##kind(&Machine::name##Run, nullptr)},
    MAROVEL_TIMERS(MAROVEL_TIMER_HANDLERS)
#undef MAROVEL_TIMER_HANDLERS
}};

namespace {

// Every interval at least 1 ms, every poll at 1 ms, and no more timers than a bit set holds.
consteval bool wellFormed() {
    for (std::size_t i = 0; i < kTimerCount; ++i) {
        const TimerId id = timerAt(i);
        if (startInterval(id) < 1) return false;
        if (kindOf(id) == TimerKind::Poll && startInterval(id) != 1) return false;
    }
    return kTimerCount <= 64;
}
static_assert(wellFormed(), "a timer of the list is ill-formed");

} // namespace
} // namespace marovel
