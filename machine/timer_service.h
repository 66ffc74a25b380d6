// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>

namespace marovel {

namespace detail {
// A handful of timers at most, each key once: insertion sort, cheaper than std::sort here.
template <class T, class Less> void sortFew(T* first, int n, Less less) {
    for (int k = 1; k < n; ++k) {
        const T item = first[k];
        int j = k;
        for (; j > 0 && less(item, first[j - 1]); --j)
            first[j] = first[j - 1];
        first[j] = item;
    }
}
} // namespace detail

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

    // Inline: the handlers switch timers a dozen times a game.
    void enable(TimerId id) {
        const std::size_t i = index(id);
        if (due_[i] == kNever) arm(i, now_ + interval_[i]);
    }
    void disable(TimerId id) {
        due_[index(id)] = kNever;
        enabled_ &= ~bit(index(id));
    }
    void setInterval(TimerId id, std::int32_t ms) {
        const std::size_t i = index(id);
        interval_[i] = std::max<std::int32_t>(ms, 1);
        if (due_[i] != kNever) arm(i, now_ + interval_[i]);
    }

    Ms now() const { return now_; }
    // The enabled timers, bit i for timer i.
    std::uint64_t enabledSet() const { return enabled_; }
    // The same timers, clock and tie order (the reciprocals kept for runs are no state).
    bool operator==(const TimerService& o) const {
        return due_ == o.due_ && enabled_ == o.enabled_ && interval_ == o.interval_ &&
               key_ == o.key_ && armed_ == o.armed_ && now_ == o.now_ && tieOrder_ == o.tieOrder_ &&
               tieRng_ == o.tieRng_;
    }
    // The earliest due time of any enabled timer, or kNever.
    Ms nextDue() const;
    // Moves the next tick of an enabled timer to `at`, as if its countdown had started now:
    // among the timers due at `at` it comes after those armed before.
    void postpone(TimerId id, Ms at) { arm(index(id), at); }

    void setTieOrder(TieOrder order, std::uint64_t seed = 0);
    TieOrder tieOrder() const { return tieOrder_; }

    // For a run of ticks that its owner makes at once: the timer's next tick at `at`, armed now
    // (after every timer armed before), and the clock moved on to `t` (never back).
    void armAt(TimerId id, Ms at) { arm(index(id), at); }
    void moveClockTo(Ms t) { now_ = std::max(now_, t); }

    // The timers that fall due together next.
    struct Batch {
        Ms due = kNever;
        int size = 0;
        std::array<std::uint8_t, kTimerCount> timers; // in index order until runBatch orders them
    };
    // Finds the earliest due time and the timers due then, in one pass over the enabled timers
    // (among `timers` only, if given).
    void nextBatch(Batch& batch, std::uint64_t timers = ~std::uint64_t{0}) const;
    // Runs a batch found by nextBatch at its due time, ties in tie order, as runDue would.
    template <class Tick> void runBatch(Batch& batch, Tick&& tick);

    // Bit i stands for timer i.
    static constexpr std::uint64_t bit(TimerId id) { return bit(index(id)); }
    // The earliest due time of the enabled timers among `timers`, or kNever.
    Ms nextDueAmong(std::uint64_t timers) const;
    // Runs at once every tick of the enabled timers among `timers` that falls due before any
    // other enabled timer's next tick and by `until`, provided that they make more than one
    // batch; returns false, having run nothing, otherwise. The caller promises that these
    // ticks touch neither each other's state nor the timers. step(id, ticks) makes the ticks
    // of one timer, in the order of their last ticks; the timers, the clock and the tie
    // order's draws are left as the ticks one by one would leave them.
    template <class Steps> bool runTicksAtOnce(std::uint64_t timers, Ms until, Steps&& step);
    // Runs at once every tick of the enabled timers among `timers` due by `last`, even if they
    // make only one batch, as runTicksAtOnce does; the caller promises besides that no other
    // timer falls due by `last`.
    template <class Steps> void runAtOnce(std::uint64_t timers, Ms last, Steps&& step);
    // The same for timers that keep in step: when the enabled timers among `timers` all fall
    // due together at one interval, and by `last`, their ticks are counted once and they are
    // re-armed in the order they stood, as their ticks one by one re-arm them; step(id, ticks)
    // in that order. Otherwise, and with shuffled ties (each batch draws its order), it returns
    // false, having run nothing.
    template <class Steps> bool runInStep(std::uint64_t timers, Ms last, Steps&& step);

