/*
 * Builds Bullet collision shapes from descriptions and lends them out as raw pointers while the
 * map keeps ownership. acquire() and release() must be paired with equal descriptions, because the
 * user count is found through the description and not the pointer. unused_ follows the entries
 * whose count is zero, and release() uses it to decide when to sweep.
 */
#include "engine/physics/shape_cache.h"

#include <algorithm>

#include "engine/mesh/mesh_registry.h"
#include "engine/physics/bullet.h"

namespace engine {

namespace {
// Bullet keeps a collision margin around convex shapes; a box thinner than twice the margin would
// turn inside out, so small boxes get a proportionally small margin.
constexpr float kDefaultMargin = 0.04f;
constexpr float kMinExtent = 1e-4f;
constexpr std::size_t kKeepUnused = 64;
}  // namespace

ShapeCache::ShapeCache(MeshRegistry& meshes) : meshes_(meshes) { shapes_.reserve(256); }

ShapeCache::~ShapeCache() = default;

// A failed build returns null before anything is stored, so the same description is built afresh
// on the next request. Taking up a kept shape lowers unused_.
btCollisionShape* ShapeCache::acquire(const ShapeDesc& desc) {
    if (desc.kind == ShapeDesc::Kind::None) return nullptr;
    auto it = shapes_.find(desc);
    if (it == shapes_.end()) {
        auto shape = make(desc);
        if (!shape) return nullptr;
        it = shapes_.emplace(desc, Entry{std::move(shape), 0}).first;
    } else if (it->second.users == 0) {
        --unused_;
    }
    ++it->second.users;
    return it->second.shape.get();
}

void ShapeCache::release(const ShapeDesc& desc) {
    auto it = shapes_.find(desc);
    if (it == shapes_.end() || it->second.users == 0) return;
    if (--it->second.users > 0) return;
    // Up to 64 idle shapes stay. The 65th sweeps them all, itself included, so a pointer must not
    // be used after its release().
    if (++unused_ <= kKeepUnused) return;
    std::erase_if(shapes_, [](const auto& entry) { return entry.second.users == 0; });
    unused_ = 0;
}

std::unique_ptr<btCollisionShape> ShapeCache::make(const ShapeDesc& d) const {
    switch (d.kind) {
        case ShapeDesc::Kind::None:
            return nullptr;
        case ShapeDesc::Kind::Box: {
            const glm::vec3 half = glm::max(d.size, glm::vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(bt::toBt(half));
            // Half extents of 1, 0.1 and 1 give a margin of 0.2 * 0.1 = 0.02; from 0.2 upwards on
            // the thinnest side the default 0.04 holds.
            box->setMargin(std::min(kDefaultMargin, 0.2f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ShapeDesc::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(d.size.x, kMinExtent));
        case ShapeDesc::Kind::Capsule: {
            // With radius 0.5 a height of 2 leaves a straight part of 1; a height of 0.8 leaves
            // none, which makes a sphere.
            const float radius = std::max(d.size.x, kMinExtent);
            // Files give the whole height, caps included; Bullet wants the straight part.
            const float straight = std::max(d.size.y - 2.f * radius, 0.f);
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
            return std::make_unique<btCapsuleShape>(radius, straight);
        }
        case ShapeDesc::Kind::Hull: {
            const MeshData* data = meshes_.data(MeshHandle{d.mesh});
            if (!data || data->positions.empty()) return nullptr;
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounds update, so recalcLocalAabb() must follow once the
            // points are in.
            for (const glm::vec3& p : data->positions) hull->addPoint(bt::toBt(p * d.size), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            hull->setMargin(0.01f);
            return hull;
        }
    }
    return nullptr;
}

}  // namespace engine
