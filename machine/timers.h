// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/rules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace marovel {

// The 44 timers of the machine window, each declared here once: its own name (which is also
// the name of its tick handler, Machine::Name), its Interval in ms as the window opens (for the
// stages and the spins, the one its table of rules r declares), and its kind. The enum, the
// timer table, the handler declarations and what fast-forward and the idle-poll skip know of
// each timer all follow from this list. Adding a timer means a line here and its handler.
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
    X(Timer8, r.stages.nextGame, Chain)                                                            \
    X(Timer1, r.stages.spinStep, Spin)                                                             \
    X(Timer2, r.stages.spinStep, Spin)                                                             \
    X(Timer3, r.stages.spinStep, Spin)                                                             \
    X(Timer4, r.mode[kOutside].stops[0], Chain)                                                    \
    X(Timer5, r.mode[kOutside].stops[1], Chain)                                                    \
    X(Timer6, r.mode[kOutside].stops[2], Chain)                                                    \
    X(Timer22, r.stages.pulse, Chain)                                                              \
    X(Timer7, r.stages.lotteryStep, Chain)                                                         \
    X(Hit, r.stages.lotteryStep, Chain)                                                            \
    X(Out, r.stages.lotteryStep, Chain)                                                            \
    X(Hit1, r.stages.opening, Chain)                                                               \
    X(Hit11, r.stages.wait, Chain)                                                                 \
    X(Hit12, r.stages.poll, Poll)                                                                  \
    X(Hit2, r.stages.opening, Chain)                                                               \
    X(Hit20, r.stages.wait, Chain)                                                                 \
    X(Hit21, r.stages.poll, Poll)                                                                  \
    X(Hit22, r.stages.restart, Chain)                                                              \
    X(Hit23, r.stages.landing, Chain)                                                              \
    X(Hit3, r.stages.opening, Chain)                                                               \
    X(Hit32, r.stages.wait, Chain)                                                                 \
    X(Hit33, r.stages.poll, Poll)                                                                  \
    X(Hit4, r.stages.opening, Chain)                                                               \
    X(Hit42, r.stages.wait, Chain)                                                                 \
    X(Hit43, r.stages.poll, Poll)                                                                  \
    X(Hit44, r.stages.restart, Chain)                                                              \
    X(Hit45, r.stages.landing, Chain)                                                              \
    X(Out1, r.stages.opening, Chain)                                                               \
    X(Out11, r.stages.wait, Chain)                                                                 \
    X(Out12, r.stages.poll, Poll)                                                                  \
    X(Out2, r.stages.opening, Chain)                                                               \
    X(Out22, r.stages.wait, Chain)                                                                 \
    X(Out23, r.stages.poll, Poll)                                                                  \
    X(Tkaku2, r.stages.kakuhenDelay, Chain)                                                        \
    X(Tkaku, 1000, Light)                                                                          \
    X(Resel1, r.stages.relotteryStart, Chain)                                                      \
    X(Resel2, r.stages.relotteryEnd, Chain)                                                        \
    X(Hitiv1, r.stages.displayStart, Chain)                                                        \
    X(Hitiv3, r.stages.display, Chain)                                                             \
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

// A timer's Interval as the window opens, in a machine of the rules r.
constexpr std::int32_t intervalIn(const Rules& r, TimerId id) {
    switch (id) {
#define MAROVEL_TIMER_INTERVAL(name, interval, kind)                                               \
    case TimerId::name: return interval;
        MAROVEL_TIMERS(MAROVEL_TIMER_INTERVAL)
#undef MAROVEL_TIMER_INTERVAL
    }
    return 1;
}

namespace detail {
struct TimerFacts {
    std::string_view name;
    std::int32_t startInterval; // ms
    TimerKind kind;
};
inline constexpr std::array<TimerFacts, kTimerCount> kTimerFacts{{
#define MAROVEL_TIMER_FACTS(name, interval, kind)                                                  \
    {#name, intervalIn(kMarovel, TimerId::name), TimerKind::kind},
    MAROVEL_TIMERS(MAROVEL_TIMER_FACTS)
#undef MAROVEL_TIMER_FACTS
}};
} // namespace detail

// A timer's own name, its Interval (ms) as the window opens in the built-in machine, and its
// kind.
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

// Timer2's Interval during the slow reach spin of the built-in machine, whose steps pulse the
// centre reel.
inline constexpr std::int32_t kSlowSpinInterval = kMarovel.stages.slowSpin;

} // namespace marovel
