// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace marovel {

// The 44 timers of the machine window, named as the timers themselves. Each is declared once
// more, with its name, start interval and handler, in the timer table (timer_table.cpp), which
// the build checks against this order.
enum class TimerId : std::uint8_t {
    Timer8,
    Timer1,
    Timer2,
    Timer3,
    Timer4,
    Timer5,
    Timer6,
    Timer22,
    Timer7,
    Hit,
    Out,
    Hit1,
    Hit11,
    Hit12,
    Hit2,
    Hit20,
    Hit21,
    Hit22,
    Hit23,
    Hit3,
    Hit32,
    Hit33,
    Hit4,
    Hit42,
    Hit43,
    Hit44,
    Hit45,
    Out1,
    Out11,
    Out12,
    Out2,
    Out22,
    Out23,
    Tkaku2,
    Tkaku,
    Resel1,
    Resel2,
    Hitiv1,
    Hitiv3,
    Hitiv2,
    Sp,
    Ttai,
    Ttai2,
    Gungo,
};

inline constexpr std::size_t kTimerCount = static_cast<std::size_t>(TimerId::Gungo) + 1;

constexpr std::size_t index(TimerId id) {
    return static_cast<std::size_t>(id);
}
constexpr TimerId timerAt(std::size_t i) {
    return static_cast<TimerId>(i);
}
// A timer's own name, and its Interval (ms) as the window opens; both from the timer table
// beside the handlers (timer_table.cpp).
std::string_view name(TimerId id);
std::int32_t startInterval(TimerId id);

// The lights and the parade: they touch neither the reels, the registers, the board nor any
// timer, so nothing else reads what they do.
inline constexpr std::uint64_t kLights = [] {
    std::uint64_t bits = 0;
    for (TimerId id : {TimerId::Ttai, TimerId::Ttai2, TimerId::Sp, TimerId::Hitiv2, TimerId::Tkaku,
                       TimerId::Gungo})
        bits |= std::uint64_t{1} << static_cast<unsigned>(id);
    return bits;
}();

// Timer2's Interval during the slow reach spin, whose steps pulse the centre reel.
inline constexpr std::int32_t kSlowSpinInterval = 500;

// The polling stages: Interval 1, and on a tick whose stop condition does not hold
// they change nothing.
inline constexpr std::array<TimerId, 6> kPollingStages{
    TimerId::Hit12, TimerId::Hit21, TimerId::Hit33, TimerId::Hit43, TimerId::Out12, TimerId::Out23};

} // namespace marovel
