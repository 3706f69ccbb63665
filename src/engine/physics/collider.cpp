/*
 * Ties a collider component to its scene's physics world and answers geometric queries about it.
 * Enabling registers it with the world; disabling or destruction takes it out again through
 * world_. Bounds and closest point don't ask the physics world: they rebuild the scaled shape from
 * shapeDesc and place it with the current transform, so they follow a moved object at once.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"

namespace engine {

namespace {
const TypeRegistration<Collider> colliderType("Collider", [](TypeBuilder<Collider>& t) {
    t.base<Component>();
    t.field<&Collider::isTrigger>(
        "A trigger reports enter, stay and exit instead of blocking bodies");
    // The material's values are exposed as properties of the collider itself, so each needs its
    // own getter and setter.
    t.property<float>(
        "friction", [](const Collider& c) { return c.material.friction; },
        [](Collider& c, const float& v) { c.material.friction = v; },
        "How much surfaces in contact resist sliding (0 = ice)");
    t.property<float>(
        "bounciness", [](const Collider& c) { return c.material.bounciness; },
        [](Collider& c, const float& v) { c.material.bounciness = v; },
        "How much speed a contact gives back (0 = no bounce, 1 = full)");
    t.property<PhysicsMaterialCombine>(
        "frictionCombine", [](const Collider& c) { return c.material.frictionCombine; },
        [](Collider& c, const PhysicsMaterialCombine& v) { c.material.frictionCombine = v; },
        "How this friction mixes with the other surface's");
    t.property<PhysicsMaterialCombine>(
        "bounceCombine", [](const Collider& c) { return c.material.bounceCombine; },
        [](Collider& c, const PhysicsMaterialCombine& v) { c.material.bounceCombine = v; },
        "How this bounciness mixes with the other surface's");
});

glm::vec3 axisVector(int axis) {
    glm::vec3 a(0.f);
    a[std::clamp(axis, 0, 2)] = 1.f;
    return a;
}
}  // namespace

// Normally onDisable has already taken the collider out; this covers a collider freed without it,
// and tells nobody, since the scene is past running callbacks by then.
Collider::~Collider() {
    if (world_) world_->removeCollider(*this, false);
}

void Collider::onEnable() {
    // In a scene without a physics world the collider simply stays unregistered.
    if (PhysicsWorld* w = moduleOf<PhysicsWorld>(gameObject().scene())) w->addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this, true);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The walk starts at the collider's own object, so a body there wins over one on a parent.
    // Bodies that aren't registered are passed over, and the search goes on upwards.
    for (Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isRegistered()) return rb;
    return nullptr;
}

glm::vec3 Collider::worldCenter() const {
    const Transform& t = transform();
    // Scale comes before rotation and keeps its sign, so a mirrored object mirrors the offset. A
    // centre of (1, 0, 0) at scale 2, turned 90 degrees about z, lands at (0, 2, 0) from the
    // origin.
    return t.position() + t.rotation() * (localCenter() * t.lossyScale());
}

Bounds Collider::bounds() const {
    const ShapeDesc d = shapeDesc(transform().lossyScale());
    const glm::vec3 c = worldCenter();
    const glm::mat3 r = glm::mat3_cast(transform().rotation());
    glm::vec3 extents(0.f);
    switch (d.kind) {
        case ShapeDesc::Kind::Box:
            // Sums how far each turned half edge reaches along the world axes: a unit half-extent
            // box turned 45 degrees about z reaches about 1.414 in x and y.
            for (int i = 0; i < 3; ++i) extents += glm::abs(r[i]) * d.size[i];
            break;
        case ShapeDesc::Kind::Sphere:
            extents = glm::vec3(d.size.x);
            break;
        case ShapeDesc::Kind::Capsule: {
            // Half the distance between the cap centres: length 4 and radius 1 give 1.
            const float straight = std::max(0.5f * d.size.y - d.size.x, 0.f);
            extents = glm::abs(r * axisVector(d.axis)) * straight + glm::vec3(d.size.x);
            break;
        }
        // These kinds keep zero extents here, so the box shrinks to the centre point.
        case ShapeDesc::Kind::Hull:
        case ShapeDesc::Kind::None:
            break;
    }
    return Bounds{c - extents, c + extents};
}

glm::vec3 Collider::closestPoint(const glm::vec3& point) const {
    const ShapeDesc d = shapeDesc(transform().lossyScale());
    const glm::vec3 c = worldCenter();
    const glm::quat q = transform().rotation();
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            // Undoing the rotation lets the box be clamped axis by axis; the half extents already
            // hold the scale.
            const glm::vec3 local = glm::inverse(q) * (point - c);
            return c + q * glm::clamp(local, -d.size, d.size);
        }
        case ShapeDesc::Kind::Sphere: {
            const glm::vec3 off = point - c;
            const float len = glm::length(off);
            // Returning early for inside points also keeps a point at the very centre from
            // dividing by zero.
            return len <= d.size.x ? point : c + off * (d.size.x / len);
        }
        case ShapeDesc::Kind::Capsule: {
            const float straight = std::max(0.5f * d.size.y - d.size.x, 0.f);
            const glm::vec3 axis = q * axisVector(d.axis);
            // Projects the point onto the segment between the cap centres; from there the capsule
            // is handled like a sphere.
            const glm::vec3 onSegment =
                c + axis * std::clamp(glm::dot(point - c, axis), -straight, straight);
            const glm::vec3 off = point - onSegment;
            const float len = glm::length(off);
            return len <= d.size.x ? point : onSegment + off * (d.size.x / len);
        }
        case ShapeDesc::Kind::Hull:
        case ShapeDesc::Kind::None:
            break;
    }
    return c;
}

}  // namespace engine
