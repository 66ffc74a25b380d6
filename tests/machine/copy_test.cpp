// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the machine is one value: made at any moment and given the draws the original
// gets, it takes the very course the original takes from there, tick by tick.
#include "machine/machine.h"
#include "machine/numbers.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace marovel::testing {
namespace {

struct Tick {
    TimerId id;
    Ms at;
    bool operator==(const Tick&) const = default;
};

class TickLog final : public TickObserver {
  public:
    void afterTick(TimerId id, const Machine& m) override { ticks.push_back({id, m.now()}); }
    std::vector<Tick> ticks;
};

// A copy made at some moment, with the original's draws from then on.
struct Copy {
    Copy(const Machine& original, const SeededSource& originalDraws, std::size_t logged)
        : draws(originalDraws), m(original, draws), from(logged) {
        m.setObserver(&log);
    }
    SeededSource draws;
    Machine m;
    TickLog log;
    std::size_t from; // the original's ticks logged before the copy was made
    int strides = 0;
};

struct Case {
    std::uint64_t seed;
    bool skipPolls, fastForward;
    TieOrder tieOrder;
    Ms maxStride; // the moments lie 1 to maxStride ms apart, drawn from the seed
    Ms play;      // ms of play
};

TEST(MachineCopy, takesTheOriginalsCourseFromAnyMoment) {
    const Case cases[] = {
        {11, true, true, TieOrder::ArmOrder, 40, 300'000},
        {12, true, false, TieOrder::ArmOrder, 300, 600'000},
        {13, false, true, TieOrder::Random, 120, 300'000},
        {14, true, true, TieOrder::Random, 9, 60'000},
        {15, false, false, TieOrder::ArmOrder, 900, 900'000},
    };
    constexpr int kFollow = 40; // strides each copy is followed for
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        SeededSource draws(c.seed);
        Machine original(draws);
        original.setSkipIdlePolls(c.skipPolls);
        original.setFastForward(c.fastForward);
        original.timers().setTieOrder(c.tieOrder, c.seed);
        TickLog log;
        original.setObserver(&log);
        original.clickStart();
        std::mt19937_64 strides(c.seed);
        std::deque<std::unique_ptr<Copy>> copies;
        for (Ms t = 0; t < c.play;) {
            copies.push_back(std::make_unique<Copy>(original, draws, log.ticks.size()));
            t += std::uniform_int_distribution<Ms>(1, c.maxStride)(strides);
            original.advanceTo(t);
            for (const auto& copy : copies) {
                copy->m.advanceTo(t);
                ++copy->strides;
                ASSERT_EQ(copy->m.now(), original.now());
                ASSERT_TRUE(copy->m.form() == original.form()) << "at " << t << " ms";
                ASSERT_TRUE(copy->m.timers() == original.timers()) << "at " << t << " ms";
                const std::vector<Tick> since(log.ticks.begin() + static_cast<long>(copy->from),
                                              log.ticks.end());
                ASSERT_EQ(copy->log.ticks, since) << "at " << t << " ms";
            }
            if (copies.front()->strides == kFollow) copies.pop_front();
        }
        EXPECT_GT(numericValue(original.form().date1[board::Games]), c.play / 20'000);
    }
}

// A copy carries the closed state too, and tells no one of its ticks or its close.
TEST(MachineCopy, carriesTheClosedStateAndNoneOfTheWiring) {
    SeededSource draws(3);
    Machine original(draws);
    TickLog log;
    int closes = 0;
    original.setObserver(&log);
    original.setCloseHandler([&] { ++closes; });
    original.clickStart();
    original.advanceTo(10'000);
    const std::size_t logged = log.ticks.size();
    SeededSource copyDraws = draws;
    Machine copy(original, copyDraws);
    copy.advanceTo(20'000);
    copy.clickEnd();
    EXPECT_EQ(log.ticks.size(), logged);
    EXPECT_EQ(closes, 0);
    original.clickEnd();
    EXPECT_EQ(closes, 1);
    Machine closedCopy(original, copyDraws);
    EXPECT_TRUE(closedCopy.closed());
    closedCopy.advanceTo(30'000);
    EXPECT_EQ(closedCopy.now(), original.now()) << "a closed machine's time stands";
}

} // namespace
} // namespace marovel::testing
