#pragma once

#include <memory>
#include <unordered_map>

#include "engine/physics/shape_desc.h"

class btCollisionShape;

namespace engine {

class MeshRegistry;

// Bullet shapes shared by every collider that asks for the same description. Shapes are counted;
// a shape nobody uses is kept for the next collider of its size (projectiles come and go with
// the same few shapes), until enough unused ones gather that they are swept, so colliders whose
// scale is animated do not pile them up.
class ShapeCache {
  public:
    explicit ShapeCache(MeshRegistry& meshes);
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // Null for a description that makes no shape (Kind::None, a mesh without points).
    btCollisionShape* acquire(const ShapeDesc& desc);
    void release(const ShapeDesc& desc);
    // Shapes held, in use or kept.
    std::size_t size() const { return shapes_.size(); }
    std::size_t unused() const { return unused_; }

  private:
    std::unique_ptr<btCollisionShape> make(const ShapeDesc& desc) const;

    struct Entry {
        std::unique_ptr<btCollisionShape> shape;
        int users = 0;
    };
    MeshRegistry& meshes_;
    std::unordered_map<ShapeDesc, Entry, ShapeDescHash> shapes_;
    std::size_t unused_ = 0;
};

}  // namespace engine
