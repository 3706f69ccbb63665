#include "game/weapons/ballistic_weapon.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/core/world_module.h"
#include "engine/io/instantiate.h"
#include "engine/reflect/type_builder.h"
#include "game/weapons/ballistic_motion.h"
#include "game/weapons/ballistic_solver.h"
#include "game/weapons/bullet.h"
#include "game/weapons/target.h"

namespace game {

namespace {
// The working ranges the stored fractions map onto.
constexpr float kVelocityLow = 1.f, kVelocityHigh = 30.f;
constexpr float kGravityLow = 0.f, kGravityHigh = 20.f;
constexpr float kRateOfFireLow = 0.1f, kRateOfFireHigh = 10.f;
constexpr float kSpeedLow = 0.1f;
constexpr float kArcPeakLow = 0.1f, kArcPeakHigh = 10.f;
constexpr float kTurnSpeedLow = 0.1f, kTurnSpeedHigh = 5.f;
// Lateral shots fly with exactly the gravity the solver chose, so at their own pace.
constexpr float kLateralFlightSpeed = 1.f;

// Gives every weapon of a loaded scene its room.
struct WeaponRoom final : engine::WorldModule {
    void sceneLoaded(engine::Scene& scene) override {
        for (const auto& object : scene.objects())
            for (const auto& component : object->components())
                if (auto* weapon = dynamic_cast<BallisticWeapon*>(component.get()))
                    weapon->keepRoom(scene);
    }
};
const engine::ModuleRegistration weaponRoomPerWorld("weapon room", [](engine::World&) {
    return std::make_unique<WeaponRoom>();
});

float mapped(float low, float high, float fraction) {
    return engine::Mathf::lerp(low, high, fraction);
}

// Normalised linear interpolation along the shorter way round.
glm::quat nlerp(const glm::quat& from, glm::quat to, float t) {
    if (glm::dot(from, to) < 0.f) to = -to;
    const float k = engine::Mathf::clamp01(t);
    return glm::normalize(from * (1.f - k) + to * k);
}
}  // namespace

float BallisticWeapon::velocity() const { return mapped(kVelocityLow, kVelocityHigh, _velocity); }
float BallisticWeapon::gravity() const { return mapped(kGravityLow, kGravityHigh, _gravity); }
float BallisticWeapon::rateOfFire() const {
    return mapped(kRateOfFireLow, kRateOfFireHigh, _rateOfFire);
}
float BallisticWeapon::speed() const { return mapped(kSpeedLow, speedHigh(), _speed); }
float BallisticWeapon::arcPeak() const { return mapped(kArcPeakLow, kArcPeakHigh, _arcPeak); }
float BallisticWeapon::turnSpeed() const {
    return mapped(kTurnSpeedLow, kTurnSpeedHigh, _turnSpeed);
}

void BallisticWeapon::setFireCount(int count) {
    _fireCount = count;
    stopFire();
}

void BallisticWeapon::startFire() { paused = false; }

void BallisticWeapon::resetFire() {
    _fireCount = 0;
    stopFire();
}

void BallisticWeapon::stopFire() {
    if (_fireCount < _fireMaxCount) return;
    paused = true;
    allowanceUsed();
}

glm::vec3 BallisticWeapon::aimPointOf(const Target& target) const {
    return target.transform().position();
}

void BallisticWeapon::update() {
    const float launchSpeed = velocity();
    const glm::vec3 muzzlePosition = muzzle->position();
    if (!ready()) return;

    if (state == State::Searching) search();
    if (!curTarget) {
        // Nothing to turn to or shoot at. A target destroyed mid-cycle must not leave the weapon
        // stuck: once any cool-down is over it searches again.
        if (state == State::Aiming || (state == State::Waiting && coolDownOver()))
            state = State::Searching;
        return;
    }
    LockOnTarget();
    if (state == State::Aiming) aimAndShoot(muzzlePosition, launchSpeed);
    if (state == State::Firing) {
        cooldownTime = clock().time + 1.f / rateOfFire();
        state = State::Waiting;
    }
    if (state == State::Waiting && coolDownOver()) {
        state = State::Searching;
        reloaded();
    }
}

bool BallisticWeapon::coolDownOver() const { return clock().time > cooldownTime; }

void BallisticWeapon::search() {
    if (autoFindTargets) {
        // The engine's order (creation order), refilling the same list so that searching every
        // frame while nothing is in sight allocates nothing.
        targets.clear();
        gameObject().scene().forEachWithTag(
            targetTag, [this](engine::GameObject& object) { targets.emplace_back(&object); });
    }
    for (const auto& candidate : targets) {
        if (!candidate) continue;
        if (Target* target = candidate->getComponent<Target>()) {
            curTarget.reset(target);
            state = State::Aiming;
            return;
        }
    }
}

void BallisticWeapon::keepRoom(const engine::Scene& scene) {
    solutions.reserve(2);
    if (!autoFindTargets) return;
    std::size_t tagged = 0;
    for (const auto& object : scene.objects())
        if (object->tag == targetTag) ++tagged;
    targets.reserve(2 * tagged);
}

void BallisticWeapon::LockOnTarget() {
    targetPos = aimPointOf(*curTarget);
    const glm::quat wanted = engine::Mathf::lookRotation(targetPos - transform().position());
    const glm::quat turned =
        nlerp(partToRotate->rotation(), wanted, clock().deltaTime * turnSpeed());
    // Only the yaw: a target above or below does not tilt the gun.
    const float yaw = engine::eulerDegreesFromQuat(turned).y;
    partToRotate->setRotation(engine::quatFromEulerDegrees(glm::vec3(0.f, yaw, 0.f)));
}

void BallisticWeapon::aimAndShoot(const glm::vec3& muzzlePosition, float launchSpeed) {
    glm::vec3 launchVelocity(0.f);
    BallisticMotion* motion = nullptr;
    const glm::vec3 targetVelocity = curTarget->velocity;
    if (aimMode == AimMode::Normal) {
        solutions.assign(2, glm::vec3(0.f));
        const float g = gravity();
        const int count =
            glm::dot(targetVelocity, targetVelocity) > 0.f
                ? BallisticSolver::solve_ballistic_arc(muzzlePosition, launchSpeed, targetPos,
                                                       targetVelocity, g, solutions[0],
                                                       solutions[1])
                : BallisticSolver::solve_ballistic_arc(muzzlePosition, launchSpeed, targetPos, g,
                                                       solutions[0], solutions[1]);
        if (count == 0) return reportUnreachable(muzzlePosition);
        solved();
        motion = &launch(muzzlePosition, g, speed());
        // At the very edge of reach there is one arc only; the lob then falls back to it rather
        // than leaving the muzzle with no velocity.
        const bool onlyLowArc = count == 1 && solition == Solition::Solition2;
        launchVelocity = solutions[onlyLowArc ? 0 : static_cast<std::size_t>(solition)];
    } else {
        float lateralGravity = 0.f;
        glm::vec3 impactPoint;
        if (!BallisticSolver::solve_ballistic_arc_lateral(muzzlePosition, launchSpeed, targetPos,
                                                          targetVelocity, arcPeak(), launchVelocity,
                                                          lateralGravity, impactPoint))
            return reportUnreachable(muzzlePosition);
        motion = &launch(muzzlePosition, lateralGravity, kLateralFlightSpeed);
    }
    motion->AddImpulse(launchVelocity);
    unreachableTarget_.reset();
    // The shot is counted before the gun's show, so a gun set up without its animator reports
    // that once per shot instead of firing again every frame.
    state = State::Firing;
    ++_fireCount;
    stopFire();
    launched();
}

std::string BallisticWeapon::outOfReach(const glm::vec3& from, const glm::vec3& to) const {
    const glm::vec3 d = to - from;
    const float across = glm::length(glm::vec2(d.x, d.z));
    const float launchSpeed = velocity();
    char why[256];
    if (aimMode == AimMode::Lateral) {
        // A lateral shot lands wherever it is sent, but not straight down.
        if (across > 0.f) return "";
        std::snprintf(why, sizeof why, "it lies straight %s the muzzle",
                      d.y >= 0.f ? "above" : "below");
        return why;
    }
    glm::vec3 low, high;
    if (BallisticSolver::solve_ballistic_arc(from, launchSpeed, to, gravity(), low, high) > 0)
        return "";
    // The slowest launch that still lands on a resting target: v^2 = g (y + sqrt(x^2 + y^2)).
    const float needed = std::sqrt(gravity() * (d.y + std::sqrt(across * across + d.y * d.y)));
    std::snprintf(why, sizeof why,
                  "it lies %.2f m away and %.2f m %s; that takes a launch speed of at least %.2f, "
                  "this one launches at %.2f (_velocity %.3g maps 0..1 onto %g..%g)",
                  static_cast<double>(across), static_cast<double>(std::abs(d.y)),
                  d.y >= 0.f ? "up" : "down", static_cast<double>(needed),
                  static_cast<double>(launchSpeed), static_cast<double>(_velocity),
                  static_cast<double>(kVelocityLow), static_cast<double>(kVelocityHigh));
    return why;
}

std::string BallisticWeapon::cannotReach() const {
    const Target* target = unreachableTarget_.get();
    if (!target) return "";
    std::string why = outOfReach(unreachableFrom_, unreachableAt_);
    if (why.empty()) why = "it moves faster than any arc at this launch speed can follow";
    return gameObject().indexedPath() + " cannot reach " + target->gameObject().indexedPath() +
           ": " + why;
}

void BallisticWeapon::reportUnreachable(const glm::vec3& muzzlePosition) {
    if (unreachableTarget_.get() == curTarget.get()) return;
    unreachableTarget_ = curTarget;
    unreachableFrom_ = muzzlePosition;
    unreachableAt_ = targetPos;
    // The paths cost allocations; a bot run with the log silenced switches targets often.
    if (engine::Log::heard()) engine::Log::info("warning: " + cannotReach());
}

BallisticMotion& BallisticWeapon::launch(const glm::vec3& muzzlePosition, float g,
                                         float flightSpeed) {
    engine::GameObject& shot = engine::instantiate(gameObject().scene(), projPrefab);
    auto& motion = *shot.getComponent<BallisticMotion>();
    motion.Initialize(muzzlePosition, g, flightSpeed);
    shot.getComponent<Bullet>()->Initialize(_damage, useDamageTag ? damageTag : targetTag);
    return motion;
}

namespace {
const engine::EnumRegistration<BallisticWeapon::AimMode> aimModes(
    "AimMode",
    {{"Normal", BallisticWeapon::AimMode::Normal}, {"Lateral", BallisticWeapon::AimMode::Lateral}});
const engine::EnumRegistration<BallisticWeapon::Solition> solitions(
    "Solition", {{"Solition1", BallisticWeapon::Solition::Solition1},
                 {"Solition2", BallisticWeapon::Solition::Solition2}});
const engine::EnumRegistration<BallisticWeapon::State> states(
    "State", {{"Searching", BallisticWeapon::State::Searching},
              {"Aiming", BallisticWeapon::State::Aiming},
              {"Firing", BallisticWeapon::State::Firing},
              {"Waiting", BallisticWeapon::State::Waiting}});
}  // namespace

}  // namespace game
