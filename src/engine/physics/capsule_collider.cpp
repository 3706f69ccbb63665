/*
 * Registers the capsule's fields and turns them into a scaled radius and whole length, which
 * Collider's queries split again into a straight part and two caps.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/type_builder.h"

namespace engine {

namespace {
const TypeRegistration<CapsuleCollider> capsuleColliderType(
    "CapsuleCollider", [](TypeBuilder<CapsuleCollider>& t) {
        t.base<Collider>();
        t.field<&CapsuleCollider::center>("Centre of the capsule in the object's space");
        t.field<&CapsuleCollider::radius>("Radius of the rounded ends and the shaft");
        t.field<&CapsuleCollider::height>("Whole length, ends included");
        t.field<&CapsuleCollider::direction>("Axis the capsule lies along: 0 = x, 1 = y, 2 = z");
    });
}  // namespace

ShapeDesc CapsuleCollider::shapeDesc(const glm::vec3& lossyScale) const {
    // An out-of-range direction would index past the scale vector below.
    const int axis = std::clamp(direction, 0, 2);
    const glm::vec3 s = glm::abs(lossyScale);
    // The radius follows the larger of the two cross axes, the length the capsule's own axis.
    const float across = axis == 0   ? std::max(s.y, s.z)
                         : axis == 1 ? std::max(s.x, s.z)
                                     : std::max(s.x, s.y);
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.axis = axis;
    d.size.x = std::abs(radius) * across;
    // Never shorter than its two caps: with radius 0.5, height 0.5, axis y and scale (1, 3, 2),
    // the radius becomes 1 and the length 1.5 is raised to 2.
    d.size.y = std::max(std::abs(height) * s[axis], 2.f * d.size.x);
    return d;
}

}  // namespace engine
