// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seed of a randomised test: MAROVEL_TEST_SEED when it is set, to play a failure again, or
// else a fresh one from the system. Either way every failure of the test while it lives says
// it ("seed 1234: MAROVEL_TEST_SEED=1234 plays this again"), and the test's XML report keeps
// it as property `seed`.

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace marovel::testing {

class TestSeed {
  public:
    explicit TestSeed(const char* file = __builtin_FILE(), int line = __builtin_LINE());
    TestSeed(const TestSeed&) = delete;
    TestSeed& operator=(const TestSeed&) = delete;

    std::uint32_t value() const { return value_; }

    // MAROVEL_TEST_SEED's value: none when unset or empty; throws std::runtime_error, naming
    // it, when it is not a whole number from 0 to 4294967295.
    static std::optional<std::uint32_t> fromEnvironment();

  private:
    std::uint32_t value_;
    ::testing::ScopedTrace trace_;
};

} // namespace marovel::testing
