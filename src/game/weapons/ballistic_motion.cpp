/*
 * Flies a projectile in fixed steps without storing a velocity: the distance covered in the last
 * step is carried into the next. Initialize sets the start and AddImpulse the launch velocity,
 * which the next fixedUpdate turns into movement. Both should be called before that step, or the
 * projectile starts to fall without its launch speed.
 */
#include "game/weapons/ballistic_motion.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_builder.h"

namespace game {

namespace {
const std::string kProjectilesTag = "Projectiles";

// Facing along the step; a straight-down step needs a different up so the rotation stays finite.
glm::quat faceAlong(const glm::vec3& dir) {
    const glm::vec3 f = glm::normalize(dir);
    // The absolute value covers a straight-up step as well.
    const glm::vec3 up =
        std::abs(f.y) > 0.9999f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
    return glm::quatLookAtLH(f, up);
}
}  // namespace

void BallisticMotion::awake() {
    // Every flying projectile lives under the level's projectile folder; without one it flies
    // unparented.
    if (engine::GameObject* folder = gameObject().scene().findWithTag(kProjectilesTag))
        transform().setParent(&folder->transform(), true);
}

void BallisticMotion::Initialize(const glm::vec3& pos, float g, float _speed) {
    transform().setPosition(pos);
    // Equal positions mean no carried movement, so the flight starts from rest.
    lastPos = transform().position();
    gravity = g;
    _speedModifier = _speed;
}

// Calls made before the same step add up.
void BallisticMotion::AddImpulse(const glm::vec3& v) { impulse += v; }

void BallisticMotion::fixedUpdate() {
    if (gameObject().isDestroyPending()) return;
    // Both factors scale time, so 2 flies nearly the same arc twice as fast. A factor changed in
    // flight does not rescale the movement already carried in p - q.
    const float dt = clock().fixedDeltaTime * _speedModifier * _speedUp;
    const glm::vec3 p = transform().position();
    const glm::vec3 q = lastPos;
    lastPos = p;
    // From rest at height 0 with an upward impulse of 10, gravity 10 and dt 0.02, the first step
    // rises 0.2 - 0.004 = 0.196. The second carries that on and reaches 0.196 + 0.196 - 0.004 =
    // 0.388.
    const glm::vec3 n = p + (p - q) + impulse * dt + glm::vec3(0.f, -gravity, 0.f) * (dt * dt);
    transform().setPosition(n);
    // A step of almost no length has no direction to normalize, so the old rotation stays.
    if (glm::length(n - p) > 1e-6f) transform().setRotation(faceAlong(n - p));
    // Used once; from here its speed lives on in the distance between the positions.
    impulse = glm::vec3(0.f);
    if (transform().position().y < kRemoveBelowY) gameObject().scene().destroy(gameObject());
}

void BallisticMotion::describe(engine::TypeBuilder<BallisticMotion>& t) {
    t.base<engine::Component>()
        .field<&BallisticMotion::lastPos>("Set by the game: position before the last step")
        .field<&BallisticMotion::impulse>("Set by the game: velocity added at the next step")
        .field<&BallisticMotion::gravity>(
            "Downward pull on the projectile, metres per second squared")
        .field<&BallisticMotion::_speedModifier>("Flight-speed factor given at launch")
        .field<&BallisticMotion::_speedUp>("Extra flight-speed factor");
    t.method<&BallisticMotion::Initialize>("Initialize", "Starts the flight from a position")
        .method<&BallisticMotion::AddImpulse>("AddImpulse", "Adds velocity at the next step");
}

namespace {
const engine::TypeRegistration<BallisticMotion> reg("BallisticMotion");
}  // namespace

}  // namespace game
