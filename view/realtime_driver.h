#pragma once
// Runs the machine on the real clock: one precise single-shot timer, armed for the next due tick
// of the timer service. On its timeout every due tick runs once, in due order (a late timer
// ticks once and keeps its cadence), then whoever shows the machine is told, then the timer is
// armed again. Nothing polls: with no timer enabled the driver sleeps until a click.

#include "machine/machine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace marovel::view {

class RealTimeDriver : public QObject {
    Q_OBJECT
  public:
    // A monotonic reading in nanoseconds. By default a QElapsedTimer started with the driver.
    using Clock = std::function<qint64()>;

    explicit RealTimeDriver(Machine& machine, Clock clock = {}, QObject* parent = nullptr);

    // The machine's time now runs with the clock, from where the machine stands.
    void start();
    void stop();
    bool running() const { return running_; }

    // The machine time of this instant.
    Ms present() const;
    // Brings the machine to the present (ticks that are due run) before a click acts on it.
    void catchUp();
    // Arms the timer for the machine's next due tick.
    void rearm();
    // Milliseconds the timer was last armed for; -1 when nothing is due.
    int armedDelay() const { return armedDelay_; }

    // Called just before each pump with the machine time and the clock reading, for
    // measurements of lateness.
    void setBeforePump(std::function<void(Ms, qint64)> hook) { beforePump_ = std::move(hook); }

    // The timer's timeout: pump, tell, re-arm.
    void onTimeout();

  signals:
    // After every pump, with the machine in the state its last handler left.
    void pumped();

  private:
    Machine& machine_;
    Clock clock_;
    QElapsedTimer elapsed_;
    QTimer timer_;
    Ms origin_ = 0;          // machine time at clock reading 0
    qint64 clockOrigin_ = 0; // clock reading at start
    int armedDelay_ = -1;
    bool running_ = false;
    std::function<void(Ms, qint64)> beforePump_;
};

} // namespace marovel::view
