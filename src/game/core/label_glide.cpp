#include "game/core/label_glide.h"

#include <glm/geometric.hpp>

#include "engine/core/mathf.h"

namespace game {

namespace {

// The pace of the approach: a trade of places is nine tenths done in about 0.14 s, quick
// enough that the eye reads it as the same panel moving, slow enough that it reads as a move.
constexpr float kSmoothSeconds = 0.07f;
// How fast a settled place may move and still be the view's drift rather than a change of place,
// in screen heights a second: the follow of the player moves it less than this; a trade of
// places, or a panel let go at the screen's edge, moves it by about a panel's size at once.
constexpr float kDriftHeights = 1.25f;
// The fastest slide, in screen heights a second: a trade across a third of the screen still
// takes a fifth of a second rather than reading as a leap.
constexpr float kTopSpeedHeights = 2.5f;
// Nearer than this the panel is where it belongs: a tenth of a pixel shows as nothing.
constexpr float kLandPixels = 0.1f;

}  // namespace

glm::vec2 LabelGlide::step(glm::vec2 target, float seconds, float height) {
    if (placed_) {
        const glm::vec2 moved = target - target_;
        if (glm::length(moved) <= kDriftHeights * height * seconds) shown_ += moved;
        glm::vec3 velocity{velocity_, 0.f};
        shown_ = engine::Mathf::smoothDamp(glm::vec3{shown_, 0.f}, glm::vec3{target, 0.f}, velocity,
                                           kSmoothSeconds, kTopSpeedHeights * height, seconds);
        velocity_ = velocity;
    }
    if (!placed_ || glm::length(target - shown_) < kLandPixels) {
        shown_ = target;
        velocity_ = glm::vec2(0.f);
    }
    target_ = target;
    placed_ = true;
    return shown_;
}

void LabelGlide::reset() { placed_ = false; }

}  // namespace game
