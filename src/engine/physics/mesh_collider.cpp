#include "engine/physics/mesh_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/mesh/mesh_provider.h"
#include "engine/reflect/type_builder.h"

namespace engine {

namespace {
const TypeRegistration<MeshCollider> meshColliderType(
    "MeshCollider", [](TypeBuilder<MeshCollider>& t) {
        t.base<Collider>();
        t.field<&MeshCollider::mesh>(
            "Mesh whose convex hull is the shape (a primitive name or a mesh asset)");
    });

// The mesh's own box, as an oriented box in world space: centre, rotation and half extents.
struct OrientedBox {
    glm::vec3 center;
    glm::quat rotation;
    glm::vec3 half;
};

OrientedBox meshBox(const MeshCollider& c, MeshHandle h) {
    const Transform& t = c.transform();
    const Bounds* b = h.valid() ? MeshRegistry::global().bounds(h) : nullptr;
    const Bounds local = b ? *b : Bounds{};
    const glm::vec3 scale = t.lossyScale();
    return {t.position() + t.rotation() * (local.center() * scale), t.rotation(),
            0.5f * glm::abs(local.size() * scale)};
}
}  // namespace

const MeshSource& MeshCollider::source() const {
    if (!mesh.empty()) return mesh;
    // Finding what the object shows is a cross-cast through each of its components, asked every
    // step; the one found stays first among them until it goes, as components join at the end.
    const Component* kept = shownBy_.get();
    if (!kept || kept->life().destroyed) {
        MeshProvider* found = gameObject().getComponent<MeshProvider>();
        shown_ = found;
        shownBy_.reset(dynamic_cast<Component*>(found));
    }
    return shown_ ? shown_->providedMesh() : mesh;
}

MeshHandle MeshCollider::handle() const { return handle(source()); }

MeshHandle MeshCollider::handle(const MeshSource& s) const {
    if (s.asset.get() != resolvedAsset_ || s.primitive != resolvedName_ ||
        (!resolved_.valid() && !s.empty())) {
        resolvedName_ = s.primitive;
        resolvedAsset_ = s.asset.get();
        resolved_ = s.resolve(MeshRegistry::global());
        resolvedCube_ = !s.asset && s.primitive == "cube";
    }
    return resolved_;
}

ShapeDesc MeshCollider::shapeDesc(const glm::vec3& lossyScale) const {
    ShapeDesc d;
    // Looked up once: finding the mesh the object shows searches its components.
    const MeshSource& s = source();
    const MeshHandle h = handle(s);
    if (!h.valid()) return d;
    if (resolvedCube_) {
        d.kind = ShapeDesc::Kind::Box;
        d.size = 0.5f * glm::abs(lossyScale);
        return d;
    }
    d.kind = ShapeDesc::Kind::Hull;
    // A hull squashed flat on every axis has no inside; objects that grow from nothing (scale
    // tweens) start from a speck instead.
    for (int i = 0; i < 3; ++i)
        d.size[i] =
            std::abs(lossyScale[i]) < 1e-4f ? std::copysign(1e-4f, lossyScale[i]) : lossyScale[i];
    d.mesh = h.id;
    d.revision = MeshRegistry::global().revision(h);
    return d;
}

Bounds MeshCollider::bounds() const {
    const OrientedBox box = meshBox(*this, handle());
    const glm::mat3 r = glm::mat3_cast(box.rotation);
    glm::vec3 extents(0.f);
    for (int i = 0; i < 3; ++i) extents += glm::abs(r[i]) * box.half[i];
    return Bounds{box.center - extents, box.center + extents};
}

// Near enough for the game's uses: the mesh's box rather than its hull.
glm::vec3 MeshCollider::closestPoint(const glm::vec3& point) const {
    const OrientedBox box = meshBox(*this, handle());
    const glm::vec3 local = glm::inverse(box.rotation) * (point - box.center);
    return box.center + box.rotation * glm::clamp(local, -box.half, box.half);
}

}  // namespace engine
