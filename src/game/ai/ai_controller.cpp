/*
 * Runs a unit from a behaviour tree that awake builds once and update ticks. The tree reads health
 * from EntityStatus and detection from AIVision, then acts through virtual hooks that steer the
 * NavAgent and the animator. Work that outlasts a tick, the attack period and the sinking of a
 * dead body, runs in routines beside the tree; _alreadyAttacked and _deathTrigger keep later ticks
 * from starting it twice.
 */
#include "game/ai/ai_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/bt/behavior_tree_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routines.h"
#include "game/ai/ai_vision.h"
#include "game/ai/entity_status.h"

namespace game::AISystem {

namespace {

using engine::bt::TaskStatus;
constexpr float kSinkDelay = 2.f;
constexpr int kSinkSteps = 400;

// A candidate a unit may pick: something with a status that is neither invulnerable nor dead. A
// candidate without a status cannot be fought and is passed over.
bool acceptsEntity(engine::Transform* candidate) {
    if (!candidate) return false;
    const EntityStatus* status = candidate->gameObject().getComponent<EntityStatus>();
    return status && !status->isInvulnerable && !status->isDead();
}
// The one filter every unit shares; its address is the subscription key.
const auto kEntityFilter = &acceptsEntity;

// Turns `current` towards `wanted` by at most `maxRadians`, keeping the length of `current`.
glm::vec3 rotateTowards(const glm::vec3& current, const glm::vec3& wanted, float maxRadians) {
    const float length = glm::length(current);
    const float wantedLength = glm::length(wanted);
    // A zero vector has no direction, and dividing by its length would give NaN, so the facing
    // stays as it is.
    if (length < 1e-6f || wantedLength < 1e-6f) return current;
    const glm::vec3 from = current / length;
    const glm::vec3 to = wanted / wantedLength;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN.
    const float angle = std::acos(std::clamp(glm::dot(from, to), -1.f, 1.f));
    // The end of a turn lands exactly on the wanted direction: with maxRadians 0.1, a gap of 0.08
    // closes here, while 0.5 shrinks to 0.4 below.
    if (angle <= maxRadians) return to * length;
    glm::vec3 axis = glm::cross(from, to);
    // Facing straight away: turn about the vertical.
    if (glm::length(axis) < 1e-6f) axis = glm::vec3(0.f, 1.f, 0.f);
    return glm::angleAxis(maxRadians, glm::normalize(axis)) * from * length;
}

}  // namespace

engine::Animator* AIController::_animator() const { return getComponent<engine::Animator>(); }
AIVision* AIController::_vision() const { return getComponent<AIVision>(); }
engine::NavAgent* AIController::_agent() const { return getComponent<engine::NavAgent>(); }
engine::Rigidbody* AIController::_rigidBody() const { return getComponent<engine::Rigidbody>(); }
engine::Collider* AIController::_collider() const { return getComponent<engine::Collider>(); }
EntityStatus* AIController::_status() const { return getComponent<EntityStatus>(); }

engine::Animator& AIController::animator() const {
    return need(animator_.get(*this), "an Animator");
}
AIVision& AIController::vision() const { return need(vision_.get(*this), "an AIVision"); }
engine::NavAgent& AIController::agent() const { return need(agentIfAny(), "a NavAgent"); }
engine::NavAgent* AIController::agentIfAny() const { return agent_.get(*this); }
EntityStatus& AIController::status() const { return need(status_.get(*this), "an EntityStatus"); }

void AIController::awake() {
    init();
    buildTree();
    vision().onTargetLost.subscribe<&AIController::cancelAttack>(this);
    // Without this answer AIVision would accept dead and invulnerable candidates too, because its
    // entityCheck defaults to true.
    vision().onEntityCheck.subscribe(&kEntityFilter, kEntityFilter);
}

void AIController::update() { _tree.tick(); }

// The selector takes the first branch that does not fail, so order is priority: death, chase,
// attack, rally point, standing still. The chase branch stores the target before testing the
// distance, and the attack branch relies on that. The "Target Close" step passes while the target
// is out of attack range; once it is in range the branch fails and the attack branch gets its
// turn. There a moving unit spends the tick on halting and attacks only when isMoving says false.
void AIController::buildTree() {
    _tree = engine::bt::BehaviorTreeBuilder()
                .selector("selector")
                .sequence("sequence")
                .condition("is dead", [this] { return status().isDead(); })
                .action("dead", [this] { return die(); })
                .end()
                .sequence("sequence")
                .condition("Target Detected", [this] { return vision().targetDetected; })
                .action("Define Target",
                        [this] {
                            target = vision().recentTarget;
                            return TaskStatus::Success;
                        })
                .condition("Target Close", [this] { return !vision().isTargetClose(target); })
                .action("Chase Target",
                        [this] {
                            onChaseTarget(target);
                            return TaskStatus::Success;
                        })
                .end()
                .sequence("sequence")
                .condition("Target Detected", [this] { return vision().targetDetected; })
                .selector("selector")
                .sequence("sequence")
                .condition("Is Moving", [this] { return isMoving(); })
                .action([this] { return halt(); })
                .end()
                .sequence("sequence")
                .action([this] { return attackTarget(); })
                .end()
                .end()
                .end()
                .sequence("sequence")
                .condition("Target Not Close", [this] { return rallyPointOutOfReach(); })
                .action("Chase target",
                        [this] {
                            onChaseTarget(rallyPoint);
                            return TaskStatus::Success;
                        })
                .end()
                .sequence("sequence")
                .action([this] {
                    cancelAttack();
                    onHalt();
                    return TaskStatus::Success;
                })
                .end()
                .end()
                .build();
}

// An unset or inactive rally point counts as nowhere to go, so the tree falls through to standing.
// Arrival means a collider of the point's object within attackRange.
bool AIController::rallyPointOutOfReach() {
    const engine::Transform* point = rallyPoint.get();
    return point && point->gameObject().activeInHierarchy() && !vision().isTargetClose(rallyPoint);
}

// Later ticks find _deathTrigger set and still report Success, which keeps the selector on this
// branch, so a dead unit neither chases nor attacks.
TaskStatus AIController::die() {
    if (_deathTrigger) return TaskStatus::Success;
    _deathTrigger = true;
    onDeath();
    // Vision searches by layer mask, so units whose targetMask leaves out layer 0 no longer find
    // the body.
    gameObject().layer = 0;
    return TaskStatus::Success;
}

// Facing comes before the check, so the unit keeps turning with its target between blows. Continue
// is not a failure, so the selector does not go on to the rally branch.
TaskStatus AIController::attackTarget() {
    onFaceTarget(target);
    if (_alreadyAttacked) return TaskStatus::Continue;
    _alreadyAttacked = true;
    engine::Routines::start(*this, attackRoutine());
    return TaskStatus::Success;
}

TaskStatus AIController::halt() {
    onHalt();
    return TaskStatus::Success;
}

// attackSpeed is a period in seconds: at 2, the blow starts before the wait and the next is
// allowed two seconds later.
engine::Routine AIController::attackRoutine() {
    onAttack();
    co_await engine::WaitSeconds{status().attackSpeed};
    _alreadyAttacked = false;
}

bool AIController::isMoving() { return !agent().isStopped(); }

void AIController::cancelAttack() { animator().setTrigger("clear"); }

void AIController::onDeath() {
    cancelAttack();
    animator().play("Die");
    engine::Routines::start(*this, vanish());
}

engine::Routine AIController::vanish() {
    // Position is frozen and gravity switched off before the collider goes, or the body would fall
    // at once. A Rigidbody is optional, but a missing collider throws.
    if (engine::Rigidbody* body = _rigidBody()) {
        body->useGravity = false;
        body->constraints = body->constraints | engine::RigidbodyConstraints::FreezePosition;
    }
    need(_collider(), "a collider").setEnabled(false);
    agent().stop();
    co_await engine::WaitSeconds{kSinkDelay};
    agent().setEnabled(false);
    // The first pass lowers by the frame that ended the wait; every later one by a physics step,
    // so the body sinks one unit per second of game time.
    float drop = clock().deltaTime;
    for (int i = 0; i < kSinkSteps; ++i) {
        transform().translate({0.f, -drop, 0.f});
        co_await engine::WaitNextFixedStep{};
        drop = clock().fixedDeltaTime;
    }
}

void AIController::onAttack() {
    if (!target) return;
    engine::Animator& anim = animator();
    // The standing branch sets "clear" on every tick it runs, so one may still be pending and
    // would cut the new attack short.
    anim.resetTrigger("clear");
    anim.setTrigger("attack");
    // A longer period plays the animation slower: an attackSpeed of 2 gives half speed, 0.5 gives
    // double.
    anim.setFloat("speed", baseSpeed / status().attackSpeed);
}

void AIController::onHalt() {
    engine::NavAgent* walker = agentIfAny();
    if (!walker) return;
    walker->stop();
    animator().setBool("isRunning", false);
}

void AIController::onChaseTarget(const engine::Ref<engine::Transform>& chased) {
    engine::NavAgent* walker = agentIfAny();
    const engine::Transform* goal = chased.get();
    if (!goal || !walker) return;
    // Undoes the stop from onHalt. The destination is a fixed position, so following a moving
    // target takes a fresh call each tick.
    walker->resume();
    walker->setDestination(goal->position());
    animator().setBool("isRunning", true);
}

void AIController::onFaceTarget(const engine::Ref<engine::Transform>& faced) {
    const engine::Transform* goal = faced.get();
    if (!goal) return;
    engine::Transform& self = transform();
    const glm::vec3 here = self.position();
    const glm::vec3 there = goal->position();
    const glm::vec3 direction(there.x - here.x, 0.f, there.z - here.z);
    // The agent's speed doubles as the turn rate, in radians per second.
    const float maxTurn = agent().speed * clock().deltaTime;
    const glm::vec3 facing = rotateTowards(self.forward(), direction, maxTurn);
    self.setRotation(engine::Mathf::lookRotation(facing));
}

void AIController::describe(engine::TypeBuilder<AIController>& t) {
    t.base<engine::Component>()
        .field<&AIController::rallyPoint>("Where the unit walks when it has no target")
        .field<&AIController::target>("Set by the game: the target the unit chases and attacks")
        .field<&AIController::delayOnVanish>(
            "Seconds a fallen tower stays before it is switched off; other units sink instead")
        .atLeast(0)
        .field<&AIController::_alreadyAttacked>("Set by the game: an attack is under way")
        .field<&AIController::_deathTrigger>("Set by the game: the unit has died");
    t.property<std::string>(
        "_tree", [](const AIController& c) { return c._tree.activePath(); },
        // The tree is the unit's own, built when it is created; a copy builds its own.
        [](AIController&, const std::string&) {},
        "Set by the game: the branch of the behaviour tree running now");
    t.property<float>(
        "baseSpeed", [](const AIController&) { return AIController::baseSpeed; },
        // A constant: shown in dumps, and a written value changes nothing.
        [](AIController&, const float&) {},
        "Walking speed the run animation is matched to (fixed)");
    // Bound through a pointer to a virtual method, so a call by name on an AIWizard runs its
    // override.
    t.method<&AIController::animAttack>("animAttack",
                                        "Called by the attack animation when the blow lands");
}

namespace {
const engine::TypeRegistration<AIController> reg("AIController");
}  // namespace

}  // namespace game::AISystem
