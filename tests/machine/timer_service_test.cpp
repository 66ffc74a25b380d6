// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine/timer_service.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace marovel {
namespace {

// Tick callback that stamps each tick with the clock read inside the call, so a test sees the time
// the service shows while a timer runs and not the time the advance ends. The tests pass a named
// Recorder and read its ticks afterwards, which needs the service to call that object and not a
// copy. The pointer is not owned: the service must outlive the recorder.
struct Recorder {
    std::vector<std::pair<Ms, TimerId>> ticks;
    TimerService* service;
    void operator()(TimerId id) { ticks.emplace_back(service->now(), id); }
};

TEST(TimerService, opensWithEveryTimerOffAtItsTableInterval) {
    TimerService s;
    for (std::size_t i = 0; i < kTimerCount; ++i) {
        EXPECT_FALSE(s.enabled(timerAt(i)));
        EXPECT_EQ(s.interval(timerAt(i)), startInterval(timerAt(i)));
    }
    // With no timer enabled the earliest due time is the sentinel kNever, so a caller must test
    // for it before treating the result as a time.
    EXPECT_EQ(s.nextDue(), kNever);
    // A few from the table, by name.
    const std::pair<TimerId, std::int32_t> known[] = {
        {TimerId::Timer8, 1500}, {TimerId::Timer2, 30}, {TimerId::Hitiv3, 5600},
        {TimerId::Gungo, 10},    {TimerId::Hit43, 1},   {TimerId::Sp, 70},
    };
    // The loop above compares the service with startInterval and would not notice a wrong value
    // there; these literals would.
    for (const auto& [id, ms] : known)
        EXPECT_EQ(s.interval(id), ms) << name(id);
    EXPECT_EQ(name(TimerId::Timer22), "Timer22");
    EXPECT_EQ(name(TimerId::Hitiv2), "Hitiv2");
}

TEST(TimerService, anEnabledTimerTicksOncePerIntervalFromItsEnabling) {
    TimerService s;
    Recorder r{{}, &s};
    // With nothing enabled this only moves the clock. Enabling at 5 and not at 0 tells a countdown
    // from the enabling (35) apart from one on multiples of the interval (30).
    s.advanceTo(5, r);
    s.enable(TimerId::Timer1); // 30 ms
    s.advanceTo(100, r);
    ASSERT_EQ(r.ticks.size(), 3u);
    EXPECT_EQ(r.ticks[0].first, 35);
    EXPECT_EQ(r.ticks[1].first, 65);
    EXPECT_EQ(r.ticks[2].first, 95);
    // The clock ends at the requested time, although the last tick was at 95 and the next, at 125,
    // lies beyond it.
    EXPECT_EQ(s.now(), 100);
}

// The end of an advance is inclusive and the moment of enabling is not: the ticks fall at 1, 2,
// ... 10, with none at 0.
TEST(TimerService, intervalOneTicksEveryMillisecond) {
    TimerService s;
    Recorder r{{}, &s};
    s.enable(TimerId::Hit12);
    s.advanceTo(10, r);
    EXPECT_EQ(r.ticks.size(), 10u);
}

TEST(TimerService, aDisabledTimerDoesNotTickEvenWhenItWasAlreadyDue) {
    TimerService s;
    s.enable(TimerId::Timer1); // due at 30, armed first
    s.enable(TimerId::Timer3); // due at 30 too
    std::vector<TimerId> ran;
    s.advanceTo(30, [&](TimerId id) {
        ran.push_back(id);
        // Timer3 is already part of the tie at 30 when Timer1's callback turns it off. The service
        // therefore has to look at a timer's state again just before calling it, not just when it
        // gathers the due ones.
        if (id == TimerId::Timer1) s.disable(TimerId::Timer3);
    });
    EXPECT_EQ(ran, std::vector<TimerId>{TimerId::Timer1});
    EXPECT_FALSE(s.enabled(TimerId::Timer3));
}

TEST(TimerService, settingIntervalOnARunningTimerRestartsItsCountdown) {
    TimerService s;
    Recorder r{{}, &s};
    s.enable(TimerId::Timer2);
    s.advanceTo(40, r); // ticked at 30, next due 60
    // The new due time is the clock plus the new interval, 40 + 500 = 540, and the pending 60 is
    // dropped. Had 60 been kept, the ticks would be 30, 60, 560 and 1060, four instead of three.
    s.setInterval(TimerId::Timer2, 500);
    s.advanceTo(1100, r);
    ASSERT_EQ(r.ticks.size(), 3u);
    EXPECT_EQ(r.ticks[1].first, 540); // one new interval after the change, not at 60
    EXPECT_EQ(r.ticks[2].first, 1040);
}

// Storing an interval must neither enable the timer nor start a countdown. The 100 ms count from
// the enabling at 50, giving 150; a count from the setInterval call at 0 would give 100.
TEST(TimerService, settingIntervalOnAStoppedTimerOnlyStoresIt) {
    TimerService s;
    Recorder r{{}, &s};
    s.setInterval(TimerId::Timer1, 100);
    EXPECT_FALSE(s.enabled(TimerId::Timer1));
    s.advanceTo(50, r);
    s.enable(TimerId::Timer1);
    s.advanceTo(160, r);
    ASSERT_EQ(r.ticks.size(), 1u);
    EXPECT_EQ(r.ticks[0].first, 150);
}

TEST(TimerService, enablingARunningTimerKeepsItsCountdown) {
    TimerService s;
    Recorder r{{}, &s};
    s.enable(TimerId::Ttai); // due 700
    s.advanceTo(500, r);
    // A second enable changes nothing. If it restarted the 700 ms here, the timer would be due at
    // 1200 and the advance to 700 would record no tick.
    s.enable(TimerId::Ttai);
    s.advanceTo(700, r);
    ASSERT_EQ(r.ticks.size(), 1u);
    EXPECT_EQ(r.ticks[0].first, 700);
}

TEST(TimerService, aLateTimerTicksOnceAndKeepsItsCadence) {
    TimerService s;
    std::vector<Ms> ticks;
    s.enable(TimerId::Timer1); // due 30, 60, 90 ...
    // Unlike advanceTo, runDue makes a single pass at the given time and returns how many timers
    // it ran. The next due time is the first grid point after the pass: from 30, two whole
    // intervals fit into the 70 ms of delay, so one more leads to 30 + 3 * 30 = 120.
    EXPECT_EQ(s.runDue(100, [&](TimerId) { ticks.push_back(s.now()); }), 1);
    EXPECT_EQ(ticks.size(), 1u);              // one tick, no burst of three
    EXPECT_EQ(s.dueAt(TimerId::Timer1), 120); // still on the 30 ms grid
    s.runDue(125, [&](TimerId) { ticks.push_back(s.now()); });
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_EQ(s.dueAt(TimerId::Timer1), 150);
}

TEST(TimerService, ticksArmedDuringAPassWaitForTheNextPass) {
    TimerService s;
    int ticks = 0;
    s.enable(TimerId::Timer7);
    // The clock stands at 1 during the callback, so Hit's 1 ms leads to 2, past the end of this
    // pass. The lambda counts ticks of any timer, so a Hit run too early would show as a second
    // tick.
    s.runDue(1, [&](TimerId) {
        ++ticks;
        s.enable(TimerId::Hit); // 1 ms later
    });
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(s.dueAt(TimerId::Hit), 2);
}

// What orders a tie is the latest arming, and a tick arms its timer anew. Gungo was enabled first
// yet comes last at 30.
TEST(TimerService, tiesRunInArmOrderByDefault) {
    TimerService s;
    s.enable(TimerId::Gungo);  // 10
    s.enable(TimerId::Timer1); // 30 ... both due at 30
    s.enable(TimerId::Timer3); // 30
    std::vector<TimerId> at30;
    s.advanceTo(30, [&](TimerId id) {
        // Gungo also ticks at 10 and 20 on the way; without this test those ticks would stand at
        // the front of the list.
        if (s.now() == 30) at30.push_back(id);
    });
    // Timer1 and Timer3 were armed at 0, Gungo re-armed at 20.
    EXPECT_EQ(at30, (std::vector<TimerId>{TimerId::Timer1, TimerId::Timer3, TimerId::Gungo}));
}

TEST(TimerService, randomTieOrderShufflesOnlyTies) {
    std::set<std::vector<TimerId>> orders;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        TimerService s;
        // The seed alone differs between rounds, so the set of orders is the same on each run of
        // the test.
        s.setTieOrder(TieOrder::Random, seed);
        s.enable(TimerId::Timer1);
        s.enable(TimerId::Timer2);
        s.enable(TimerId::Timer3);
        s.enable(TimerId::Timer4); // 2000: never ties with the others before 60
        std::vector<TimerId> order;
        s.advanceTo(30, [&](TimerId id) { order.push_back(id); });
        EXPECT_EQ(order.size(), 3u);
        orders.insert(order);
    }
    // Three tied timers have 3! = 6 orders. The set drops repeats, and at least four different
    // ones must turn up among the 40 seeds.
    EXPECT_GT(orders.size(), 3u);
}

