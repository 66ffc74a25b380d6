// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine/random_source.h"
#include "machine/splitmix64.h"

#include <array>
#include <gtest/gtest.h>
#include <map>

namespace marovel {
namespace {

// Checks the sources of chance: the mapping of 64 random bits to a draw from 0 to n - 1, the
// generator that turns one run seed into a seed per machine, and the two sources built for
// repeatable and for clock-seeded play. Bounds and generator outputs are checked exactly, the
// spread of draws by counting many of them.
TEST(Draw, coversExactlyZeroToNMinusOne) {
    for (std::int16_t n : std::initializer_list<std::int16_t>{2, 3, 5, 9, 12, 14, 20}) {
        EXPECT_EQ(drawFromBits(n, 0), 0);
        EXPECT_EQ(drawFromBits(n, ~0ull), n - 1) << n; // r just below 1
    }
}

TEST(Splitmix64, givesTheReferenceOutputsAndMachineSeedsAreItsOutputsInTurn) {
    std::uint64_t state = 0;
    EXPECT_EQ(splitmix64(state), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(splitmix64(state), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(splitmix64(state), 0x06C45D188009454Full);
    // Machine i of a run seeded with S draws from the (i + 1)-th output: the window seeded with
    // S plays the course of machine 0.
    for (std::uint64_t seed : {0ull, 1ull, 20240501ull, ~0ull}) {
        // splitmix64 advances the state it is given, so it works on a copy and is called once per
        // machine: machineSeed(seed, 2) must equal the third output.
        std::uint64_t s = seed;
        for (std::uint64_t machine = 0; machine < 4; ++machine)
            EXPECT_EQ(machineSeed(seed, machine), splitmix64(s)) << seed << " " << machine;
    }
    static_assert(machineSeed(0, 0) == 0xE220A8397B1DCDAFull, "usable at compile time");
}

TEST(Draw, seededSourceRepeatsForTheSameSeedAndIsRoughlyUniform) {
    SeededSource a(42), b(42), c(43);
    std::array<int, 14> counts{};
    int sameAsOtherSeed = 0;
    for (int i = 0; i < 140'000; ++i) {
        const auto x = a.draw(14);
        ASSERT_EQ(x, b.draw(14));
        sameAsOtherSeed += x == c.draw(14);
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 14);
        ++counts[static_cast<std::size_t>(x)];
    }
    // 140,000 draws over 14 values give 10,000 each on average; the margin of 500 is about five
    // standard deviations. The seeds are fixed, so the counts do not vary from run to run.
    for (int k : counts)
        EXPECT_NEAR(k, 10'000, 500);
    EXPECT_LT(sameAsOtherSeed, 140'000 / 14 + 1000);
}

TEST(Draw, clockSeededDrawsDoNotRepeatWhenTheClockStandsStill) {
    ClockSeededSource frozen([] { return std::uint64_t{1'000'000}; });
    std::map<int, int> counts;
    // -1 is not a possible draw, so the first one never counts as a repeat.
    int repeats = 0, previous = -1;
    for (int i = 0; i < 20'000; ++i) {
        const int x = frozen.draw(20);
        counts[x]++;
        repeats += x == previous;
        previous = x;
    }
    EXPECT_EQ(counts.size(), 20u);
    for (auto [value, count] : counts)
        EXPECT_NEAR(count, 1000, 150) << value;
    EXPECT_NEAR(repeats, 1000, 150); // one in twenty, as for independent draws
}

} // namespace
} // namespace marovel
