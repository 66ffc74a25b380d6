// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The timer table: every timer once, with its own name, its Interval as the window opens and
// its tick handler. A timer out of its place breaks the build.
#include "machine.h"

namespace marovel {

using T = TimerId;
using M = Machine;

constexpr std::array<Machine::TimerDeclaration, kTimerCount> Machine::kTimers{{
    {T::Timer8, "Timer8", 1500, &M::Timer8},
    {T::Timer1, "Timer1", 30, &M::Timer1},
    {T::Timer2, "Timer2", 30, &M::Timer2},
    {T::Timer3, "Timer3", 30, &M::Timer3},
    {T::Timer4, "Timer4", 2000, &M::Timer4},
    {T::Timer5, "Timer5", 1000, &M::Timer5},
    {T::Timer6, "Timer6", 1000, &M::Timer6},
    {T::Timer22, "Timer22", 40, &M::Timer22},
    {T::Timer7, "Timer7", 1, &M::Timer7},
    {T::Hit, "Hit", 1, &M::Hit},
    {T::Out, "Out", 1, &M::Out},
    {T::Hit1, "Hit1", 2000, &M::Hit1},
    {T::Hit11, "Hit11", 3000, &M::Hit11},
    {T::Hit12, "Hit12", 1, &M::Hit12},
    {T::Hit2, "Hit2", 2000, &M::Hit2},
    {T::Hit20, "Hit20", 3000, &M::Hit20},
    {T::Hit21, "Hit21", 1, &M::Hit21},
    {T::Hit22, "Hit22", 1000, &M::Hit22},
    {T::Hit23, "Hit23", 1000, &M::Hit23},
    {T::Hit3, "Hit3", 2000, &M::Hit3},
    {T::Hit32, "Hit32", 3000, &M::Hit32},
    {T::Hit33, "Hit33", 1, &M::Hit33},
    {T::Hit4, "Hit4", 2000, &M::Hit4},
    {T::Hit42, "Hit42", 3000, &M::Hit42},
    {T::Hit43, "Hit43", 1, &M::Hit43},
    {T::Hit44, "Hit44", 1000, &M::Hit44},
    {T::Hit45, "Hit45", 1000, &M::Hit45},
    {T::Out1, "Out1", 2000, &M::Out1},
    {T::Out11, "Out11", 3000, &M::Out11},
    {T::Out12, "Out12", 1, &M::Out12},
    {T::Out2, "Out2", 2000, &M::Out2},
    {T::Out22, "Out22", 3000, &M::Out22},
    {T::Out23, "Out23", 1, &M::Out23},
    {T::Tkaku2, "Tkaku2", 3000, &M::Tkaku2},
    {T::Tkaku, "Tkaku", 1000, &M::Tkaku},
    {T::Resel1, "Resel1", 1500, &M::Resel1},
    {T::Resel2, "Resel2", 1500, &M::Resel2},
    {T::Hitiv1, "Hitiv1", 1500, &M::Hitiv1},
    {T::Hitiv3, "Hitiv3", 5600, &M::Hitiv3},
    {T::Hitiv2, "Hitiv2", 700, &M::Hitiv2},
    {T::Sp, "Sp", 70, &M::Sp},
    {T::Ttai, "Ttai", 700, &M::Ttai},
    {T::Ttai2, "Ttai2", 100, &M::Ttai2},
    {T::Gungo, "Gungo", 10, &M::Gungo},
}};

namespace {

// Each timer at its own place, each name once, every interval at least 1 ms and every poll
// at 1 ms. An entry left out shows as a default one: timer 0 at a later place.
consteval bool wellFormed(const std::array<Machine::TimerDeclaration, kTimerCount>& table) {
    for (std::size_t i = 0; i < kTimerCount; ++i) {
        const auto& e = table[i];
        if (e.id != timerAt(i) || e.name.empty() || e.startInterval < 1) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (table[j].name == e.name) return false;
    }
    for (TimerId poll : kPollingStages)
        if (table[index(poll)].startInterval != 1) return false;
    return true;
}

} // namespace

// Dispatch through the table; the check sits where the private table is in reach.
void Machine::tick(TimerId id) {
    static_assert(wellFormed(kTimers), "the timer table is out of the order of TimerId");
    if (closed_) return;
    (this->*kTimers[index(id)].tick)();
    if (observer_) observer_->afterTick(id, *this);
}

std::string_view name(TimerId id) {
    return Machine::kTimers[index(id)].name;
}

std::int32_t startInterval(TimerId id) {
    return Machine::kTimers[index(id)].startInterval;
}

} // namespace marovel
