// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real-time driver, on a clock the test moves: one timer armed for the next due tick,
// every due tick in due order, a late timer ticking once and keeping its cadence.
#include "machine/machine.h"
#include "machine/random_source.h"
#include "view/precise_wake.h"
#include "view/realtime_driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace marovel::view::testing {
namespace {

using T = TimerId;

class Recorder : public TickObserver {
  public:
    void afterTick(TimerId id, const Machine& m) override { ticks.push_back({id, m.now()}); }
    int count(TimerId id) const {
        int n = 0;
        for (const auto& t : ticks)
            n += t.id == id;
        return n;
    }
    struct Tick {
        TimerId id;
        Ms at;
    };
    std::vector<Tick> ticks;
};

class Driver : public ::testing::Test {
  protected:
    ScriptedSource draws;
    Machine m{draws};
    qint64 clockNs = 0;
    RealTimeDriver driver{m, [this] { return clockNs; }};
    Recorder recorder;

    void SetUp() override { m.setObserver(&recorder); }
    void at(double ms) { clockNs = static_cast<qint64>(ms * 1'000'000); }
    // The timer fires at the given time.
    void fireAt(double ms) {
        at(ms);
        driver.onTimeout();
    }
    void clickStart() {
        driver.catchUp();
        m.clickStart();
        driver.rearm();
    }
};

TEST_F(Driver, sleepsUntilStartThenWakesForTheFirstGameStart) {
    driver.start();
    EXPECT_EQ(driver.armedDelay(), -1) << "nothing due, nothing armed";
    at(4000.25); // the player waits four seconds
    clickStart();
    EXPECT_EQ(m.now(), 4000);
    EXPECT_EQ(driver.armedDelay(), 1500) << "1499.75 ms, rounded up: a timer never fires early";
    fireAt(5500.5);
    EXPECT_EQ(recorder.count(T::Timer8), 1);
    EXPECT_EQ(m.form().date1[board::Games], "1");
    EXPECT_EQ(driver.armedDelay(), 30) << "the first spin steps, 30 ms later";
}

TEST_F(Driver, aWakeupBeforeTheDueTimeRunsNothingAndRearms) {
    driver.start();
    clickStart();
    fireAt(1499.9);
    EXPECT_EQ(recorder.count(T::Timer8), 0);
    EXPECT_EQ(driver.armedDelay(), 1);
}

TEST_F(Driver, aLateTimerTicksOnceAndKeepsItsCadence) {
    driver.start();
    clickStart();
    fireAt(1500);
    recorder.ticks.clear();
    fireAt(1530 + 95); // three spin steps late
    for (T id : {T::Timer1, T::Timer2, T::Timer3}) {
        EXPECT_EQ(recorder.count(id), 1) << name(id);
        EXPECT_EQ(m.timers().dueAt(id), 1650) << "still on the 30 ms grid of its start";
    }
    EXPECT_EQ(driver.armedDelay(), 25);
}

TEST_F(Driver, allDueTicksRunInDueOrder) {
    driver.start();
    clickStart();
    fireAt(1500);
    // Steps at 3480 and 3510, the left stop at 3500: one late wakeup at 3515.
    draws.push(14, 6);
    at(3470);
    driver.onTimeout();
    recorder.ticks.clear();
    fireAt(3515);
    std::vector<std::pair<TimerId, Ms>> seen;
    for (const auto& t : recorder.ticks)
        seen.emplace_back(t.id, t.at);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[3].first, T::Timer4);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(seen[i].first, T::Timer4);
    for (std::size_t i = 4; i < seen.size(); ++i)
        EXPECT_NE(seen[i].first, T::Timer1) << "the left reel stopped";
    EXPECT_EQ(imageOf(m.form().waku[0].picture), 6);
}

TEST_F(Driver, tellsItsWatchersAfterEveryPumpAndStopsWhenTheMachineCloses) {
    QSignalSpy pumped(&driver, &RealTimeDriver::pumped);
    driver.start();
    clickStart();
    const qsizetype afterClick = pumped.count();
    fireAt(1500);
    EXPECT_EQ(pumped.count(), afterClick + 1);
    m.clickEnd();
    fireAt(1530);
    EXPECT_EQ(pumped.count(), afterClick + 1);
    EXPECT_EQ(recorder.count(T::Timer1), 0);
    EXPECT_EQ(driver.armedDelay(), -1);
}

