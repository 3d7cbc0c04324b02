#pragma once
// The one seeded random generator of an engine, so tests and bots replay exactly.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) : generator(seed) {}
    void Seed(std::uint64_t seed) { generator.seed(seed); }
    // An integer in [min, max); min when the range is empty.
    int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(generator);
    }
    // A float in [min, max].
    float Range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(generator); }
    float value() { return Range(0.f, 1.f); }
    std::mt19937_64& engine() { return generator; }

private:
    std::mt19937_64 generator;
};

}  // namespace engine