    // One pass at time t (t >= now()): every timer due at or before t ticks once, earliest
    // first. Ticks armed during the pass (always due after t) wait for a later pass.
    // Returns the number of ticks run.
    template <class Tick> int runDue(Ms t, Tick&& tick);

    // Virtual time, the one run loop: runs every tick due up to and including t, each at its
    // own due time, then leaves the clock at t. Before each batch of ticks that fall due
    // together, `keepGoing()` is asked (false stops at once, the clock at the last batch run);
    // then `take(batch)` may run the batch in its own way and return true, or leave it, and
    // its ticks run one by one in tie order.
    template <class Tick, class KeepGoing, class Take>
    void advanceTo(Ms t, Tick&& tick, KeepGoing&& keepGoing, Take&& take);
    template <class Tick> void advanceTo(Ms t, Tick&& tick) {
        advanceTo(
            t, tick, [] { return true; }, [](const Batch&) { return false; });
    }

  private:
    void arm(std::size_t i, Ms at) { due_[i] = at, key_[i] = ++armed_, enabled_ |= bit(i); }
    static constexpr std::uint64_t bit(std::size_t i) { return std::uint64_t{1} << i; }
    int collectDue(Ms t, std::array<std::uint8_t, kTimerCount>& out) const;
    // Orders timers due at the same time by arm order, or shuffles them.
    void orderTies(std::uint8_t* first, int n) const;
    // The ticks of one timer made at once (see runTicksAtOnce).
    struct Run {
        Ms lastTick; // the last of them
        Ms before;   // the tick before it, or the least Ms if the run is one tick
        Ms ticks;    // how many
        std::uint8_t timer;
    };
    // Counts the ticks of each run up to `last` and re-arms the timers as their ticks one by one
    // would; leaves the runs in the order of their re-arming, which is that of their last ticks.
    // (Inline in arm order, made several times a game; shuffled, in its own function.)
    void armAfterTicks(Run* runs, int n, Ms last);
    void armAfterShuffledTicks(Run* runs, int n, Ms last);
    // Whole intervals of timer i within `span` ms (span at least 0). Runs are short and made
    // several times a game: a span under 2^32 ms is divided by a multiplication with the
    // interval's reciprocal, worked out once for each interval a timer runs at. With
    // r = floor(2^32 / step), span * r / 2^32 falls short of span / step by less than one, so
    // the estimate is the quotient or one below it, and one comparison tells which.
    Ms stepsWithin(Ms span, std::size_t i) {
        const auto step = static_cast<std::uint64_t>(interval_[i]);
        if (span > std::numeric_limits<std::uint32_t>::max()) return span / interval_[i];
        if (reciprocalOf_[i] != interval_[i]) {
            reciprocal_[i] = (std::uint64_t{1} << 32) / step;
            reciprocalOf_[i] = interval_[i];
        }
        const auto n = static_cast<std::uint64_t>(span);
        std::uint64_t q = (n * reciprocal_[i]) >> 32;
        if (n - q * step >= step) ++q;
        return static_cast<Ms>(q);
    }
    void tickAt(std::size_t i, Ms t) {
        const Ms step = interval_[i];
        Ms next = due_[i] + step;
        if (next <= t) next += ((t - next) / step + 1) * step;
        arm(i, next);
    }

