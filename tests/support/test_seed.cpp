// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/test_seed.h"

#include <charconv>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string_view>

namespace marovel::testing {
namespace {

// Settles a test's seed once, from the environment or else the random device, and keeps a scoped
// trace naming it for as long as the object lives. A malformed variable throws out of the
// constructor instead of falling back to a random seed.
std::uint32_t chosen() {
    if (const auto seed = TestSeed::fromEnvironment()) return *seed;
    return std::random_device{}();
}

std::string told(std::uint32_t seed) {
    const std::string s = std::to_string(seed);
    ::testing::Test::RecordProperty("seed", s);
    return "seed " + s + ": MAROVEL_TEST_SEED=" + s + " plays this again";
}

} // namespace

// The trace's text is built from value_, so value_ must stay declared before trace_.
TestSeed::TestSeed(const char* file, int line)
    : value_(chosen()), trace_(file, line, told(value_)) {}

std::optional<std::uint32_t> TestSeed::fromEnvironment() {
    const char* text = std::getenv("MAROVEL_TEST_SEED");
    if (!text || !*text) return std::nullopt;
    const std::string_view s(text);
    std::uint32_t seed = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), seed);
    // Both checks are needed: "4294967296" sets the error, while "12x" parses as 12 without one
    // and is caught only because end stops at the x.
    if (error != std::errc() || end != s.data() + s.size())
        throw std::runtime_error("MAROVEL_TEST_SEED is not a seed (a whole number from 0 to "
                                 "4294967295): " +
                                 std::string(s));
    return seed;
}

} // namespace marovel::testing
