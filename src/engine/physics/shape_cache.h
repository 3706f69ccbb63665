#pragma once

#include <memory>
#include <unordered_map>

#include "engine/physics/shape_desc.h"

class btCollisionShape;

namespace engine {

class MeshRegistry;

// Bullet shapes shared by every collider that asks for the same description. Shapes are counted
// and freed when the last user lets go, so colliders whose scale is animated do not pile them up.
class ShapeCache {
public:
    explicit ShapeCache(MeshRegistry& meshes);
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // Null for a description that makes no shape (Kind::None, a mesh without points).
    btCollisionShape* acquire(const ShapeDesc& desc);
    void release(const ShapeDesc& desc);
    std::size_t size() const { return shapes_.size(); }

private:
    std::unique_ptr<btCollisionShape> make(const ShapeDesc& desc) const;

    struct Entry {
        std::unique_ptr<btCollisionShape> shape;
        int users = 0;
    };
    MeshRegistry& meshes_;
    std::unordered_map<ShapeDesc, Entry, ShapeDescHash> shapes_;
};

}  // namespace engine
