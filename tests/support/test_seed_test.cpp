// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The seed of a randomised test: MAROVEL_TEST_SEED sets it, a value that is no seed is refused
// by name rather than read as some other seed, and a failure says the seed that plays it again.

#include "tests/support/test_seed.h"

#include <cstdlib>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

namespace marovel::testing {
namespace {

// MAROVEL_TEST_SEED as a test sets it, put back as it was afterwards.
class SeedVariable {
  public:
    explicit SeedVariable(const char* value) {
        if (const char* old = std::getenv("MAROVEL_TEST_SEED")) old_ = old;
        set(value);
    }
    ~SeedVariable() { set(old_ ? old_->c_str() : nullptr); }
    SeedVariable(const SeedVariable&) = delete;
    SeedVariable& operator=(const SeedVariable&) = delete;

  private:
    static void set(const char* value) {
        if (value)
            ::setenv("MAROVEL_TEST_SEED", value, 1);
        else
            ::unsetenv("MAROVEL_TEST_SEED");
    }
    std::optional<std::string> old_;
};

TEST(TestSeed, TheVariableSetsTheSeed) {
    const struct {
        const char* text;
        std::optional<std::uint32_t> seed;
    } cases[] = {
        {nullptr, std::nullopt}, {"", std::nullopt},          {"0", 0u},
        {"1234", 1234u},         {"4294967295", 4294967295u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(unset)");
        SeedVariable variable(c.text);
        EXPECT_EQ(TestSeed::fromEnvironment(), c.seed);
        if (c.seed) {
            EXPECT_EQ(TestSeed().value(), *c.seed);
        }
    }
}

TEST(TestSeed, AValueThatIsNoSeedIsRefusedByName) {
    for (const char* text : {"12x", "-1", "4294967296", " 5", "5 ", "0x10", "seed"}) {
        SCOPED_TRACE(text);
        SeedVariable variable(text);
        try {
            TestSeed::fromEnvironment();
            ADD_FAILURE() << "read as a seed";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string(": ") + text), std::string::npos)
                << e.what();
        }
    }
}

TEST(TestSeed, AFailureSaysTheSeedThatPlaysItAgain) {
    SeedVariable variable("987654321");
    EXPECT_NONFATAL_FAILURE(
        {
            const TestSeed seed;
            ADD_FAILURE() << "the test's own failure";
        },
        "seed 987654321: MAROVEL_TEST_SEED=987654321 plays this again");
}

} // namespace
} // namespace marovel::testing
