// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A single-shot wakeup on the monotonic clock, to the microsecond.
//
// A QTimer counts in whole milliseconds and the event loop sleeps in whole milliseconds, so a
// tick armed through one comes up to two milliseconds after its due time. This arms a timerfd
// that the event loop watches: it wakes the loop within the kernel's timer resolution. Where no
// timerfd can be had (out of file descriptors), it falls back to a precise QTimer, rounded up to
// whole milliseconds so that it never fires early either.

#include <QObject>
#include <QTimer>
#include <memory>

class QSocketNotifier;

namespace marovel::view {

class PreciseWake : public QObject {
    Q_OBJECT
  public:
    explicit PreciseWake(QObject* parent = nullptr);
    ~PreciseWake() override;

    // Fires timeout() once, no sooner than `delayNs` from now (0 or less: at the next turn of
    // the event loop). Arming again replaces the wakeup armed before.
    void start(qint64 delayNs);
    void stop();
    bool isActive() const { return active_; }

  signals:
    void timeout();

  private:
    void fired();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer fallback_;
    bool active_ = false;
};

} // namespace marovel::view
