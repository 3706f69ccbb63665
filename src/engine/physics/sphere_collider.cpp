/*
 * Registers the sphere's editable fields and reduces its radius and the object's scale to the
 * description used to look up a shape.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/type_builder.h"

namespace engine {

namespace {
const TypeRegistration<SphereCollider> sphereColliderType(
    "SphereCollider", [](TypeBuilder<SphereCollider>& t) {
        t.base<Collider>();
        t.field<&SphereCollider::center>("Centre of the sphere in the object's space");
        t.field<&SphereCollider::radius>("Radius before the object's scale");
    });
}  // namespace

ShapeDesc SphereCollider::shapeDesc(const glm::vec3& lossyScale) const {
    const glm::vec3 s = glm::abs(lossyScale);
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    // The absolute values keep mirrored scales positive: radius 0.5 at scale (1, -3, 2) gives 1.5.
    d.size.x = std::abs(radius) * std::max({s.x, s.y, s.z});
    return d;
}

}  // namespace engine
