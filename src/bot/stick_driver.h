#pragma once

#include <glm/glm.hpp>

#include "bot/level_survey.h"

namespace engine {
class VirtualJoystick;
}

namespace bot {

// Turns "walk to that spot" into stick input, the way a thumb would: full deflection towards the
// spot's marker, released once there. When the character has not moved for a while although
// the stick is held (a wall, a building in the way), it steps aside for a moment, and after a few
// failed tries it says it cannot get there.
class StickDriver {
  public:
    // Once a frame. `now` is real time. True when the character has just failed its last try to
    // get any nearer to the goal.
    bool drive(engine::VirtualJoystick& stick, const Spot& goal, const glm::vec3& player,
               float now);
    void release(engine::VirtualJoystick& stick);
    // Walks `direction` (on the ground, x and z) for `seconds` instead of towards the goal: along
    // a wall to get round its end. Stops early when the character runs into something.
    void walkAside(const glm::vec2& direction, float seconds, float now);

  private:
    enum class Check { Moving, Stuck, GaveUp };
    Check checkProgress(const glm::vec3& player, float now);

    static constexpr float kCheckEvery = 1.0f;
    static constexpr float kMinProgress = 0.3f;
    static constexpr float kSidestepFor = 0.6f;
    static constexpr int kTriesBeforeGivingUp = 3;

    glm::vec3 lastCheckedAt_{0.f};
    float nextCheck_ = 0.f;
    bool steering_ = false;
    float sidestepUntil_ = 0.f;
    float sidestepSign_ = 1.f;
    int stuckTries_ = 0;
    float asideUntil_ = 0.f;
    glm::vec2 aside_{0.f};
};

}  // namespace bot
