#include "bot/stick_driver.h"

#include "bot/round_planner.h"
#include "engine/ui/ui_widgets.h"

namespace bot {

void StickDriver::release(engine::VirtualJoystick& stick) {
    steering_ = false;
    stick.release();
}

void StickDriver::walkAside(const glm::vec2& direction, float seconds, float now) {
    aside_ = direction;
    asideUntil_ = now + seconds;
}

StickDriver::Check StickDriver::checkProgress(const glm::vec3& player, float now) {
    if (!steering_) {
        steering_ = true;
        stuckTries_ = 0;
        lastCheckedAt_ = player;
        nextCheck_ = now + kCheckEvery;
        return Check::Moving;
    }
    if (now < nextCheck_) return Check::Moving;
    const glm::vec3 moved = player - lastCheckedAt_;
    lastCheckedAt_ = player;
    nextCheck_ = now + kCheckEvery;
    if (glm::length(glm::vec2(moved.x, moved.z)) >= kMinProgress) return Check::Moving;
    // Stuck: alternate the side stepped to, so a corner does not trap the character twice. The
    // tries count until a goal is reached, whatever the goal: stepping aside along a fence brings
    // another item behind it nearest, and the goal swaps to and fro with every step.
    sidestepUntil_ = now + kSidestepFor;
    sidestepSign_ = -sidestepSign_;
    if (++stuckTries_ < kTriesBeforeGivingUp) return Check::Stuck;
    stuckTries_ = 0;
    return Check::GaveUp;
}

bool StickDriver::drive(engine::VirtualJoystick& stick, const Spot& goal, const glm::vec3& player,
                        float now) {
    if (RoundPlanner::inside(goal, player)) {
        release(stick);
        return false;
    }
    const Check check = checkProgress(player, now);
    if (check != Check::Moving) asideUntil_ = 0.f;
    if (now < asideUntil_) {
        stick.setInput(aside_);
        return false;
    }
    const glm::vec3 d = goal.standAt - player;
    glm::vec2 dir(d.x, d.z);
    if (glm::length(dir) < 1e-4f) {
        release(stick);
        return check == Check::GaveUp;
    }
    dir = glm::normalize(dir);
    if (now < sidestepUntil_) dir = sidestepSign_ * glm::vec2(-dir.y, dir.x);
    stick.setInput(dir);
    return check == Check::GaveUp;
}

}  // namespace bot
