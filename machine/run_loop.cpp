// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The run loop on the virtual clock, with its two short cuts: the idle-poll skip, and
// fast-forward (between two moments that matter, the spin steps and the lights run at once).
#include "machine.h"

#include <algorithm>

namespace marovel {

namespace {
// The slow reach spin's steps and the pulse each of them arms.
constexpr std::uint64_t kSlowSpin =
    TimerService::bit(TimerId::Timer2) | TimerService::bit(TimerId::Timer22);
// The three reels' spin steps.
constexpr std::uint64_t kReels = TimerService::bit(TimerId::Timer1) |
                                 TimerService::bit(TimerId::Timer2) |
                                 TimerService::bit(TimerId::Timer3);
} // namespace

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
    return (first & (kRunAtOnce | kSlowSpin)) != 0 && fastForward_ && fastForward(batch, t);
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
// and change nothing until a tick makes it hold: it waits for the first tick that may, and then
// ticks after the timers due then, just as its tick of the millisecond before would have put
// it. The lights and the parade never touch what it looks at, nor does the pulse (it only sizes
// the centre reel); the centre reel's steps show the symbols in turn, so the step that first
// shows one the condition holds on is known ahead. Any other timer may change anything.
bool Machine::skipIdlePoll(const TimerService::Batch& batch) {
    // Only a poll due alone: with another timer due too, it ticks.
    if (batch.size != 1) return false;
    const TimerId poll = timerAt(batch.timers[0]);
    if ((TimerService::bit(poll) & kPolls) == 0) return false;
    // A poll of a millisecond ticks at every moment, so that the one after the tick that makes
    // its condition hold is known; a slower poll ticks on a grid of its own, and its place among
    // the timers due with it on that grid turns on when each was armed: it ticks one by one.
    if (timers_.interval(poll) != 1) return false;
    if (stopConditionHolds(poll)) return false;
    using T = TimerId;
    Ms wake = timers_.nextDueAmong(~(TimerService::bit(poll) | kLights |
                                     TimerService::bit(T::Timer22) | TimerService::bit(T::Timer2)));
    if (timers_.enabled(T::Timer2)) {
        const int steps = centreStepsToStop(poll);
        if (steps >= 0)
            wake =
                std::min(wake, timers_.dueAt(T::Timer2) + Ms{steps} * timers_.interval(T::Timer2));
    }
    if (wake <= batch.due + 1 || wake == kNever) return false;
    timers_.postpone(poll, wake);
    postponedPoll_ = poll;
    return true;
}

// The timers that may run at once now: each touches only what is its own, and reads nothing
// another timer writes. The slow reach spin arms the pulse on each step, two lights on the
// same lamps would meet, and the parade's last tick puts it away, switching its timer off: those
// tick one by one. A state the machine never reaches by itself (the parade found past its end)
// ticks one by one too.
std::uint64_t Machine::freeRunning() const {
    using T = TimerId;
    const auto bit = [](TimerId id) { return TimerService::bit(id); };
    constexpr std::uint64_t title = bit(T::Ttai) | bit(T::Ttai2),
                            frames = bit(T::Sp) | bit(T::Hitiv2);
    const std::uint64_t on = timers_.enabledSet();
    std::uint64_t free = kRunAtOnce;
    if (timers_.interval(T::Timer2) == rules_->stages.slowSpin) free &= ~bit(T::Timer2);
    if ((on & title) == title) free &= ~title;
    if ((on & frames) == frames) free &= ~frames;
    if ((on & bit(T::Gungo)) != 0 && paradeMoves() == 0) free &= ~bit(T::Gungo);
    return free;
}

// How many more ticks of the parade only move it on: each moves Gun(4), the last to leave, one
// step to the left, and the first that takes it past the window's left edge puts it away.
std::int64_t Machine::paradeMoves() const {
    const std::int64_t ahead = std::int64_t{form_.gun[4].left} + parade::GunWidth[4];
    return ahead <= 0 ? 0 : (ahead - 1) / parade::Step;
}

// A batch of free-running timers alone, due before any other timer's next tick: every tick of
// theirs due by that tick (and by t) runs at once, even a single batch, a run of each timer told
// as its last tick; a parade's run ends before its last tick. Any other batch ticks one by one.
// The slow reach spin, when it runs at once, runs beside them as one run of its own.
bool Machine::fastForward(const TimerService::Batch& batch, Ms t) {
    const std::uint64_t free = freeRunning();
    const std::uint64_t slow = slowSpinRunsAtOnce() ? kSlowSpin : 0;
    const Ms others = timers_.nextDueAmong(~(free | slow));
    if (others <= batch.due) return false;
    Ms last = std::min(others - 1, t);
    if ((free & TimerService::bit(TimerId::Gungo)) != 0 && timers_.enabled(TimerId::Gungo))
        last = std::min(last, timers_.dueAt(TimerId::Gungo) +
                                  (paradeMoves() - 1) * timers_.interval(TimerId::Gungo));
    if (slow != 0) slowSpinRun(last);
    const auto run = [this](TimerId id, std::int64_t ticks) {
        if (closed_) return;
        (this->*kHandlers[index(id)].run)(ticks);
        if (observer_) observer_->afterRun(id, *this);
    };
    // The reels that spin together (all three from the game's start, two after the left stop)
    // make the same steps, counted once. Neither they nor the lights touch what another of them
    // does, so which of them is armed first matters to nothing.
    std::uint64_t rest = free;
    if (timers_.runInStep(free & kReels, last, run)) rest &= ~kReels;
    timers_.runAtOnce(rest, last, run);
    return true;
}

} // namespace marovel

