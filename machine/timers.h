// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace marovel {

// The 44 timers of the machine window, each declared here once: its own name (which is also
// the name of its tick handler, Machine::Name), its Interval in ms as the window opens, and
// its kind. The enum, the timer table, the handler declarations and what fast-forward and the
// idle-poll skip know of each timer all follow from this list. Adding a timer means a line
// here and its handler.
//
// Kinds:
//   Chain   moves the game on; ticks one by one.
//   Poll    a polling stage: Interval 1, and a tick whose stop condition does not hold
//           changes nothing, so it may wait for the next tick of a timer that moves the game.
//   Spin    a reel's spin step: a run of steps may be made at once (handler NameRun(ticks)).
//   Light   a light: touches neither the reels, the registers, the board nor any timer, so
//           nothing else reads what it does; a run of ticks may be made at once (NameRun).
//   Parade  the parade: touches nothing another timer reads either; a run of the ticks that
//           only move it on may be made at once (NameRun), but the tick that puts it away,
//           which switches its own timer off, comes one by one.
#define MAROVEL_TIMERS(X)                                                                          \
    X(Timer8, 1500, Chain)                                                                         \
    X(Timer1, 30, Spin)                                                                            \
    X(Timer2, 30, Spin)                                                                            \
    X(Timer3, 30, Spin)                                                                            \
    X(Timer4, 2000, Chain)                                                                         \
    X(Timer5, 1000, Chain)                                                                         \
    X(Timer6, 1000, Chain)                                                                         \
    X(Timer22, 40, Chain)                                                                          \
    X(Timer7, 1, Chain)                                                                            \
    X(Hit, 1, Chain)                                                                               \
    X(Out, 1, Chain)                                                                               \
    X(Hit1, 2000, Chain)                                                                           \
    X(Hit11, 3000, Chain)                                                                          \
    X(Hit12, 1, Poll)                                                                              \
    X(Hit2, 2000, Chain)                                                                           \
    X(Hit20, 3000, Chain)                                                                          \
    X(Hit21, 1, Poll)                                                                              \
    X(Hit22, 1000, Chain)                                                                          \
    X(Hit23, 1000, Chain)                                                                          \
    X(Hit3, 2000, Chain)                                                                           \
    X(Hit32, 3000, Chain)                                                                          \
    X(Hit33, 1, Poll)                                                                              \
    X(Hit4, 2000, Chain)                                                                           \
    X(Hit42, 3000, Chain)                                                                          \
    X(Hit43, 1, Poll)                                                                              \
    X(Hit44, 1000, Chain)                                                                          \
    X(Hit45, 1000, Chain)                                                                          \
    X(Out1, 2000, Chain)                                                                           \
    X(Out11, 3000, Chain)                                                                          \
    X(Out12, 1, Poll)                                                                              \
    X(Out2, 2000, Chain)                                                                           \
    X(Out22, 3000, Chain)                                                                          \
    X(Out23, 1, Poll)                                                                              \
    X(Tkaku2, 3000, Chain)                                                                         \
    X(Tkaku, 1000, Light)                                                                          \
    X(Resel1, 1500, Chain)                                                                         \
    X(Resel2, 1500, Chain)                                                                         \
    X(Hitiv1, 1500, Chain)                                                                         \
    X(Hitiv3, 5600, Chain)                                                                         \
    X(Hitiv2, 700, Light)                                                                          \
    X(Sp, 70, Light)                                                                               \
    X(Ttai, 700, Light)                                                                            \
    X(Ttai2, 100, Light)                                                                           \
    X(Gungo, 10, Parade)

enum class TimerKind : std::uint8_t { Chain, Poll, Spin, Light, Parade };

// Whether the runs of ticks of a kind may be made at once: MAROVEL_AT_ONCE_<kind>(yes, no).
#define MAROVEL_AT_ONCE_Chain(yes, no) no
#define MAROVEL_AT_ONCE_Poll(yes, no) no
#define MAROVEL_AT_ONCE_Spin(yes, no) yes
#define MAROVEL_AT_ONCE_Light(yes, no) yes
#define MAROVEL_AT_ONCE_Parade(yes, no) yes

enum class TimerId : std::uint8_t {
#define MAROVEL_TIMER_ID(name, interval, kind) name,
    MAROVEL_TIMERS(MAROVEL_TIMER_ID)
#undef MAROVEL_TIMER_ID
};

inline constexpr std::size_t kTimerCount = [] {
    std::size_t n = 0;
#define MAROVEL_TIMER_COUNT(name, interval, kind) ++n;
    MAROVEL_TIMERS(MAROVEL_TIMER_COUNT)
#undef MAROVEL_TIMER_COUNT
    return n;
}();

constexpr std::size_t index(TimerId id) {
    return static_cast<std::size_t>(id);
}
constexpr TimerId timerAt(std::size_t i) {
    return static_cast<TimerId>(i);
}

namespace detail {
struct TimerFacts {
    std::string_view name;
    std::int32_t startInterval; // ms
    TimerKind kind;
};
inline constexpr std::array<TimerFacts, kTimerCount> kTimerFacts{{
#define MAROVEL_TIMER_FACTS(name, interval, kind) {#name, interval, TimerKind::kind},
    MAROVEL_TIMERS(MAROVEL_TIMER_FACTS)
#undef MAROVEL_TIMER_FACTS
}};
} // namespace detail

// A timer's own name, its Interval (ms) as the window opens, and its kind.
constexpr std::string_view name(TimerId id) {
    return detail::kTimerFacts[index(id)].name;
}
constexpr std::int32_t startInterval(TimerId id) {
    return detail::kTimerFacts[index(id)].startInterval;
}
constexpr TimerKind kindOf(TimerId id) {
    return detail::kTimerFacts[index(id)].kind;
}

// Bit i stands for timer i: the timers of the given kinds.
constexpr std::uint64_t timersOfKind(std::initializer_list<TimerKind> kinds) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < kTimerCount; ++i)
        for (TimerKind k : kinds)
            if (kindOf(timerAt(i)) == k) bits |= std::uint64_t{1} << i;
    return bits;
}

// The lights and the parade: nothing else reads what they do.
inline constexpr std::uint64_t kLights = timersOfKind({TimerKind::Light, TimerKind::Parade});
// The polling stages.
inline constexpr std::uint64_t kPolls = timersOfKind({TimerKind::Poll});
// The timers whose runs of ticks may be made at once.
inline constexpr std::uint64_t kRunAtOnce = [] {
    std::uint64_t bits = 0;
    unsigned i = 0;
#define MAROVEL_TIMER_AT_ONCE(name, interval, kind)                                                \
    bits |= std::uint64_t{MAROVEL_AT_ONCE_##kind(1u, 0u)} << i++;
    MAROVEL_TIMERS(MAROVEL_TIMER_AT_ONCE)
#undef MAROVEL_TIMER_AT_ONCE
    return bits;
}();

// Timer2's Interval during the slow reach spin, whose steps pulse the centre reel.
inline constexpr std::int32_t kSlowSpinInterval = 500;

} // namespace marovel
