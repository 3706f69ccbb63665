/*
 * Exposes a body's settings to reflection and collects what game code asks of it between physics
 * steps. Forces and target poses are only stored here; PhysicsWorldImpl::sync takes up the poses
 * at the next step, then pushBody turns the forces into velocity and clears them. Enabling enters
 * the body in its scene's PhysicsWorld, and disabling or destroying it takes it out through
 * world_.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/type_builder.h"

namespace engine {

namespace {
const EnumRegistration<ForceMode> forceModeEnum("ForceMode",
                                                {{"Force", ForceMode::Force},
                                                 {"Acceleration", ForceMode::Acceleration},
                                                 {"Impulse", ForceMode::Impulse},
                                                 {"VelocityChange", ForceMode::VelocityChange}});

const TypeRegistration<Rigidbody> rigidbodyType("Rigidbody", [](TypeBuilder<Rigidbody>& t) {
    t.base<Component>();
    t.field<&Rigidbody::mass>("Mass in kilograms");
    // Applied in pushBody as a factor of max(0, 1 - drag * dt): drag 0.5 with a step of 0.02 s
    // keeps 0.99 of the velocity.
    t.field<&Rigidbody::drag>("Fraction of the velocity lost per second (0: none)");
    t.field<&Rigidbody::angularDrag>("How quickly the body's spin dies away");
    t.field<&Rigidbody::useGravity>("Gravity pulls the body down");
    t.field<&Rigidbody::isKinematic>("Moved by its transform only: pushes others, is never pushed");
    // Written back by pullBody; a value that differs from the one written back wakes the body at
    // the next step.
    t.field<&Rigidbody::velocity>("Speed and direction, metres per second");
    t.field<&Rigidbody::angularVelocity>("Spin about each axis, radians per second");
    t.field<&Rigidbody::constraints>("Axes of position and rotation the body may not move along");
    t.method<&Rigidbody::addForce>("addForce", "Pushes the body with a force for one physics step");
    t.method<&Rigidbody::addExplosionForce>(
        "addExplosionForce",
        "Pushes the body away from a point, weaker with distance up to the radius");
    t.method<&Rigidbody::movePosition>("movePosition",
                                       "Moves the body to a position by the next physics step");
    t.method<&Rigidbody::moveRotation>("moveRotation",
                                       "Turns the body to a rotation by the next physics step");
    t.method<&Rigidbody::setVelocity>("setVelocity", "Sets the body's speed and direction at once");
    t.method<&Rigidbody::wakeUp>("wakeUp",
                                 "Makes a resting body take part in the simulation again");
});
}  // namespace

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange_ += force;
            break;
    }
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (radius <= 0.f) return;
    const glm::vec3 here = this->position();
    const float distance = glm::length(here - position);
    if (distance >= radius) return;
    // Only the direction uses the lowered centre, which tilts the push upwards; the falloff keeps
    // the true distance.
    const glm::vec3 away = here - (position - glm::vec3(0.f, upwardsModifier, 0.f));
    const float len = glm::length(away);
    // At the centre itself there is no direction to normalize, and dividing by zero would put NaN
    // into the velocity, so the push goes straight up.
    const glm::vec3 dir = len > 1e-6f ? away / len : glm::vec3(0.f, 1.f, 0.f);
    // Linear falloff: force 100 at distance 4 of radius 10 gives 60.
    addForce(dir * (force * (1.f - distance / radius)), mode);
}

// A second call before the step replaces the first, and position() keeps returning the old place
// until then.
void Rigidbody::movePosition(const glm::vec3& p) { movePosition_ = p; }
void Rigidbody::moveRotation(const glm::quat& r) { moveRotation_ = glm::normalize(r); }

bool Rigidbody::isSleeping() const { return world_ && world_->isSleeping(*this); }
void Rigidbody::wakeUp() {
    if (world_) world_->wakeUp(*this);
}

glm::vec3 Rigidbody::position() const { return transform().position(); }
glm::quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::onEnable() {
    if (PhysicsWorld* w = moduleOf<PhysicsWorld>(gameObject().scene())) w->addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->removeBody(*this);
}

// Covers a body destroyed while still registered, since the world's slots hold plain pointers to
// it.
Rigidbody::~Rigidbody() {
    if (world_) world_->removeBody(*this);
}

}  // namespace engine
