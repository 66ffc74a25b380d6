// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The run loop on the virtual clock, with its two short cuts: the idle-poll skip, and
// fast-forward (between two moments that matter, the spin steps and the lights run at once).
#include "machine.h"

#include <algorithm>

namespace marovel {

void Machine::advanceTo(Ms t) {
    held_ = false;
    timers_.advanceTo(
        t, Dispatch{this}, [this] { return !closed_ && !held_; },
        [this, t](const TimerService::Batch& batch) { return takeBatch(batch, t); });
}

// A batch that the idle-poll skip or fast-forward runs in its own way.
bool Machine::takeBatch(const TimerService::Batch& batch, Ms t) {
    placePostponedPoll(batch.due);
    // Most batches are for neither: they are told so here, without a call.
    const std::uint64_t first = TimerService::bit(timerAt(batch.timers[0]));
    if ((first & kPolls) != 0) return skipIdlePolls_ && skipIdlePoll(batch);
    return (first & kRunAtOnce) != 0 && fastForward_ && fastForward(batch, t);
}

void Machine::placePostponedPoll(Ms t) {
    if (postponedPoll_ == TimerId::Timer8) return;
    const Ms due = timers_.dueAt(postponedPoll_);
    if (due > t) return;
    // Its tick of the millisecond before would have armed it after every timer due then.
    timers_.postpone(postponedPoll_, due);
    postponedPoll_ = TimerId::Timer8;
}

// The real-time pass: the same skip, looked at once the pass is done, for the batch due next.
int Machine::pump(Ms t) {
    if (closed_) return 0;
    placePostponedPoll(t);
    const int ticks = timers_.runDue(t, Dispatch{this});
    if (skipIdlePolls_ && !closed_) {
        TimerService::Batch next;
        timers_.nextBatch(next);
        skipIdlePoll(next);
    }
    return ticks;
}

// A polling stage due alone whose stop condition does not hold would tick every millisecond
// and change nothing until a timer that moves the reels or the chain ticks (the lights and the
// parade never touch what it looks at): it waits for that tick instead, and then ticks after
// the timers due then, just as its tick of the millisecond before would have put it.
bool Machine::skipIdlePoll(const TimerService::Batch& batch) {
    // Only a poll due alone: with another timer due too, it ticks.
    if (batch.size != 1) return false;
    const TimerId poll = timerAt(batch.timers[0]);
    if ((TimerService::bit(poll) & kPolls) == 0) return false;
    const Ms wake = timers_.nextDueAmong(~(TimerService::bit(poll) | kLights));
    if (wake <= batch.due + 1 || wake == kNever || stopConditionHolds(poll)) return false;
    timers_.postpone(poll, wake);
    postponedPoll_ = poll;
    return true;
}

// The timers that may run at once now: each touches only what is its own, and reads nothing
// another timer writes. The slow reach spin arms the pulse on each step, and two lights on the
// same lamps would meet, so those tick one by one.
std::uint64_t Machine::freeRunning() const {
    using T = TimerId;
    const auto bit = [](TimerId id) { return TimerService::bit(id); };
    std::uint64_t free = kRunAtOnce;
    if (timers_.interval(T::Timer2) == rules_->stages.slowSpin) free &= ~bit(T::Timer2);
    if (timers_.enabled(T::Ttai) && timers_.enabled(T::Ttai2))
        free &= ~(bit(T::Ttai) | bit(T::Ttai2));
    if (timers_.enabled(T::Sp) && timers_.enabled(T::Hitiv2))
        free &= ~(bit(T::Sp) | bit(T::Hitiv2));
    return free;
}

bool Machine::fastForward(const TimerService::Batch& batch, Ms t) {
    const std::uint64_t first = TimerService::bit(timerAt(batch.timers[0])); // in kRunAtOnce
    const std::uint64_t free = freeRunning();
    if ((first & free) == 0) return false;
    return timers_.runTicksAtOnce(free, t, [this](TimerId id, std::int64_t ticks) {
        if (closed_) return;
        (this->*kHandlers[index(id)].run)(ticks);
        if (observer_) observer_->afterRun(id, *this);
    });
}

} // namespace marovel
