// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "precise_wake.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

namespace marovel::view {

// Arms one wakeup on a timerfd watched by the event loop, or on a QTimer where the descriptor
// could not be made; a negative fd_ selects the timer. Both paths end in fired(), which emits
// timeout() only while active_ is set, so a wakeup that arrives after stop() is ignored.
PreciseWake::PreciseWake(QObject* parent) : QObject(parent) {
    fallback_.setSingleShot(true);
    fallback_.setTimerType(Qt::PreciseTimer);
    connect(&fallback_, &QTimer::timeout, this, &PreciseWake::fired);
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        std::uint64_t expirations = 0;
        // Clears the descriptor; nothing to read means the wakeup was disarmed meanwhile.
        if (read(fd_, &expirations, sizeof expirations) == sizeof expirations) fired();
    });
}

PreciseWake::~PreciseWake() {
    // The notifier watches the descriptor, so it goes before the descriptor is closed.
    notifier_.reset();
    if (fd_ >= 0) close(fd_);
}

void PreciseWake::start(qint64 delayNs) {
    active_ = true;
    if (fd_ < 0) {
        // Rounds up: 1'500'000 ns becomes 2 ms.
        const qint64 ms = delayNs <= 0 ? 0 : (delayNs + 999'999) / 1'000'000;
        fallback_.start(static_cast<int>(std::min<qint64>(ms, std::numeric_limits<int>::max())));
        return;
    }
    // A zero value would disarm the descriptor: the soonest wakeup is one nanosecond away.
    const qint64 ns = std::max<qint64>(delayNs, 1);
    // The interval stays zero, which makes the timer single-shot. 1'500'000'000 ns splits into 1 s
    // and 500'000'000 ns.
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    timerfd_settime(fd_, 0, &when, nullptr);
}

void PreciseWake::stop() {
    active_ = false;
    if (fd_ < 0) {
        fallback_.stop();
        return;
    }
    const itimerspec off{};
    timerfd_settime(fd_, 0, &off, nullptr);
}

void PreciseWake::fired() {
    if (!active_) return;
    // Cleared before the signal, so a slot may call start() again and stay armed.
    active_ = false;
    emit timeout();
}

} // namespace marovel::view
