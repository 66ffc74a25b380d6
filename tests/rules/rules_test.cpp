// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table of rules and its exact fractions.
#include "rules/rational.h"
#include "rules/rules.h"

#include <cmath>
#include <gtest/gtest.h>

namespace marovel::testing {
namespace {

// Checks the built-in table kMarovel, from the numbers its label texts claim to its symbol set and
// lottery rows, and then the Rational type that the theory's fractions are made of. Part of the
// table is read in constant expressions, so a payout label that disagrees with the payout stops
// the build.
TEST(Rules, theLabelsClaimWhatTheirTextsSay) {
    constexpr Claims c = claimsOf(kMarovel.labels);
    EXPECT_EQ(c.oddsOutside, 58.14);
    EXPECT_EQ(c.oddsInside, 7.41);
    EXPECT_EQ(c.kakuhenPercent, 48.6);
    static_assert(claimsOf(kMarovel.labels).payout == kMarovel.payout,
                  "the payout label shows the payout");
    // -1 means there is no such number: one text has no digits, the other has nothing at index 2.
    EXPECT_EQ(claimedNumber("no number", 0), -1);
    EXPECT_EQ(claimedNumber("1/2", 2), -1);
}

TEST(Rules, symbolSetsCountTheirMembersInRisingOrder) {
    constexpr Symbols s = kMarovel.kakuhenSymbols; // d-th: the re-lottery's symbol 2d + 1
    EXPECT_EQ(s.size(), 5);
    for (int d = 0; d < 5; ++d)
        EXPECT_EQ(s.at(d), 2 * d + 1);
    // Past the last member the answer is -1, not an exception.
    EXPECT_EQ(s.at(5), -1);
    EXPECT_TRUE(kMarovel.kakuhenSymbols.contains(9));
    EXPECT_FALSE(kMarovel.kakuhenSymbols.contains(11)) << "11 is odd but a normal symbol";
    // Order goes by value, not by the order of listing.
    EXPECT_EQ(Symbols({13, 0}).at(0), 0);
    EXPECT_EQ(Symbols({}).size(), 0);
    EXPECT_THROW(Symbols({14}), std::out_of_range);
    EXPECT_THROW(Symbols({-1}), std::out_of_range);
}

TEST(Rules, everyRowOfTheLotteryIsOnItsOwnSide) {
    for (Action a : kMarovel.hitRows)
        EXPECT_TRUE(isHit(a));
    for (Action a : kMarovel.missRows)
        EXPECT_FALSE(isHit(a));
    EXPECT_TRUE(kMarovel.mode[kOutside].forcedReach.wins(1));
    EXPECT_FALSE(kMarovel.mode[kOutside].forcedReach.wins(0));
    EXPECT_FALSE(kMarovel.mode[kOutside].forcedReach.wins(2));
}

// The figures' fractions grow past 128 bits (a dry spell's chance of lasting 1000 games) and
// stay exact.
TEST(Rational, staysExactFarBeyondSixtyFourBits) {
    const Rational p = pow(Rational(1487, 1512), 999);
    // The value is near 6e-8, so the ratio is compared with 1 to make the tolerance relative.
    // Numerator and denominator each lie far beyond a double's range.
    EXPECT_NEAR(p.toDouble() / std::pow(1487.0 / 1512.0, 999), 1, 1e-12);
    EXPECT_EQ(p * pow(Rational(1512, 1487), 999), Rational(1));
    const Rational big = pow(Rational(2), 130) + Rational(1, 3);
    EXPECT_EQ((big - pow(Rational(2), 130)).str(), "1/3");
}

TEST(Rational, printsInLowestTermsWithTheSignInFront) {
    EXPECT_EQ(Rational(50, 3024).str(), "25/1512");
    EXPECT_EQ(Rational(-22, 6).str(), "-11/3");
    // The sign moves to the numerator, and a denominator of 1 is not printed.
    EXPECT_EQ(Rational(6, -3).str(), "-2");
    EXPECT_EQ((Rational(1, 6) + Rational(1, 3)).str(), "1/2");
    EXPECT_EQ(Rational(1, 3).toDouble(), 1.0 / 3);
    EXPECT_THROW(Rational(1, 0), std::domain_error);
    EXPECT_THROW(Rational(1) / Rational(0), std::domain_error);
}

} // namespace
} // namespace marovel::testing
