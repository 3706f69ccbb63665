#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>

#include "bot/level_survey.h"

namespace engine {
class VirtualJoystick;
}

namespace bot {

// Turns "walk to that spot" into stick input, the way a thumb would: full deflection towards the
// spot's marker, released once there. When the character has not moved for a while although
// the stick is held (a wall, a building in the way), it steps aside for a moment, and after a few
// failed tries it gives up on the goal for a while.
class StickDriver {
  public:
    // Once a frame. `now` is real time.
    void drive(engine::VirtualJoystick& stick, const Spot& goal, std::uint32_t goalId,
               const glm::vec3& player, float now);
    void release(engine::VirtualJoystick& stick);
    // The goals given up on lately.
    std::span<const std::uint32_t> avoided(float now);

  private:
    void checkProgress(std::uint32_t goalId, const glm::vec3& player, float now);

    static constexpr float kCheckEvery = 1.0f;
    static constexpr float kMinProgress = 0.3f;
    static constexpr float kSidestepFor = 0.6f;
    static constexpr int kTriesBeforeGivingUp = 3;
    static constexpr float kAvoidFor = 8.0f;

    glm::vec3 lastCheckedAt_{0.f};
    float nextCheck_ = 0.f;
    bool steering_ = false;
    float sidestepUntil_ = 0.f;
    float sidestepSign_ = 1.f;
    std::uint32_t stuckGoal_ = 0;
    int stuckTries_ = 0;
    // A few goals given up on, each for a while; the oldest makes room for a new one.
    struct GivenUp {
        std::uint32_t id = 0;
        float until = 0.f;
    };
    std::array<GivenUp, 8> givenUp_{};
    std::size_t nextGivenUp_ = 0;
    std::array<std::uint32_t, 8> avoidedNow_{};
};

}  // namespace bot
