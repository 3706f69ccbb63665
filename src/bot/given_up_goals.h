#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace bot {

class LevelSurvey;

// The sources the bot has given up on in this visit of a level: a pickup behind a fence stays
// out of reach however often the bot walks up to it, so it is passed over for as long as it lies
// where it was given up. One knocked elsewhere (a projectile, a wave of the crowd) is tried again.
class GivenUpGoals {
  public:
    GivenUpGoals();

    void add(std::uint32_t id, const glm::vec3& where);
    void forget(std::uint32_t id);
    void clear() { goals_.clear(); }
    // The sources of `survey` still lying where they were given up; goals no longer in the level
    // are forgotten.
    std::span<const std::uint32_t> avoided(const LevelSurvey& survey);

  private:
    struct Goal {
        std::uint32_t id = 0;
        glm::vec3 where{0.f};
    };
    std::vector<Goal> goals_;
    std::vector<std::uint32_t> avoided_;
};

}  // namespace bot