TEST(TimerService, aLatePassRunsEarliestFirstAndTiesInArmOrder) {
    TimerService s;
    s.enable(TimerId::Gungo);  // due 10
    s.enable(TimerId::Timer3); // due 30
    s.enable(TimerId::Timer1); // due 30, armed after Timer3
    s.enable(TimerId::Ttai2);  // due 100
    std::vector<TimerId> order;
    // Due time comes first and arm order decides just within a tie. Gungo's interval passed many
    // times before 200, yet it counts once, which makes the result 4.
    EXPECT_EQ(s.runDue(200, [&](TimerId id) { order.push_back(id); }), 4);
    EXPECT_EQ(order, (std::vector<TimerId>{TimerId::Gungo, TimerId::Timer3, TimerId::Timer1,
                                           TimerId::Ttai2}));
}

TEST(TimerService, nextBatchFindsTheEarliestTimersAndRunBatchRunsThemInTieOrder) {
    TimerService s;
    TimerService::Batch b;
    // A service with nothing enabled still fills in the batch, with kNever and size 0, so the
    // caller can reuse one Batch object without clearing it.
    s.nextBatch(b);
    EXPECT_EQ(b.due, kNever);
    EXPECT_EQ(b.size, 0);
    s.enable(TimerId::Timer3);
    s.enable(TimerId::Timer2);
    s.enable(TimerId::Timer4);
    // Enabled last, so that arm order (Timer3, Timer2, Timer1) differs from the order of the
    // names. Timer4, at 2000, stays out of the batch at 30.
    s.enable(TimerId::Timer1);
    s.nextBatch(b);
    EXPECT_EQ(b.due, 30);
    EXPECT_EQ(b.size, 3);
    std::vector<TimerId> order;
    // The batch must come from nextBatch with no change to the timers in between, as here. Running
    // it moves the clock to the batch's due time and arms its timers one interval on, from 30 to
    // 60.
    s.runBatch(b, [&](TimerId id) { order.push_back(id); });
    EXPECT_EQ(order, (std::vector<TimerId>{TimerId::Timer3, TimerId::Timer2, TimerId::Timer1}));
    EXPECT_EQ(s.now(), 30);
    EXPECT_EQ(s.dueAt(TimerId::Timer2), 60);
}

