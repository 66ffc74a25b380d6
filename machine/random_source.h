#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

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

struct ScriptedDraw {
    std::int16_t n;
    std::int16_t value;
};

// The script ran out: the machine asked for a draw the script does not hold.
class ScriptExhausted : public std::runtime_error {
  public:
    explicit ScriptExhausted(std::size_t drawNumber);
    std::size_t drawNumber; // 1-based number of the draw that was asked for
};

// The machine asked for Draw(n) where the script holds a draw of another n.
class ScriptMismatch : public std::runtime_error {
  public:
    ScriptMismatch(std::size_t drawNumber, std::int16_t scriptN, std::int16_t askedN);
    std::size_t drawNumber; // 1-based
    std::int16_t scriptN;
    std::int16_t askedN;
};

// Tests and replays: returns the given values in order, and fails loudly when the machine
// asks for a different n than the script holds next, or for more draws than it holds.
class ScriptedSource final : public RandomSource {
  public:
    ScriptedSource() = default;
    ScriptedSource(std::initializer_list<ScriptedDraw> draws) : pending_(draws) {}
    void push(std::int16_t n, std::int16_t value) { pending_.push_back({n, value}); }
    std::int16_t draw(std::int16_t n) override;

    std::size_t remaining() const { return pending_.size(); }
    std::size_t used() const { return used_; }

  private:
    std::deque<ScriptedDraw> pending_;
    std::size_t used_ = 0;
};

} // namespace marovel
