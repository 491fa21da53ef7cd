// A small seeded random source for shakes: the same seed gives the same numbers with every standard library.
#pragma once

#include <cstdint>

namespace engine {

// splitmix64; std:: distributions are left out because their output differs between library implementations.
class TweenRandom {
public:
    explicit TweenRandom(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    // Uniform in [low, high).
    float Range(float low, float high) { return low + (high - low) * Unit(); }

private:
    std::uint64_t state;
};

}  // namespace engine
