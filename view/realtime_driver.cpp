// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "realtime_driver.h"

#include <algorithm>
#include <limits>

namespace marovel::view {
namespace {

// At Max, the machine plays in slices of this many frames (then the window paints once and
// serves input): fewer paints leave more of the CPU to play, and input still acts within 50 ms.
constexpr double kMaxSliceFrames = 2;
// At Max, what is shown is brought up to date this often: a picture of the machine at Max is a
// blur anyway, and every paint takes time from play.
constexpr qint64 kMaxShowEveryNs = 100'000'000;
// At Max, held back: milliseconds until the driver looks again.
constexpr int kHeldRetryMs = 2;
// Fast play moves the machine in steps of at most this many milliseconds of its time. While
// game starts are asked about, the machine holds at every game's end besides, so that no step
// carries a game's start past unseen. Each step is a look at the clock and cuts the runs made
// at once.
constexpr Ms kStepMs = 60'000;

} // namespace

RealTimeDriver::RealTimeDriver(Machine& machine, Clock clock, QObject* parent)
    : QObject(parent), machine_(machine), clock_(std::move(clock)) {
    if (!clock_) clock_ = [this] { return elapsed_.nsecsElapsed(); };
    // Polls that cannot succeed before another tick change nothing: they wait for that tick,
    // and at speed 1 the driver sleeps until then rather than waking every millisecond.
    machine_.setSkipIdlePolls(true);
    elapsed_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &RealTimeDriver::onTimeout);
    connect(&wake_, &PreciseWake::timeout, this, &RealTimeDriver::onTimeout);
}

void RealTimeDriver::start() {
    rebase();
    running_ = true;
    rearm();
}

void RealTimeDriver::stop() {
    running_ = false;
    // Stopped from a tick (the last game asked for has ended): no later tick runs.
    machine_.hold();
    timer_.stop();
    wake_.stop();
    armedDelay_ = -1;
}

void RealTimeDriver::rebase() {
    origin_ = machine_.now();
    clockOrigin_ = clock_();
}

void RealTimeDriver::setSpeed(Speed speed) {
    if (speed == speed_) return;
    if (live() && speed_ != Speed::Max) catchUp();
    takeSpeed(speed);
    rearm();
}

void RealTimeDriver::show() {
    lastShown_ = clock_();
    emit pumped();
}

void RealTimeDriver::takeSpeed(Speed speed) {
    // What the machine played at Max since it was last shown is shown now.
    if (speed_ == Speed::Max && speed != Speed::Max) show();
    speed_ = speed;
    // Spin steps between moments that matter are made at once, as the simulator makes them;
    // the machine ends where the steps one by one would leave it.
    machine_.setFastForward(speed != Speed::X1);
    rebase();
}

void RealTimeDriver::setPaused(bool paused) {
    if (paused == paused_) return;
    if (paused && live() && speed_ != Speed::Max) catchUp();
    if (paused && speed_ == Speed::Max) show();
    paused_ = paused;
    rebase();
    rearm();
}

Ms RealTimeDriver::present() const {
    if (!running_ || paused_ || speed_ == Speed::Max) return machine_.now();
    return origin_ + (clock_() - clockOrigin_) * factorOf(speed_) / 1'000'000;
}

template <class Step> bool RealTimeDriver::guarded(Step&& step) {
    try {
        step();
        return true;
    } catch (...) {
        stop();
        if (!onFailure_) throw;
        onFailure_(std::current_exception());
        return false;
    }
}

void RealTimeDriver::catchUp() {
    if (!live() || speed_ == Speed::Max) return;
    const Ms t = present();
    if (speed_ == Speed::X1) {
        if (beforePump_) beforePump_(t, clock_());
        if (!guarded([&] { machine_.pump(t); })) return;
    } else if (!guarded([&] { runFast(t, std::numeric_limits<qint64>::max()); })) {
        return;
    }
    emit pumped();
}

void RealTimeDriver::rearm() {
    const Ms next = machine_.timers().nextDue();
    if (!live() || next == kNever) {
        timer_.stop();
        wake_.stop();
        armedDelay_ = -1;
        return;
    }
    qint64 ms = held_ ? kHeldRetryMs : 0;
    qint64 remaining = 0; // nanoseconds of the clock until the tick is due, times the factor
    if (speed_ != Speed::Max) {
        // Round up: a timer never fires early, so the tick is due when it fires.
        const qint64 factor = factorOf(speed_);
        remaining = (next - origin_) * 1'000'000 - (clock_() - clockOrigin_) * factor;
        ms = remaining <= 0 ? 0 : (remaining + factor * 1'000'000 - 1) / (factor * 1'000'000);
        if (speed_ != Speed::X1) ms = std::max<qint64>(ms, frameMs_);
    }
    armedDelay_ = static_cast<int>(std::min<qint64>(ms, std::numeric_limits<int>::max()));
    if (speed_ == Speed::X1) {
        // The wakeup itself to the nanosecond.
        timer_.stop();
        wake_.start(remaining);
    } else {
        wake_.stop();
        timer_.start(armedDelay_);
    }
}

void RealTimeDriver::onTimeout() {
    if (!live()) return rearm();
    const qint64 now = clock_();
    if (speed_ == Speed::X1) {
        const Ms t = origin_ + (now - clockOrigin_) / 1'000'000;
        if (t >= machine_.timers().nextDue()) {
            if (beforePump_) beforePump_(t, now);
            if (!guarded([&] { machine_.pump(t); })) return;
            emit pumped();
        }
    } else {
        const bool max = speed_ == Speed::Max;
        const Ms target = max ? kNever : present();
        const auto slice = static_cast<qint64>(frameMs_ * kMaxSliceFrames * 1e6);
        const qint64 until = max ? now + slice : std::numeric_limits<qint64>::max();
        if (!guarded([&] { runFast(target, until); })) return;
        if (!max || clock_() - lastShown_ >= kMaxShowEveryNs) show();
    }
    rearm();
}

void RealTimeDriver::runFast(Ms target, qint64 until) {
    const Speed speed = speed_;
    held_ = false;
    // While the game starts are asked about, each step stops at a game's end, where the next
    // start is set (see kStepMs); the machine holds so only here.
    struct HoldAtGameEnds {
        Machine& m;
        ~HoldAtGameEnds() { m.setHoldAtGameEnds(false); }
    } holding{machine_};
    while (live() && speed_ == speed) {
        if (speed == Speed::Max && holdBack_ && holdBack_()) {
            held_ = true;
            return;
        }
        const Ms next = machine_.timers().nextDue();
        if (next == kNever) return;
        if (next > target) {
            machine_.advanceTo(target);
            return;
        }
        const bool ask = beforeGameStart_ && (!gameStartWanted_ || gameStartWanted_());
        machine_.setHoldAtGameEnds(ask);
        Ms stepEnd = std::min(target, machine_.now() + kStepMs);
        if (const Ms start = machine_.nextGameStart(); ask && start != kNever) {
            if (start <= stepEnd && askedBefore_ != start) {
                machine_.advanceTo(start - 1);
                askedBefore_ = start;
                if (const std::optional<Speed> then = beforeGameStart_()) {
                    machine_.advanceTo(start);
                    takeSpeed(*then);
                    return;
                }
                continue;
            }
        }
        machine_.advanceTo(stepEnd);
        if (clock_() >= until) return;
    }
}

} // namespace marovel::view
