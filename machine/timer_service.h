#pragma once

#include "timers.h"

#include <array>
#include <cstdint>
#include <limits>
#include <random>

namespace marovel {

using Ms = std::int64_t;
inline constexpr Ms kNever = std::numeric_limits<Ms>::max();

// How timers that fall due at the same moment are ordered.
enum class TieOrder {
    ArmOrder, // the one whose countdown started first ticks first
    Random,   // shuffled, from a seed: the machine's course must not depend on it
};

// A deterministic discrete-event scheduler over the fixed table of 44 timers.
// Time is in milliseconds and only moves when the owner says so.
//
//  - an enabled timer ticks each time its countdown runs out; the countdown starts when the
//    timer is enabled and again after each tick;
//  - disabling cancels the countdown, also of a tick that is already due;
//  - setting Interval on an enabled timer restarts its countdown with the new value;
//  - enabling a timer that is already enabled leaves its countdown alone;
//  - a timer found late ticks once and keeps its cadence (no catch-up burst).
class TimerService {
  public:
    TimerService();

    bool enabled(TimerId id) const { return due_[index(id)] != kNever; }
    std::int32_t interval(TimerId id) const { return interval_[index(id)]; }
    Ms dueAt(TimerId id) const { return due_[index(id)]; }

    void enable(TimerId id);
    void disable(TimerId id);
    void setEnabled(TimerId id, bool on) { on ? enable(id) : disable(id); }
    void setInterval(TimerId id, std::int32_t ms);

    Ms now() const { return now_; }
    // The earliest due time of any enabled timer, or kNever.
    Ms nextDue() const;
    // The same, leaving one timer out.
    Ms nextDueExcept(TimerId id) const;
    // Moves the next tick of an enabled timer to `at`, as if its countdown had started now:
    // among the timers due at `at` it comes after those armed before.
    void postpone(TimerId id, Ms at) { arm(index(id), at); }

    void setTieOrder(TieOrder order, std::uint64_t seed = 0);

    // One pass at time t (t >= now()): every timer due at or before t ticks once, earliest
    // first. Ticks armed during the pass (always due after t) wait for a later pass.
    // Returns the number of ticks run.
    template <class Tick> int runDue(Ms t, Tick&& tick);

    // Virtual time: runs every tick due up to and including t, each at its own due time,
    // then leaves the clock at t. `keepGoing()` is asked before each batch of ticks that fall
    // due together; returning false stops early, with the clock at the last batch.
    template <class Tick, class KeepGoing> void advanceTo(Ms t, Tick&& tick, KeepGoing&& keepGoing);
    template <class Tick> void advanceTo(Ms t, Tick&& tick) {
        advanceTo(t, tick, [] { return true; });
    }

  private:
    void arm(std::size_t i, Ms at) { due_[i] = at, key_[i] = ++armed_, enabled_ |= bit(i); }
    static constexpr std::uint64_t bit(std::size_t i) { return std::uint64_t{1} << i; }
    int collectDue(Ms t, std::array<std::uint8_t, kTimerCount>& out) const;

    std::array<Ms, kTimerCount> due_{};
    std::uint64_t enabled_ = 0; // bit i: timer i is enabled, so scans visit only those
    std::array<std::int32_t, kTimerCount> interval_{};
    std::array<std::uint64_t, kTimerCount> key_{};
    std::uint64_t armed_ = 0;
    Ms now_ = 0;
    TieOrder tieOrder_ = TieOrder::ArmOrder;
    mutable std::mt19937_64 tieRng_; // draws for TieOrder::Random
};

template <class Tick> int TimerService::runDue(Ms t, Tick&& tick) {
    if (t > now_) now_ = t;
    std::array<std::uint8_t, kTimerCount> batch;
    const int n = collectDue(t, batch);
    for (int k = 0; k < n; ++k) {
        const std::size_t i = batch[static_cast<std::size_t>(k)];
        const Ms due = due_[i];
        if (due > t) continue; // disabled or re-armed by a handler earlier in this pass
        const Ms step = interval_[i];
        Ms next = due + step;
        if (next <= t) next += ((t - next) / step + 1) * step;
        arm(i, next);
        tick(timerAt(i));
    }
    return n;
}

template <class Tick, class KeepGoing>
void TimerService::advanceTo(Ms t, Tick&& tick, KeepGoing&& keepGoing) {
    for (Ms next = nextDue(); next <= t; next = nextDue()) {
        if (!keepGoing()) return;
        runDue(next, tick);
    }
    if (t > now_) now_ = t;
}

} // namespace marovel
