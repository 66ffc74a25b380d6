#pragma once

#include <cstdint>

namespace marovel::sim {

// The seed of machine i: the (i + 1)-th output of splitmix64 started from the run's seed, so
// that machines draw independent streams and a machine's draws depend on the seed and i alone.
constexpr std::uint64_t machineSeed(std::uint64_t seed, std::uint64_t machine) {
    std::uint64_t z = seed + (machine + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace marovel::sim
