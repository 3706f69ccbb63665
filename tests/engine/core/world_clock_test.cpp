#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"

namespace {

// Draws from the random source and reads the clock in every update of its world.
class Sampler : public engine::Component {
  public:
    std::vector<float> draws;
    std::vector<float> times;
    void update() override {
        draws.push_back(world().random().value());
        times.push_back(clock().time);
    }
};

engine::WorldConfig seeded(std::uint64_t seed) {
    engine::WorldConfig config;
    config.seed = seed;
    return config;
}

std::vector<float> loneDraws(std::uint64_t seed, float dt, int frames) {
    engine::World world(seeded(seed));
    Sampler& s = world.scene().createObject("S").addComponent<Sampler>();
    for (int i = 0; i < frames; ++i) world.frame(dt);
    // The draws are copied out before the world, and the sampler in it, is destroyed.
    return s.draws;
}

TEST(WorldClockTest, TwoWorldsSteppedAlternatelyKeepTheirOwnClocksAndRandomSequences) {
    // The frame counts match the run below: a gets 2 + 4 = 6 frames, b gets 4.
    const std::vector<float> expectedA = loneDraws(7, 0.1f, 6);
    const std::vector<float> expectedB = loneDraws(9, 0.05f, 4);

    engine::World a(seeded(7));
    Sampler& sa = a.scene().createObject("S").addComponent<Sampler>();
    a.frame(0.1f);
    a.frame(0.1f);
    // A second world starting up leaves the first one's clock and sequence alone.
    engine::World b(seeded(9));
    Sampler& sb = b.scene().createObject("S").addComponent<Sampler>();
    for (int i = 0; i < 4; ++i) {
        a.frame(0.1f);
        b.frame(0.05f);
    }
    // The first frame is number 0 at time 0, so six frames end at number 5 and 5 * 0.1 = 0.5, and
    // four end at 3 and 0.15.
    EXPECT_EQ(a.clock().frameCount, 5);
    EXPECT_EQ(b.clock().frameCount, 3);
    EXPECT_NEAR(a.clock().time, 0.5f, 1e-5f);
    EXPECT_NEAR(b.clock().time, 0.15f, 1e-5f);
    EXPECT_NEAR(sa.times.back(), 0.5f, 1e-5f);
    EXPECT_NEAR(sb.times.back(), 0.15f, 1e-5f);
    // Exact equality is intended: the same seed has to give the same floats, and equal lengths
    // show that no update was missed.
    EXPECT_EQ(sa.draws, expectedA);
    EXPECT_EQ(sb.draws, expectedB);
}

// Notes its world's clock and draws from its random source when it wakes, which may be outside
// any frame of that world.
class Waker : public engine::Component {
  public:
    float wokeAt = -1.f;
    long wokeInFrame = -2;
    float draw = -1.f;
    void awake() override {
        wokeAt = clock().time;
        wokeInFrame = clock().frameCount;
        draw = world().random().value();
    }
};

TEST(WorldClockTest, AnObjectMadeInAWorldNotBeingSteppedWakesOnThatWorldsClockAndSource) {
    engine::World a(seeded(7));
    for (int i = 0; i < 3; ++i) a.frame(0.1f);
    // The newer world is the running one between frames; the object is made in the older one.
    engine::World b(seeded(9));
    b.frame(0.05f);
    b.frame(0.05f);
    const Waker& w = a.scene().createObject("W").addComponent<Waker>();
    EXPECT_NEAR(w.wokeAt, 0.2f, 1e-5f);
    EXPECT_EQ(w.wokeInFrame, 2);
    EXPECT_EQ(w.draw, engine::Random(7).value());
}

}  // namespace