// Two services, one ticking step by step, one running the same ticks at once: the same
// due times, the same clock and the same order of the next ties afterwards.
TEST(TimerService, ticksRunAtOnceLeaveTheTimersAsTicksOneByOne) {
    TimerService once, stepwise;
    for (TimerService* s : {&once, &stepwise}) {
        s->enable(TimerId::Timer3); // 30, 60, 90 ...
        // The 10 ms offset keeps the two 30 ms timers from ever being due together, so their last
        // ticks fall at different times.
        s->advanceTo(10, [](TimerId) {});
        s->enable(TimerId::Timer1); // 40, 70, 100 ...
        s->enable(TimerId::Ttai2);  // 110
    }
    const std::uint64_t spins =
        TimerService::bit(TimerId::Timer1) | TimerService::bit(TimerId::Timer3);
    std::vector<std::pair<TimerId, std::int64_t>> runs;
    // The callback comes once per timer with its number of ticks, not once per tick. Up to 65,
    // Timer3 ticks at 30 and 60 and Timer1 at 40. Ttai2 is not in the mask, but its tick at 110
    // lies beyond the end and does not cut the run short.
    ASSERT_TRUE(once.runTicksAtOnce(spins, 65, [&](TimerId id, std::int64_t ticks) {
        runs.emplace_back(id, ticks);
        EXPECT_EQ(once.now(), id == TimerId::Timer1 ? 40 : 60) << "the clock at its last tick";
    }));
    // Told in the order of their last ticks: Timer1 at 40, then Timer3 at 60.
    EXPECT_EQ(runs, (std::vector<std::pair<TimerId, std::int64_t>>{{TimerId::Timer1, 1},
                                                                   {TimerId::Timer3, 2}}));
    std::map<TimerId, int> counts;
    stepwise.advanceTo(65, [&](TimerId id) { ++counts[id]; });
    // The run leaves the clock at its last tick, 60, so it still has to be brought to 65. Any tick
    // here would mean the run left one undone.
    once.advanceTo(65, [](TimerId) { FAIL() << "nothing is due"; });
    EXPECT_EQ(counts[TimerId::Timer1], 1);
    EXPECT_EQ(counts[TimerId::Timer3], 2);
    for (std::size_t i = 0; i < kTimerCount; ++i)
        EXPECT_EQ(once.dueAt(timerAt(i)), stepwise.dueAt(timerAt(i))) << name(timerAt(i));
    EXPECT_EQ(once.now(), stepwise.now());
    // Ttai2, moved to 70, ties with Timer1 and comes after it in both.
    for (TimerService* s : {&once, &stepwise})
        s->setInterval(TimerId::Ttai2, 5);
    std::vector<TimerId> a, b;
    once.advanceTo(90, [&](TimerId id) { a.push_back(id); });
    stepwise.advanceTo(90, [&](TimerId id) { b.push_back(id); });
    EXPECT_EQ(a, b);
    // Timer1 was armed for 70 at its tick at 40, Ttai2 at 65, so Timer1 leads the tie. A run that
    // armed Timer1 with a later place in the order would reverse them.
    EXPECT_EQ(std::vector<TimerId>(a.begin(), a.begin() + 2),
              (std::vector<TimerId>{TimerId::Timer1, TimerId::Ttai2}));
}