    std::array<Ms, kTimerCount> due_{};
    std::uint64_t enabled_ = 0; // bit i: timer i is enabled, so scans visit only those
    std::array<std::int32_t, kTimerCount> interval_{};
    std::array<std::uint64_t, kTimerCount> key_{};
    std::uint64_t armed_ = 0;
    Ms now_ = 0;
    TieOrder tieOrder_ = TieOrder::ArmOrder;
    mutable std::mt19937_64 tieRng_; // draws for TieOrder::Random
    // floor(2^32 / interval) of each timer, for the interval it was worked out for (0: none).
    std::array<std::uint64_t, kTimerCount> reciprocal_{};
    std::array<std::int32_t, kTimerCount> reciprocalOf_{};
};

inline void TimerService::nextBatch(Batch& batch, std::uint64_t timers) const {
    Ms due = kNever;
    int n = 0;
    for (std::uint64_t m = enabled_ & timers; m != 0; m &= m - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(m));
        if (due_[i] > due) continue;
        if (due_[i] < due) due = due_[i], n = 0;
        batch.timers[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(i);
    }
    batch.due = due;
    batch.size = n;
}

inline Ms TimerService::nextDueAmong(std::uint64_t timers) const {
    Ms next = kNever;
    for (std::uint64_t m = enabled_ & timers; m != 0; m &= m - 1)
        next = std::min(next, due_[static_cast<std::size_t>(std::countr_zero(m))]);
    return next;
}

template <class Tick> int TimerService::runDue(Ms t, Tick&& tick) {
    if (t > now_) now_ = t;
    std::array<std::uint8_t, kTimerCount> batch;
    const int n = collectDue(t, batch);
    for (int k = 0; k < n; ++k) {
        const std::size_t i = batch[static_cast<std::size_t>(k)];
        if (due_[i] > t) continue; // disabled or re-armed by a handler earlier in this pass
        tickAt(i, t);
        tick(timerAt(i));
    }
    return n;
}

template <class Tick> void TimerService::runBatch(Batch& batch, Tick&& tick) {
    const Ms t = batch.due;
    if (t > now_) now_ = t;
    if (batch.size == 2 && tieOrder_ == TieOrder::ArmOrder) {
        // Two in arm order, the tie most often found: one comparison.
        std::uint8_t &a = batch.timers[0], &b = batch.timers[1];
        if (key_[b] < key_[a]) std::swap(a, b);
    } else if (batch.size > 1) {
        orderTies(batch.timers.data(), batch.size);
    }
    for (int k = 0; k < batch.size; ++k) {
        const std::size_t i = batch.timers[static_cast<std::size_t>(k)];
        if (due_[i] != t) continue; // disabled or re-armed by a handler earlier in this batch
        arm(i, t + interval_[i]);
        tick(timerAt(i));
    }
}

template <class Tick, class KeepGoing, class Take>
void TimerService::advanceTo(Ms t, Tick&& tick, KeepGoing&& keepGoing, Take&& take) {
    Batch batch;
    while (keepGoing()) {
        nextBatch(batch);
        if (batch.due > t) {
            if (t > now_) now_ = t;
            return;
        }
        if (!take(batch)) runBatch(batch, tick);
    }
}

