#include "game/core/label_glide.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

constexpr float kDt = 1.f / 60.f;
// A phone's screen height.
constexpr float kHeight = 960.f;

// Nothing pushes the panel: it shows exactly its own place every frame, from the first.
TEST(LabelGlideTest, AnUnpushedPanelSitsExactlyAtItsPlace) {
    game::LabelGlide glide;
    for (int frame = 0; frame < 30; ++frame)
        EXPECT_EQ(glide.step({0, 0}, kDt, kHeight), glm::vec2(0, 0));
}

// Its first step shows where it was settled: it was not on show, so it has nowhere to come
// from; after a reset, the same.
TEST(LabelGlideTest, APanelNewlyShownStandsAtOnceWhereItWasSettled) {
    game::LabelGlide glide;
    EXPECT_EQ(glide.step({0, 54}, kDt, kHeight), glm::vec2(0, 54));
    glide.step({0, -56}, kDt, kHeight);
    glide.reset();
    EXPECT_EQ(glide.step({14, 0}, kDt, kHeight), glm::vec2(14, 0));
}

// A trade of places (or a panel pinned at the screen's edge let go when its station leaves the
// screen) moves the target far at once: the panel slides there over several frames, each step
// a small share of the way, never past it, and then stands exactly on it.
TEST(LabelGlideTest, AFarMoveIsSpreadOverSeveralFramesAndLandsExactly) {
    struct Case {
        const char* name;
        glm::vec2 from, to;
    };
    const Case cases[] = {
        {"down past another panel", {0, -56}, {0, 54}},
        {"back to its own place", {120, 0}, {0, 0}},
        {"both ways", {0, 0}, {-99, 44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::LabelGlide glide;
        glide.step(c.from, kDt, kHeight);
        const float far = glm::length(c.to - c.from);
        glm::vec2 was = c.from;
        int frames = 0;
        while (was != c.to && frames < 120) {
            const glm::vec2 at = glide.step(c.to, kDt, kHeight);
            ++frames;
            EXPECT_LT(glm::length(at - was), 0.25f * far) << "frame " << frames;
            // Straight toward the target, never beyond it.
            EXPECT_LE(glm::length(c.to - at), glm::length(c.to - was) + 1e-4f);
            EXPECT_LE(glm::dot(c.to - at, c.to - c.from), glm::dot(c.to - c.from, c.to - c.from));
            EXPECT_GE(glm::dot(c.to - at, c.to - c.from), 0.f);
            was = at;
        }
        EXPECT_EQ(was, c.to);
        EXPECT_GE(frames, 6) << "too quick to read as a slide";
        EXPECT_LE(frames, 30) << "half a second is a lag, not a slide";
        // Most of the way in a short time: at 0.15 s it is nine tenths there.
        game::LabelGlide again;
        again.step(c.from, kDt, kHeight);
        glm::vec2 at = c.from;
        for (int f = 0; f < 9; ++f) at = again.step(c.to, kDt, kHeight);
        EXPECT_LT(glm::length(c.to - at), 0.1f * far);
    }
}

// Held at the screen's edge while the view turns, a panel's target drifts a few pixels a frame:
// the panel keeps to it instead of trailing it past the edge. A trade in the middle of the drift
// is still slid.
TEST(LabelGlideTest, ADriftingTargetIsKeptToAndATradeInItSlid) {
    game::LabelGlide glide;
    glm::vec2 target{30, 0};
    glide.step(target, kDt, kHeight);
    for (int frame = 0; frame < 20; ++frame) {
        target.x += 10.f;
        const glm::vec2 at = glide.step(target, kDt, kHeight);
        EXPECT_NEAR(at.x, target.x, 0.1f) << frame;
        EXPECT_EQ(at.y, 0.f) << frame;
    }
    const glm::vec2 was = target;
    target += glm::vec2{10.f, 60.f};
    const glm::vec2 at = glide.step(target, kDt, kHeight);
    EXPECT_LT(glm::length(at - was), 0.25f * glm::length(target - was));
}

// A frame's time of zero (the first frame, a stopped clock) moves nothing.
TEST(LabelGlideTest, NoTimeNoMove) {
    game::LabelGlide glide;
    glide.step({0, 0}, kDt, kHeight);
    EXPECT_EQ(glide.step({0, 80}, 0.f, kHeight), glm::vec2(0, 0));
}

}  // namespace