// Timers in step (due together, one interval) run at once as the ticks one by one: counted
// once, told and re-armed in the order they stood, so that their next ties come in that order.
TEST(TimerService, timersInStepRunAtOnceAsTheirTicksOneByOne) {
    using T = TimerId;
    const std::uint64_t reels =
        TimerService::bit(T::Timer1) | TimerService::bit(T::Timer2) | TimerService::bit(T::Timer3);
    TimerService once, stepwise;
    for (TimerService* s : {&once, &stepwise}) {
        // Arm order is Timer3, Timer1, Timer2, so a run that told or re-armed them by bit position
        // would be caught.
        s->enable(T::Timer3); // armed first: 30, 60, ...
        s->enable(T::Timer1);
        s->enable(T::Timer2);
    }
    std::vector<std::pair<TimerId, std::int64_t>> told;
    // Up to 100 the shared due times are 30, 60 and 90, so the common count is 3. The clock
    // already stands at 90 for the first timer told, since all three share their last tick.
    ASSERT_TRUE(once.runInStep(reels, 100, [&](TimerId id, std::int64_t n) {
        told.emplace_back(id, n);
        EXPECT_EQ(once.now(), 90) << "the clock at their last tick";
    }));
    EXPECT_EQ(told, (std::vector<std::pair<TimerId, std::int64_t>>{
                        {T::Timer3, 3}, {T::Timer1, 3}, {T::Timer2, 3}}));
    stepwise.advanceTo(100, [](TimerId) {});
    std::vector<TimerId> a, b;
    once.advanceTo(200, [&](TimerId id) { a.push_back(id); });
    stepwise.advanceTo(200, [&](TimerId id) { b.push_back(id); });
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::vector<TimerId>(a.begin(), a.begin() + 3),
              (std::vector<TimerId>{T::Timer3, T::Timer1, T::Timer2}));
    for (std::size_t i = 0; i < kTimerCount; ++i)
        EXPECT_EQ(once.dueAt(timerAt(i)), stepwise.dueAt(timerAt(i))) << name(timerAt(i));

    // Out of step, none due, or shuffled ties: nothing runs.
    const auto never = [](TimerId, std::int64_t) { FAIL() << "nothing may run"; };
    // Each case spoils one condition on a copy of a service whose three timers stand in step, due
    // at 210.
    struct Case {
        const char* what;
        std::function<void(TimerService&)> setUp;
        Ms last;
    };
    const Case cases[] = {
        {"another interval", [](TimerService& s) { s.setInterval(T::Timer2, 31); }, 500},
        {"another due time",
         [&](TimerService& s) { s.postpone(T::Timer1, s.dueAt(T::Timer1) + 1); }, 500},
        {"none due by the end", [](TimerService&) {}, 209},
        {"shuffled ties", [](TimerService& s) { s.setTieOrder(TieOrder::Random, 3); }, 500},
    };
    // Unspoiled, a run to 500 would hold ten ticks per timer, from 210 to 480, so a refusal there
    // comes from the setup. The end at 209 is one millisecond short of the first tick.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimerService s = once;
        c.setUp(s);
        const TimerService before = s;
        EXPECT_FALSE(s.runInStep(reels, c.last, never));
        // A refusal must leave the whole service equal to its earlier copy, so that the caller can
        // fall back on single ticks.
        EXPECT_TRUE(s == before);
    }
}

