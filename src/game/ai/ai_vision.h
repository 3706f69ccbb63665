#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/reflect/values.h"
#include "engine/routine/routine.h"
#include "game/ai/answer_event.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game::AISystem {

// A unit's perception. Every 0.3 s it keeps its target while that target stays within attack
// range and in sight, or else picks a new one in its vision cone, preferring the `priority` tag.
// Which objects count is left to physics layers and the owner's entity check.
class AIVision : public engine::Component {
  public:
    // Fields are described where they are registered, in ai_vision.cpp.
    float visionRadius = 0.f;
    float visionAngle = 0.f;
    float attackRange = 0.f;
    engine::LayerMask targetMask;
    engine::LayerMask obstructionMask;
    std::string priority;
    bool targetDetected = false;
    engine::Ref<engine::Transform> recentTarget;

    // Raised at every check that cannot keep the current target.
    engine::Event<> onTargetLost;
    // Asked whether a candidate is acceptable; acceptable when nobody answers.
    AnswerEvent<bool, engine::Transform*> onEntityCheck;

    // The colliders within the vision radius on the target layers, in the engine's order. The
    // list is the vision's own and is refilled by the next call.
    std::vector<engine::Collider*>& getAllTargets();
    // Within attack range on the target layers, while a target is detected.
    bool isEnemyClose(const engine::Ref<engine::Transform>& target);
    // Within attack range on any layer; also serves for objects that are no targets.
    bool isTargetClose(const engine::Ref<engine::Transform>& target);

    void start() override;
    void onEnable() override;

  private:
    engine::Routine VisionRoutine();
    void checkSurroundings();
    bool findNewTarget(std::vector<engine::Collider*>& candidates);
    bool entityCheck(engine::Transform& candidate);
    bool canStillSeeRecentTarget();
    engine::Transform* getLastTarget(std::vector<engine::Collider*>& candidates);
    engine::Transform* getPriority(const std::vector<engine::Collider*>& candidates);
    bool isTargetPriority(const engine::Transform* candidate) const;
    bool isTargetWithinRange(const engine::Transform& candidate) const;
    glm::vec3 getTargetDirection(const engine::Transform& candidate) const;
    bool canSeeTarget(const engine::Transform& candidate) const;
    // Whether a collider of `target`'s own object lies within attack range on `mask`.
    bool ownColliderWithin(const engine::Transform& target, engine::LayerMask mask);

    // Kept between checks so that looking around allocates nothing once warmed up.
    std::vector<engine::Collider*> candidates_;
};

}  // namespace game::AISystem
