#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Seeded random source: the same seed gives the same game. Each world has its own (World::random).
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t seed) { engine_.seed(seed); }

    // Uniform in [0, 1].
    float value() { return std::uniform_real_distribution<float>(0.f, 1.f)(engine_); }
    // Uniform in [min, max].
    float range(float min, float max) { return min + (max - min) * value(); }
    // Uniform integer in [min, max), like the engines designers know; min when the range is empty.
    int rangeInt(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine_);
    }

  private:
    std::mt19937_64 engine_;
};

}  // namespace engine
