#pragma once
// Seeded random generators, so tests and bots replay exactly. A run keeps separate streams
// (Engine::random, Engine::cosmetic, and those of its users) so that how often one is drawn
// from never shifts what another gives.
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

    // The seed of stream `stream` of a run seeded with `seed` (stream 0 is the seed itself):
    // nearby seeds and streams give unrelated ones.
    static constexpr std::uint64_t StreamSeed(std::uint64_t seed, std::uint64_t stream) {
        if (stream == 0) return seed;
        std::uint64_t z = seed + stream * 0x9E3779B97F4A7C15ull;  // splitmix64
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::mt19937_64 generator;
};

}  // namespace engine
