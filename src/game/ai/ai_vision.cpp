#include "game/ai/ai_vision.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routines.h"

namespace game::AISystem {

namespace {
constexpr float kCheckInterval = 0.3f;
}  // namespace

namespace {
// Room for a crowded fight, so that the lists do not grow in the middle of one.
constexpr std::size_t kExpectedCandidates = 64;
}  // namespace

void AIVision::start() {
    candidates_.reserve(kExpectedCandidates);
    engine::Routines::start(*this, VisionRoutine());
}

// Disabling stops the routine; a unit switched on again must see again.
void AIVision::onEnable() {
    // On the first enabling start has not run yet and will start the routine itself; without this
    // test two routines would run side by side.
    if (life().started) engine::Routines::start(*this, VisionRoutine());
}

engine::Routine AIVision::VisionRoutine() {
    for (;;) {
        // Waiting comes first, so a new unit sees nothing for the first 0.3 s. The wait also hands
        // control back to the engine on each turn of the endless loop.
        co_await engine::WaitSeconds{kCheckInterval};
        checkSurroundings();
    }
}

void AIVision::checkSurroundings() {
    // A kept target needs no candidates, and they cost the widest query a unit makes; when the
    // target is lost they are gathered before anyone hears of it, as the world stands now.
    const bool kept = canStillSeeRecentTarget();
    std::vector<engine::Collider*>* gathered = kept ? nullptr : &getAllTargets();
    if (!kept) {
        // Emptied before the event, so listeners do not find the lost target still in
        // recentTarget. The event is raised even if there was no target to lose.
        recentTarget.reset();
        onTargetLost.raise();
    }
    // Asked again because a listener may have set a new recentTarget. If none did, the reference
    // is empty and the search goes on.
    if (canStillSeeRecentTarget()) {
        targetDetected = true;
        return;
    }
    std::vector<engine::Collider*>& candidates = gathered ? *gathered : getAllTargets();
    if (findNewTarget(candidates)) {
        // findNewTarget left the list reversed: the preferred candidate that comes last in the
        // engine's order wins; without one, reversing back gives the first acceptable one.
        engine::Transform* chosen = getPriority(candidates);
        if (!chosen) chosen = getLastTarget(candidates);
        recentTarget.reset(chosen);
        targetDetected = true;
        return;
    }
    targetDetected = false;
}

std::vector<engine::Collider*>& AIVision::getAllTargets() {
    engine::Physics::of(world()).overlapSphere(transform().position(), visionRadius, candidates_,
                                               targetMask);
    return candidates_;
}

bool AIVision::findNewTarget(std::vector<engine::Collider*>& candidates) {
    engine::Transform* last = getLastTarget(candidates);
    return !candidates.empty() && last && isTargetWithinRange(*last) && canSeeTarget(*last);
}

bool AIVision::entityCheck(engine::Transform& candidate) {
    return onEntityCheck.ask(&candidate).value_or(true);
}

// The view cone is not tested, so a target may walk behind the unit and still be kept. Attack
// range is tested: with an attackRange of 2 and a visionRadius of 10, a target being chased at 6 m
// fails here at each check, raises onTargetLost and has to be picked again.
bool AIVision::canStillSeeRecentTarget() {
    engine::Transform* current = recentTarget.get();
    return current && isEnemyClose(recentTarget) && canSeeTarget(*current);
}

// Reverses the caller's list in place, so each call searches from the other end. If A, B and C are
// all acceptable, the first call turns the list into C, B, A and returns C; a second call restores
// it and returns A. Null when no candidate is acceptable.
engine::Transform* AIVision::getLastTarget(std::vector<engine::Collider*>& candidates) {
    std::reverse(candidates.begin(), candidates.end());
    for (engine::Collider* c : candidates)
        if (entityCheck(c->transform())) return &c->transform();
    return nullptr;
}

engine::Transform* AIVision::getPriority(const std::vector<engine::Collider*>& candidates) {
    for (engine::Collider* c : candidates)
        if (isTargetPriority(&c->transform()) && entityCheck(c->transform()))
            return &c->transform();
    return nullptr;
}

bool AIVision::isTargetPriority(const engine::Transform* candidate) const {
    return candidate && candidate->gameObject().tag == priority;
}

// Tests the angle only; distance was settled by the sphere query. visionAngle spans both sides, so
// 90 accepts candidates less than 45 degrees off the forward direction.
bool AIVision::isTargetWithinRange(const engine::Transform& candidate) const {
    return engine::Mathf::angle(transform().forward(), getTargetDirection(candidate)) <
           visionAngle * 0.5f;
}

glm::vec3 AIVision::getTargetDirection(const engine::Transform& candidate) const {
    const glm::vec3 self = transform().position();
    glm::vec3 to = candidate.position() - self;
    to.y = 0.f;
    const float length = glm::length(to);
    // Straight above or below: no horizontal direction to speak of.
    return length > 1e-6f ? to / length : glm::vec3(0.f);
}

bool AIVision::canSeeTarget(const engine::Transform& candidate) const {
    const glm::vec3 self = transform().position();
    const glm::vec3 direction = getTargetDirection(candidate);
    if (direction == glm::vec3(0.f)) return true;
    return !engine::Physics::of(world()).raycast(
        self, direction, glm::distance(self, candidate.position()), obstructionMask);
}

bool AIVision::ownColliderWithin(const engine::Transform& target, engine::LayerMask mask) {
    // Asked every frame by the behaviour tree: only the target's colliders are tested.
    return engine::Physics::of(world()).objectOverlapsSphere(
        target.gameObject(), transform().position(), attackRange, mask);
}

bool AIVision::isEnemyClose(const engine::Ref<engine::Transform>& target) {
    const engine::Transform* t = target.get();
    // While targetDetected is false nothing counts as close, so a first target comes from the
    // search and not from canStillSeeRecentTarget.
    return t && ownColliderWithin(*t, targetMask) && targetDetected;
}

bool AIVision::isTargetClose(const engine::Ref<engine::Transform>& target) {
    const engine::Transform* t = target.get();
    return t && ownColliderWithin(*t, engine::LayerMask::all());
}

namespace {
const engine::TypeRegistration<AIVision> reg("AIVision", [](engine::TypeBuilder<AIVision>& t) {
    t.base<engine::Component>()
        .field<&AIVision::visionRadius>("How far the unit sees, metres")
        .field<&AIVision::visionAngle>("Width of the unit's view cone, degrees")
        .field<&AIVision::attackRange>("How close a target must be to be attacked, metres")
        .field<&AIVision::targetMask>("Physics layers of what the unit may target")
        .field<&AIVision::obstructionMask>("Physics layers that block the unit's line of sight")
        .field<&AIVision::priority>("Tag of targets the unit prefers over others")
        .field<&AIVision::targetDetected>("Set by the game: a target is in sight")
        .field<&AIVision::recentTarget>("Set by the game: the target last picked");
    t.method<&AIVision::getAllTargets>("getAllTargets",
                                       "Everything on the target layers within sight radius")
        .method<&AIVision::isEnemyClose>(
            "isEnemyClose", "Whether a target is within attack range on the target layers")
        .method<&AIVision::isTargetClose>("isTargetClose",
                                          "Whether a target is within attack range, on any layer");
});
}  // namespace

}  // namespace game::AISystem
