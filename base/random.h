// The process random generator. std::mt19937's sequence is fixed by the C++ standard, and
// Random(n) is derived from its raw output by our own formula, so a seed gives the same mosaic
// on every machine and standard library.
#pragma once

#include <cstdint>
#include <random>

class RandomGenerator {
public:
    RandomGenerator() { seedFromClock(); }
    explicit RandomGenerator(uint32_t seed) : engine_(seed) {}

    void seed(uint32_t seed) { engine_.seed(seed); }
    void seedFromClock();

    // A whole number 0..n-1 (0 when n <= 0): the high word of raw * n, the uniform multiply-shift.
    int Random(int n)
    {
        if (n <= 0) return 0;
        return static_cast<int>((static_cast<uint64_t>(engine_()) * static_cast<uint32_t>(n)) >> 32);
    }

private:
    std::mt19937 engine_;
};
