#include "random_source.h"

#include <cmath>

namespace marovel {
namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

std::int16_t drawFromBits(std::int16_t n, std::uint64_t bits) {
    const float r = static_cast<float>(bits >> 40) * 0x1.0p-24f; // 24 bits: exact, below 1
    return static_cast<std::int16_t>(std::floor(static_cast<double>(n) * static_cast<double>(r)));
}

ClockSeededSource::ClockSeededSource(Clock clock) : clock_(std::move(clock)), state_(clock_()) {}

std::int16_t ClockSeededSource::draw(std::int16_t n) {
    // Re-seed from the clock on top of the running state, then draw.
    state_ ^= clock_() * 0xD1B54A32D192ED03ull;
    return drawFromBits(n, splitmix64(state_));
}

std::int16_t SeededSource::draw(std::int16_t n) {
    return drawFromBits(n, splitmix64(state_));
}

ScriptExhausted::ScriptExhausted(std::size_t number)
    : std::runtime_error("the draw script ran out at draw " + std::to_string(number)),
      drawNumber(number) {}

ScriptMismatch::ScriptMismatch(std::size_t number, std::int16_t script, std::int16_t asked)
    : std::runtime_error("draw " + std::to_string(number) + ": the script holds Draw(" +
                         std::to_string(script) + ") but the machine asked for Draw(" +
                         std::to_string(asked) + ")"),
      drawNumber(number), scriptN(script), askedN(asked) {}

std::int16_t ScriptedSource::draw(std::int16_t n) {
    const std::size_t number = used_ + 1;
    if (pending_.empty()) throw ScriptExhausted(number);
    const ScriptedDraw next = pending_.front();
    if (next.n != n) throw ScriptMismatch(number, next.n, n);
    pending_.pop_front();
    used_ = number;
    return next.value;
}

} // namespace marovel
