// A small seeded random source, so every build synthesises the same sounds on every platform.
#pragma once

#include <cstdint>

namespace sfx {

class Random {
public:
    explicit Random(std::uint32_t seed) : state(seed != 0 ? seed : 0x9e3779b9u) {}

    // xorshift32: its sequence is fixed by the seed, unlike the standard distributions.
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // 0 .. 1.
    float Unit() { return static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24); }
    // -1 .. 1.
    float Signed() { return 2.0f * Unit() - 1.0f; }

private:
    std::uint32_t state;
};

}  // namespace sfx
