#include "engine/physics/shape_cache.h"

#include <gtest/gtest.h>

#include "engine/mesh/mesh_registry.h"

namespace {

using engine::ShapeDesc;

ShapeDesc sphere(float r) {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.size.x = r;
    return d;
}

TEST(ShapeCache, EqualDescriptionsShareAShapeThatOutlivesItsUsersUntilSwept) {
    engine::MeshRegistry meshes;
    engine::ShapeCache cache(meshes);
    auto* a = cache.acquire(sphere(0.5f));
    EXPECT_EQ(cache.acquire(sphere(0.5f)), a);
    EXPECT_NE(cache.acquire(sphere(0.25f)), a);
    cache.release(sphere(0.5f));
    cache.release(sphere(0.5f));
    cache.release(sphere(0.5f));  // one release too many is ignored
    EXPECT_EQ(cache.unused(), 1u);
    EXPECT_EQ(cache.acquire(sphere(0.5f)), a);  // kept for the next collider of that size
    EXPECT_EQ(cache.unused(), 0u);

    // Shapes of an animated scale: each is left behind once; the pile is swept, the used stay.
    for (int i = 1; i <= 100; ++i) {
        cache.acquire(sphere(1.f + 0.01f * static_cast<float>(i)));
        cache.release(sphere(1.f + 0.01f * static_cast<float>(i)));
    }
    EXPECT_LT(cache.size(), 70u);
    EXPECT_EQ(cache.acquire(sphere(0.5f)), a);
}

TEST(ShapeCache, DescriptionsWithoutAShapeGiveNone) {
    engine::MeshRegistry meshes;
    engine::ShapeCache cache(meshes);
    EXPECT_EQ(cache.acquire(ShapeDesc{}), nullptr);
    ShapeDesc hull;
    hull.kind = ShapeDesc::Kind::Hull;
    hull.mesh = 9999;  // no such mesh
    hull.size = glm::vec3(1.f);
    EXPECT_EQ(cache.acquire(hull), nullptr);
    hull.mesh = meshes.find("cone").id;
    EXPECT_NE(cache.acquire(hull), nullptr);
}

}  // namespace
