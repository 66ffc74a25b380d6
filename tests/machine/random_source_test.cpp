#include "machine/random_source.h"

#include <array>
#include <gtest/gtest.h>
#include <map>

namespace marovel {
namespace {

TEST(Draw, coversExactlyZeroToNMinusOne) {
    for (std::int16_t n : std::initializer_list<std::int16_t>{2, 3, 5, 9, 12, 14, 20}) {
        EXPECT_EQ(drawFromBits(n, 0), 0);
        EXPECT_EQ(drawFromBits(n, ~0ull), n - 1) << n; // r just below 1 // r just below 1
    }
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
    for (int k : counts)
        EXPECT_NEAR(k, 10'000, 500);
    EXPECT_LT(sameAsOtherSeed, 140'000 / 14 + 1000);
}

TEST(Draw, clockSeededDrawsDoNotRepeatWhenTheClockStandsStill) {
    ClockSeededSource frozen([] { return std::uint64_t{1'000'000}; });
    std::map<int, int> counts;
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

TEST(ScriptedSource, givesTheScriptAndFailsLoudlyOnAnotherN) {
    ScriptedSource s{{14, 4}, {12, 1}};
    EXPECT_EQ(s.draw(14), 4);
    try {
        s.draw(9);
        FAIL() << "a draw of another n must fail";
    } catch (const ScriptMismatch& e) {
        EXPECT_EQ(e.drawNumber, 2u);
        EXPECT_EQ(e.scriptN, 12);
        EXPECT_EQ(e.askedN, 9);
    }
    EXPECT_EQ(s.draw(12), 1);
    EXPECT_THROW(s.draw(14), ScriptExhausted);
}

} // namespace
} // namespace marovel
