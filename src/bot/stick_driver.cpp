/*
 * Steers a virtual stick towards a goal and notices when the character makes no headway. drive()
 * releases the stick on arrival; otherwise it lets checkProgress() update the sidestep and give-up
 * state before it picks a direction. avoided() reports the goals whose give-up time has not run
 * out.
 */
#include "bot/stick_driver.h"

#include "bot/round_planner.h"
#include "engine/ui/ui_widgets.h"

namespace bot {

void StickDriver::release(engine::VirtualJoystick& stick) {
    steering_ = false;
    stick.release();
}

void StickDriver::checkProgress(std::uint32_t goalId, const glm::vec3& player, float now) {
    // The first call after a release only sets the baseline, so time spent standing still does not
    // count as being stuck.
    if (!steering_) {
        steering_ = true;
        lastCheckedAt_ = player;
        nextCheck_ = now + kCheckEvery;
        return;
    }
    if (now < nextCheck_) return;
    const glm::vec3 moved = player - lastCheckedAt_;
    lastCheckedAt_ = player;
    nextCheck_ = now + kCheckEvery;
    if (glm::length(glm::vec2(moved.x, moved.z)) >= kMinProgress) return;
    // Stuck: alternate the side stepped to, so a corner does not trap the character twice.
    stuckTries_ = goalId == stuckGoal_ ? stuckTries_ + 1 : 1;
    stuckGoal_ = goalId;
    sidestepUntil_ = now + kSidestepFor;
    sidestepSign_ = -sidestepSign_;
    if (stuckTries_ >= kTriesBeforeGivingUp) {
        givenUp_[nextGivenUp_] = {goalId, now + kAvoidFor};
        nextGivenUp_ = (nextGivenUp_ + 1) % givenUp_.size();
        stuckTries_ = 0;
    }
}

// The span points into avoidedNow_, so the next call overwrites it; id 0 marks an unused slot.
std::span<const std::uint32_t> StickDriver::avoided(float now) {
    std::size_t n = 0;
    for (const GivenUp& g : givenUp_)
        if (g.id != 0 && now < g.until) avoidedNow_[n++] = g.id;
    return {avoidedNow_.data(), n};
}

void StickDriver::drive(engine::VirtualJoystick& stick, const Spot& goal, std::uint32_t goalId,
                        const glm::vec3& player, float now) {
    if (RoundPlanner::inside(goal, player)) return release(stick);
    checkProgress(goalId, player, now);
    const glm::vec3 d = goal.standAt - player;
    glm::vec2 dir(d.x, d.z);
    if (glm::length(dir) < 1e-4f) return release(stick);
    dir = glm::normalize(dir);
    // At right angles to the goal: (0, 1) becomes (-1, 0), or (1, 0) when the sign is negative.
    if (now < sidestepUntil_) dir = sidestepSign_ * glm::vec2(-dir.y, dir.x);
    stick.setInput(dir);
}

}  // namespace bot