TEST(TimerService, ticksRunAtOnceOnlyWhenTheyMakeMoreThanOneBatch) {
    TimerService s;
    s.enable(TimerId::Timer1); // 30
    s.enable(TimerId::Timer3); // 30
    const auto spins = TimerService::bit(TimerId::Timer1) | TimerService::bit(TimerId::Timer3);
    const auto never = [](TimerId, std::int64_t) { FAIL() << "nothing may run"; };
    // Both timers tick at 30 and next at 60, so an end of 59 holds a single batch and the call
    // declines. The checks on due time and clock below show that declining changes nothing.
    EXPECT_FALSE(s.runTicksAtOnce(spins, 59, never)) << "one batch";
    EXPECT_FALSE(s.runTicksAtOnce(spins, 29, never)) << "none due";
    EXPECT_EQ(s.dueAt(TimerId::Timer1), 30);
    EXPECT_EQ(s.now(), 0);
    // A timer outside the mask limits the run, since its callback could change the others. Timer3
    // is due at 30, no later than Timer1's first tick, so nothing can be run ahead of it.
    EXPECT_FALSE(s.runTicksAtOnce(TimerService::bit(TimerId::Timer1), 60, never))
        << "Timer3, left out, ticks first";
    s.setInterval(TimerId::Timer3, 100); // next due at 100
    std::int64_t ticks = 0;
    EXPECT_TRUE(s.runTicksAtOnce(TimerService::bit(TimerId::Timer1), 120,
                                 [&](TimerId, std::int64_t n) { ticks = n; }));
    EXPECT_EQ(ticks, 3) << "30, 60 and 90: the run ends before Timer3's tick";
    EXPECT_EQ(s.dueAt(TimerId::Timer1), 120);
    EXPECT_EQ(s.dueAt(TimerId::Timer3), 100) << "left out";
    // The clock stays at the last tick run, neither at 120 nor at Timer3's 100; the caller has to
    // advance it further.
    EXPECT_EQ(s.now(), 90);
}