namespace marovel {

// The slow reach spin's steps only move the centre reel's symbol on, and each arms the pulse
// that enlarges the reel 40 ms later, before the next step: between two ticks of any other
// timer the two make one run whose end is known. Neither reads nor writes what the lights or
// the parade touch. With shuffled ties they tick one by one, so that every batch draws its
// order; so they do in a state the machine never reaches by itself (a pulse due after the
// step, or a pulse as slow as the steps).
bool Machine::slowSpinRunsAtOnce() const {
    using T = TimerId;
    if (!timers_.enabled(T::Timer2) || timers_.interval(T::Timer2) != rules_->stages.slowSpin)
        return false;
    if (timers_.tieOrder() != TieOrder::ArmOrder) return false;
    if (timers_.interval(T::Timer22) >= timers_.interval(T::Timer2)) return false;
    return timers_.dueAt(T::Timer22) == kNever ||
           timers_.dueAt(T::Timer22) < timers_.dueAt(T::Timer2);
}

// Every slow step and pulse due by `last`, at once: the steps as spinSteps makes them, the reel
// home after its last step, and enlarged if that step's pulse has come too (a pulse before the
// first step is undone by it); each of the two told once, at its last tick.
void Machine::slowSpinRun(Ms last) {
    using T = TimerId;
    const Ms due = timers_.dueAt(T::Timer2);
    const Ms pending = timers_.dueAt(T::Timer22);
    const auto tell = [this](TimerId id) {
        if (observer_) observer_->afterRun(id, *this);
    };
    if (due > last) {
        if (pending > last) return;
        timers_.moveClockTo(pending);
        Timer22();
        tell(T::Timer22);
        return;
    }
    const Ms step = timers_.interval(T::Timer2);
    const std::int64_t steps = (last - due) / step + 1;
    const Ms lastStep = due + (steps - 1) * step;
    spinSteps(1, steps);
    setHomeGeometry(1);
    timers_.armAt(T::Timer2, lastStep + step);
    const Ms pulse = lastStep + timers_.interval(T::Timer22);
    timers_.armAt(T::Timer22, pulse);
    timers_.moveClockTo(lastStep);
    tell(T::Timer2);
    if (pulse > last || closed_) return;
    timers_.moveClockTo(pulse);
    Timer22();
    tell(T::Timer22);
}

} // namespace marovel