TEST_F(Driver, reportsTheMachineTimeAndClockOfEachPump) {
    std::vector<std::pair<Ms, qint64>> pumps;
    driver.setBeforePump([&](Ms t, qint64 ns) { pumps.emplace_back(t, ns); });
    driver.start();
    clickStart();
    pumps.clear();
    fireAt(1502.5);
    ASSERT_EQ(pumps.size(), 1u);
    EXPECT_EQ(pumps[0].first, 1502);
    EXPECT_EQ(pumps[0].second, 1'502'500'000);
}

// A seeded machine played fast by a driver whose every look at the clock finds it a millisecond
// on: a slice at Max ends after a few dozen steps. Each game start asked about is kept, and
// checked to be asked at the millisecond before it.
struct FastPlay {
    SeededSource draws{5};
    Machine m{draws};
    Recorder recorder;
    qint64 clockNs = 0;
    RealTimeDriver driver{m, [this] { return clockNs += 1'000'000; }};
    std::vector<Ms> asked;

    explicit FastPlay(Speed speed, std::function<bool()> wanted = {}) {
        m.setObserver(&recorder);
        driver.setBeforeGameStart(
            [this]() -> std::optional<Speed> {
                EXPECT_EQ(m.now(), m.nextGameStart() - 1);
                asked.push_back(m.nextGameStart());
                return std::nullopt;
            },
            std::move(wanted));
        driver.setSpeed(speed);
        driver.start();
        m.clickStart();
    }
    // Plays on until at least `games` games have started.
    void playUntilStarted(int games) {
        for (int k = 0; k < 100'000 && recorder.count(T::Timer8) < games; ++k)
            driver.onTimeout();
        ASSERT_GE(recorder.count(T::Timer8), games);
    }
    std::vector<Ms> started() const {
        std::vector<Ms> out;
        for (const auto& t : recorder.ticks)
            if (t.id == T::Timer8) out.push_back(t.at);
        return out;
    }
};

// Fast play takes steps of many seconds of machine time, yet stops before every game's start
// and asks about it once, at the millisecond before it: at Max and at a finite speed.
TEST(DriverSteps, everyGameStartIsAskedAboutOnceAtTheMillisecondBeforeIt) {
    for (const Speed speed : {Speed::Max, Speed::X50}) {
        SCOPED_TRACE(speed == Speed::Max ? "Max" : "x50");
        FastPlay play(speed);
        play.playUntilStarted(100);
        const std::vector<Ms> started = play.started();
        // Each start asked once before it ran; the last may be asked and not yet run.
        ASSERT_GE(play.asked.size(), started.size());
        ASSERT_LE(play.asked.size(), started.size() + 1);
        EXPECT_TRUE(std::equal(started.begin(), started.end(), play.asked.begin()));
    }
}

// Game starts nobody wants to decide are run through without a stop, on the same course; once
// they are wanted again, every start is asked about at the millisecond before it.
TEST(DriverSteps, gameStartsNotWantedAreRunThroughOnTheSameCourse) {
    bool wanted = false;
    FastPlay always(Speed::Max), later(Speed::Max, [&] { return wanted; });
    always.playUntilStarted(200);
    // A slice at Max plays many games once nothing stops it at their starts.
    later.playUntilStarted(100);
    EXPECT_TRUE(later.asked.empty());
    wanted = true;
    const std::size_t startedWhenWanted = later.started().size();
    later.playUntilStarted(static_cast<int>(startedWhenWanted) + 100);
    // The same games, starting at the same times, as far as both went.
    const std::vector<Ms> a = always.started(), b = later.started();
    const std::size_t n = std::min(a.size(), b.size());
    ASSERT_GE(n, 200u);
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin()));
    // Every start after it was wanted again was asked about.
    const std::vector<Ms> after(b.begin() + static_cast<std::ptrdiff_t>(startedWhenWanted),
                                b.end());
    ASSERT_GE(later.asked.size(), after.size());
    EXPECT_TRUE(std::equal(after.begin(), after.end(), later.asked.begin()));
}

// A stop from a tick during fast play (the last game asked for has ended) runs no later tick,
// however long the step under way.
TEST(DriverSteps, aStopFromATickRunsNoLaterTick) {
    for (const Speed speed : {Speed::Max, Speed::X50}) {
        SCOPED_TRACE(speed == Speed::Max ? "Max" : "x50");
        SeededSource draws(5);
        Machine m(draws);
        qint64 clockNs = 0;
        RealTimeDriver driver(m, [&] { return clockNs += 1'000'000; });
        struct StopAtTenthStart : TickObserver {
            RealTimeDriver& driver;
            int starts = 0;
            Ms stoppedAt = -1, lastTick = -1;
            explicit StopAtTenthStart(RealTimeDriver& d) : driver(d) {}
            void afterTick(TimerId id, const Machine& m) override {
                lastTick = m.now();
                if (id == T::Timer8 && ++starts == 10) {
                    stoppedAt = m.now();
                    driver.stop();
                }
            }
        } observer(driver);
        m.setObserver(&observer);
        driver.setSpeed(speed);
        driver.start();
        m.clickStart();
        for (int k = 0; k < 100'000 && driver.running(); ++k)
            driver.onTimeout();
        ASSERT_EQ(observer.starts, 10);
        EXPECT_EQ(observer.lastTick, observer.stoppedAt);
        EXPECT_EQ(m.now(), observer.stoppedAt);
    }
}

// The wakeup the driver arms at speed 1, on the real clock and event loop.
TEST(PreciseWake, firesOnceAndNeverBeforeItsTime) {
    PreciseWake wake;
    QSignalSpy fired(&wake, &PreciseWake::timeout);
    QElapsedTimer since;
    since.start();
    wake.start(3'000'000);
    ASSERT_TRUE(fired.wait(5000));
    EXPECT_GE(since.nsecsElapsed(), 3'000'000);
    EXPECT_FALSE(wake.isActive());
    QCoreApplication::processEvents();
    EXPECT_EQ(fired.count(), 1);
}

TEST(PreciseWake, aStoppedWakeupStaysQuietEvenWhenItsTimeHadComeAndArmingAgainReplaces) {
    PreciseWake wake;
    QSignalSpy fired(&wake, &PreciseWake::timeout);
    wake.start(1);
    QElapsedTimer since;
    since.start();
    while (since.nsecsElapsed() < 200'000) {
    } // its time has come, unseen by the event loop
    wake.stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(fired.count(), 0);

    wake.start(3'600'000'000'000); // an hour away, then armed again sooner
    wake.start(1'000'000);
    ASSERT_TRUE(fired.wait(5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(fired.count(), 1);
}

} // namespace
} // namespace marovel::view::testing
