// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the machine on the real clock.
//
// At speed 1: one single-shot wakeup, armed to the microsecond for the next due tick of the
// timer service (PreciseWake). On its timeout every due tick runs once, in due order (a late
// timer ticks once and keeps its cadence), then whoever shows the machine is told, then the
// wakeup is armed again. Nothing polls: with no timer enabled the driver sleeps until a click.
//
// At every other speed the machine runs in machine time, as the simulator runs it: every tick at
// its own due time, in order, none dropped or merged, so a seeded run takes exactly the
// simulator's course. The driver wakes once a frame, moves machine time `factor` times as far as
// the clock moved, and tells its watchers once, so painting never runs faster than the screen.
// At `Max` it plays in slices of two frames with clicks and keys served between them, and tells
// its watchers ten times a second; while someone who keeps the games (the history) says it is
// behind, play at Max waits for it.
//
// Paused, machine time stands still.

#include "machine/machine.h"
#include "precise_wake.h"
#include "speed.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <exception>
#include <functional>
#include <optional>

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

    void setSpeed(Speed speed);
    Speed speed() const { return speed_; }
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // Milliseconds between wakeups at speeds other than 1 (the screen's frame time).
    void setFrameInterval(int ms) { frameMs_ = ms > 0 ? ms : 1; }

    // The machine time of this instant.
    Ms present() const;
    // Brings the machine to the present (ticks that are due run) before a click acts on it.
    void catchUp();
    // Arms the timer for the machine's next wakeup.
    void rearm();
    // Milliseconds the timer was last armed for (at speed 1 rounded up; the wakeup itself is
    // armed to the nanosecond); -1 when nothing is due.
    int armedDelay() const { return armedDelay_; }

    // Called just before each pump with the machine time and the clock reading, for
    // measurements of lateness.
    void setBeforePump(std::function<void(Ms, qint64)> hook) { beforePump_ = std::move(hook); }
    // At speeds other than 1, asked once before each game start (the Timer8 tick), with every
    // earlier tick run. A speed returned is taken once that game has started. `wanted`, looked
    // at between the steps of play, says whether the hook may have anything to decide: while it
    // says no, play runs through game starts without stopping at them (none: always asked).
    void setBeforeGameStart(std::function<std::optional<Speed>()> hook,
                            std::function<bool()> wanted = {}) {
        beforeGameStart_ = std::move(hook);
        gameStartWanted_ = std::move(wanted);
    }
    // Asked between the steps of play at Max: while it answers true, play waits (looking again
    // a few ms later), so that what keeps the games is never left far behind.
    void setHoldBack(std::function<bool()> hook) { holdBack_ = std::move(hook); }
    // A tick handler failed (a draw script that does not fit or ran out): the driver has
    // stopped, and the machine stands where the failure left it.
    void setOnFailure(std::function<void(std::exception_ptr)> hook) {
        onFailure_ = std::move(hook);
    }

    // The timer's timeout: pump, tell, re-arm.
    void onTimeout();

  signals:
    // After every pump, with the machine in the state its last handler left.
    void pumped();

  private:
    bool live() const { return running_ && !paused_ && !machine_.closed(); }
    // Machine time and clock start counting together from here.
    void rebase();
    void takeSpeed(Speed speed);
    // Tells the watchers (a repaint of what changed).
    void show();
    // Machine time up to `target`, each tick at its due time, stopping at the clock reading
    // `until`, at a change of speed, or when the machine is stopped.
    void runFast(Ms target, qint64 until);
    template <class Step> bool guarded(Step&& step);

    Machine& machine_;
    Clock clock_;
    QElapsedTimer elapsed_;
    QTimer timer_;           // other speeds: once a frame
    PreciseWake wake_;       // speed 1: at the next due tick
    Ms origin_ = 0;          // machine time at clock reading clockOrigin_
    qint64 clockOrigin_ = 0; // clock reading at the last start, resume or change of speed
    int armedDelay_ = -1;
    int frameMs_ = 16;
    qint64 lastShown_ = 0; // clock reading when the watchers were last told
    bool running_ = false;
    bool paused_ = false;
    Speed speed_ = Speed::X1;
    Ms askedBefore_ = -1; // the game start the hook was last asked about
    std::function<void(Ms, qint64)> beforePump_;
    std::function<std::optional<Speed>()> beforeGameStart_;
    std::function<bool()> gameStartWanted_;
    std::function<void(std::exception_ptr)> onFailure_;
    std::function<bool()> holdBack_;
    bool held_ = false; // play at Max waits for holdBack_
};

} // namespace marovel::view
