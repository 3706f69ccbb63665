/*
 * Registers the box's fields and reduces size and scale to the half extents that Collider's bounds
 * and closest point work from.
 */
#include "engine/physics/box_collider.h"

#include "engine/reflect/type_builder.h"

namespace engine {

namespace {
const TypeRegistration<BoxCollider> boxColliderType("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
    t.base<Collider>();
    t.field<&BoxCollider::center>("Centre of the box in the object's space");
    t.field<&BoxCollider::size>("Edge lengths of the box before the object's scale");
});
}  // namespace

ShapeDesc BoxCollider::shapeDesc(const glm::vec3& lossyScale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    // The abs keeps mirrored scales valid: an edge of 2 at scale -3 gives 3.
    d.size = 0.5f * glm::abs(size * lossyScale);
    return d;
}

}  // namespace engine