// Timers of different intervals whose last ticks fall together: ticked one by one they
// tick in the order of the ticks before, and so are they re-armed.
TEST(TimerService, ticksOfSeveralIntervalsRunAtOnceLeaveTheTimersAsTicksOneByOne) {
    for (TieOrder order : {TieOrder::ArmOrder, TieOrder::Random}) {
        TimerService once, stepwise;
        std::uint64_t mask = 0;
        for (TimerService* s : {&once, &stepwise}) {
            // Both services get the same seed, as the comparisons in random order hold only if
            // both shuffle alike.
            s->setTieOrder(order, 7);
            s->enable(TimerId::Gungo); // 10, 20, ... 300
            // At 300 Ttai2 was last armed at 200 and Gungo at 290, so arm order puts Ttai2 first.
            // A run that went by the order of enabling would get this wrong.
            s->enable(TimerId::Ttai2); // 100, 200, 300: armed after Gungo, yet first at 300
            s->enable(TimerId::Sp);    // 70, 140, 210, 280
            s->advanceTo(5, [](TimerId) {});
            s->enable(TimerId::Timer1); // 35, 65, ... 275
            s->enable(TimerId::Tkaku);  // 1005
        }
        for (TimerId id : {TimerId::Ttai2, TimerId::Sp, TimerId::Gungo, TimerId::Timer1})
            mask |= TimerService::bit(id);
        std::vector<TimerId> told;
        std::map<TimerId, std::int64_t> ticks;
        // The counts up to 300 are 30 for Gungo, 3 for Ttai2, 4 for Sp and 9 for Timer1.
        ASSERT_TRUE(once.runTicksAtOnce(mask, 300, [&](TimerId id, std::int64_t n) {
            told.push_back(id);
            ticks[id] = n;
        }));
        std::map<TimerId, std::int64_t> counted;
        std::vector<TimerId> lastOrder; // ticks at 300 and their order there
        stepwise.advanceTo(300, [&](TimerId id) {
            ++counted[id];
            if (stepwise.now() == 300) lastOrder.push_back(id);
        });
        once.advanceTo(300, [](TimerId) { FAIL() << "nothing is due"; });
        EXPECT_EQ(ticks, counted);
        // Timer1 ends at 275 and Sp at 280, so the last two told are the pair that ties at 300. In
        // random order no fixed sequence is expected, just the one the single ticks gave.
        EXPECT_EQ(std::vector<TimerId>(told.end() - 2, told.end()), lastOrder)
            << "Ttai2 and Gungo tick last, at 300, in the same order";
        if (order == TieOrder::ArmOrder) {
            EXPECT_EQ(lastOrder, (std::vector<TimerId>{TimerId::Ttai2, TimerId::Gungo}));
        }
        for (std::size_t i = 0; i < kTimerCount; ++i)
            EXPECT_EQ(once.dueAt(timerAt(i)), stepwise.dueAt(timerAt(i))) << name(timerAt(i));
        EXPECT_EQ(once.now(), stepwise.now());
        // The next thousand milliseconds tie alike, and the shuffles draw alike.
        std::vector<TimerId> a, b;
        // In random order this also requires the run to leave whatever the shuffles draw on as the
        // single ticks leave it; otherwise later ties would part.
        once.advanceTo(1300, [&](TimerId id) { a.push_back(id); });
        stepwise.advanceTo(1300, [&](TimerId id) { b.push_back(id); });
        EXPECT_EQ(a, b);
    }
}

// A run counts the whole intervals in its span exactly, for spans around 2^32 ms and intervals
// from 1 ms up, and leaves the timer due one interval after its last tick.
TEST(TimerService, aRunCountsEveryTickOfItsSpan) {
    const std::int32_t intervals[] = {1, 7, 30, 700, 1000, 65'537, 2'147'483'647};
    const Ms spans[] = {0,          1,          6,          29,         999,
                        4294967295, 4294967296, 4294967297, 8589934591, 1'000'000'000'000};
    for (std::int32_t step : intervals) {
        for (Ms span : spans) {
            TimerService s;
            s.setInterval(TimerId::Ttai, step);
            s.enable(TimerId::Ttai); // first due at `step`
            std::int64_t ticks = 0;
            // Here a single tick is enough to run: span 0 ends at the first due time and must
            // count one, where runTicksAtOnce would decline. The sum is taken in Ms, so the
            // largest interval does not overflow it.
            s.runAtOnce(TimerService::bit(TimerId::Ttai), step + span,
                        [&](TimerId, std::int64_t n) { ticks = n; });
            // The one added is the tick at the start of the span. For 7 ms over 29 ms the ticks
            // are 7, 14, 21, 28 and 35: 29 / 7 + 1 = 5, with the next due at 42 and the clock left
            // at 35, one short of the end at 36.
            EXPECT_EQ(ticks, span / step + 1) << step << " ms over " << span << " ms";
            EXPECT_EQ(s.dueAt(TimerId::Ttai), step + (span / step + 1) * step)
                << step << " ms over " << span << " ms";
            EXPECT_EQ(s.now(), step + span / step * step);
        }
    }
}

} // namespace
} // namespace marovel
