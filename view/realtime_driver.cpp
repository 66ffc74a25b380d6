#include "realtime_driver.h"

#include <algorithm>
#include <limits>

namespace marovel::view {

RealTimeDriver::RealTimeDriver(Machine& machine, Clock clock, QObject* parent)
    : QObject(parent), machine_(machine), clock_(std::move(clock)) {
    if (!clock_) clock_ = [this] { return elapsed_.nsecsElapsed(); };
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &RealTimeDriver::onTimeout);
}

void RealTimeDriver::start() {
    elapsed_.start();
    clockOrigin_ = clock_();
    origin_ = machine_.now();
    running_ = true;
    rearm();
}

void RealTimeDriver::stop() {
    running_ = false;
    timer_.stop();
    armedDelay_ = -1;
}

Ms RealTimeDriver::present() const {
    if (!running_) return machine_.now();
    return origin_ + (clock_() - clockOrigin_) / 1'000'000;
}

void RealTimeDriver::catchUp() {
    if (!running_ || machine_.closed()) return;
    const Ms t = present();
    if (beforePump_) beforePump_(t, clock_());
    machine_.pump(t);
    emit pumped();
}

void RealTimeDriver::rearm() {
    const Ms next = machine_.timers().nextDue();
    if (!running_ || machine_.closed() || next == kNever) {
        timer_.stop();
        armedDelay_ = -1;
        return;
    }
    // Round up: a timer never fires early, so the tick is due when it fires.
    const qint64 remaining = (next - origin_) * 1'000'000 - (clock_() - clockOrigin_);
    const qint64 ms = remaining <= 0 ? 0 : (remaining + 999'999) / 1'000'000;
    armedDelay_ = static_cast<int>(std::min<qint64>(ms, std::numeric_limits<int>::max()));
    timer_.start(armedDelay_);
}

void RealTimeDriver::onTimeout() {
    if (!running_ || machine_.closed()) return rearm();
    const qint64 now = clock_();
    const Ms t = origin_ + (now - clockOrigin_) / 1'000'000;
    if (t >= machine_.timers().nextDue()) {
        if (beforePump_) beforePump_(t, now);
        machine_.pump(t);
        emit pumped();
    }
    rearm();
}

} // namespace marovel::view
