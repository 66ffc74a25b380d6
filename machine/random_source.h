// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

namespace marovel {

// Every random decision of the machine is one Draw(n): a whole number from 0 to n - 1.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual std::int16_t draw(std::int16_t n) = 0;
};

// floor(n * r) in double precision, r a single-precision value in [0, 1) made of 24 random bits.
std::int16_t drawFromBits(std::int16_t n, std::uint64_t bits);

// The window's source: every draw re-seeds from the clock. The clock reading is mixed into
// the state the generator already has, so two draws made in the same clock instant still
// differ and are independent of each other.
class ClockSeededSource final : public RandomSource {
  public:
    using Clock = std::function<std::uint64_t()>; // any reading that moves, e.g. nanoseconds
    explicit ClockSeededSource(Clock clock);
    std::int16_t draw(std::int16_t n) override;

  private:
    Clock clock_;
    std::uint64_t state_;
};

// A repeatable source for the simulator: the same seed gives the same draws.
class SeededSource final : public RandomSource {
  public:
    explicit SeededSource(std::uint64_t seed) : state_(seed) {}
    std::int16_t draw(std::int16_t n) override;

  private:
    std::uint64_t state_;
};

} // namespace marovel