inline void TimerService::armAfterTicks(Run* runs, int n, Ms last) {
    if (tieOrder_ != TieOrder::ArmOrder) {
        armAfterShuffledTicks(runs, n, last);
        return;
    }
    // How many ticks a run makes by `last`, and its last.
    const auto count = [&](Run& run) {
        const Ms step = interval_[run.timer];
        run.ticks = stepsWithin(last - due_[run.timer], run.timer) + 1;
        run.lastTick = due_[run.timer] + (run.ticks - 1) * step;
    };
    if (n == 1) { // a timer alone: no order to find
        count(runs[0]);
        arm(runs[0].timer, runs[0].lastTick + interval_[runs[0].timer]);
        return;
    }
    // Timers whose last ticks fall together tick in the order of their arming: by the tick
    // before (one with none in the run was armed before the run), then as they stood.
    for (int k = 0; k < n; ++k) {
        Run& run = runs[k];
        count(run);
        run.before =
            run.ticks > 1 ? run.lastTick - interval_[run.timer] : std::numeric_limits<Ms>::min();
    }
    detail::sortFew(runs, n, [&](const Run& a, const Run& b) {
        if (a.lastTick != b.lastTick) return a.lastTick < b.lastTick;
        if (a.before != b.before) return a.before < b.before;
        return key_[a.timer] < key_[b.timer];
    });
    for (int k = 0; k < n; ++k)
        arm(runs[k].timer, runs[k].lastTick + interval_[runs[k].timer]);
}

template <class Steps>
bool TimerService::runTicksAtOnce(std::uint64_t timers, Ms until, Steps&& step) {
    std::array<Run, kTimerCount> runs;
    int n = 0;
    Ms others = kNever; // the next tick of any other timer
    for (std::uint64_t m = enabled_; m != 0; m &= m - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(m));
        if ((timers & bit(i)) == 0)
            others = std::min(others, due_[i]);
        else if (due_[i] <= until)
            runs[static_cast<std::size_t>(n++)].timer = static_cast<std::uint8_t>(i);
    }
    const Ms last = std::min(others - 1, until);
    bool batches = false; // more than one
    int kept = 0;
    for (int k = 0; k < n; ++k) {
        const std::size_t i = runs[static_cast<std::size_t>(k)].timer;
        if (due_[i] > last) continue;
        batches = batches || last - due_[i] >= interval_[i] ||
                  (kept > 0 && due_[i] != due_[runs[0].timer]);
        runs[static_cast<std::size_t>(kept++)].timer = static_cast<std::uint8_t>(i);
    }
    if (!batches) return false;
    runAtOnce(timers, last, step);
    return true;
}

template <class Steps> void TimerService::runAtOnce(std::uint64_t timers, Ms last, Steps&& step) {
    std::array<Run, kTimerCount> runs;
    int n = 0;
    for (std::uint64_t m = enabled_ & timers; m != 0; m &= m - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(m));
        if (due_[i] <= last)
            runs[static_cast<std::size_t>(n++)].timer = static_cast<std::uint8_t>(i);
    }
    armAfterTicks(runs.data(), n, last);
    for (int k = 0; k < n; ++k) {
        const Run& run = runs[static_cast<std::size_t>(k)];
        now_ = std::max(now_, run.lastTick);
        step(timerAt(run.timer), run.ticks);
    }
}

template <class Steps> bool TimerService::runInStep(std::uint64_t timers, Ms last, Steps&& step) {
    std::uint64_t m = enabled_ & timers;
    if (m == 0 || tieOrder_ != TieOrder::ArmOrder) return false;
    const auto first = static_cast<std::size_t>(std::countr_zero(m));
    const Ms due = due_[first];
    const std::int32_t every = interval_[first];
    if (due > last) return false;
    std::array<std::uint8_t, kTimerCount> order;
    int n = 0;
    for (; m != 0; m &= m - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(m));
        if (due_[i] != due || interval_[i] != every) return false;
        order[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(i);
    }
    detail::sortFew(order.data(), n,
                    [&](std::uint8_t a, std::uint8_t b) { return key_[a] < key_[b]; });
    const Ms ticks = stepsWithin(last - due, first) + 1;
    const Ms lastTick = due + (ticks - 1) * every;
    for (int k = 0; k < n; ++k)
        arm(order[static_cast<std::size_t>(k)], lastTick + every);
    now_ = std::max(now_, lastTick);
    for (int k = 0; k < n; ++k)
        step(timerAt(order[static_cast<std::size_t>(k)]), ticks);
    return true;
}

} // namespace marovel
