/*
 * Checks the built-in mesh shapes, meshes made from raw arrays, and the registry that hands out
 * meshes by name. Each shape goes through one pass over its triangles that gathers volume, area
 * and directed edges, which are then held against a table of expected values. The array test
 * covers computed normals, supplied normals and refused input. The registry test shows that adding
 * under an existing name replaces the contents behind the same handle.
 */
#include "engine/mesh/mesh_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <map>
#include <tuple>

#include "engine/mesh/mesh_registry.h"

namespace engine {
namespace {

struct PrimitiveCase {
    const char* name;
    MeshData (*make)();
    glm::vec3 min;
    glm::vec3 max;
    // Chooses the final checks: closed shapes are tested for matching edges and volume, while open
    // ones skip `volume` and are tested for area and upward normals.
    bool closed;
    float volume;  // analytic; the tessellated mesh comes a little under it
};

// Welds vertices by position so that hard edges (duplicated vertices) do not count as holes.
std::tuple<int, int, int> weldedKey(glm::vec3 p) {
    // Snaps to a grid of 0.0001, so 0.5 becomes 5000 and tiny rounding differences along a seam
    // vanish. Negative and positive zero both give 0.
    auto q = [](float v) { return static_cast<int>(std::lround(v * 1e4f)); };
    return {q(p.x), q(p.y), q(p.z)};
}

TEST(MeshDataTest, PrimitivesAreWellFormedClosedAndOutwardFacing) {
    const float pi = glm::pi<float>();
    // Volumes follow from radius 0.5. The capsule is 2 high, which leaves a cylinder of height 1
    // (pi * 0.25) between two half spheres that together make pi / 6; the cone is a third of pi *
    // 0.25.
    const PrimitiveCase cases[] = {
        {"cube", &MeshData::cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1.0f},
        {"sphere", &MeshData::sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, pi / 6},
        {"cylinder", &MeshData::cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, pi * 0.5f},
        {"capsule",
         &MeshData::capsule,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         true,
         pi * 0.25f + pi / 6},
        {"cone", &MeshData::cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, pi / 12},
        {"plane", &MeshData::plane, {-5, 0, -5}, {5, 0, 5}, false, 0.0f},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData mesh = c.make();
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        // Must stop the test on failure, since the loops below index positions and normals without
        // a check.
        for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.positions.size());
        for (const glm::vec3& n : mesh.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);

        const Bounds b = mesh.bounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(b.min[axis], c.min[axis], 1e-5f) << "axis " << axis;
            EXPECT_NEAR(b.max[axis], c.max[axis], 1e-5f) << "axis " << axis;
        }

        // Every triangle's winding agrees with its vertices' normals (front faces point out),
        // and no triangle is a sliver.
        float signedVolume = 0.0f;
        float area = 0.0f;
        // Keyed by welded start and end point, in the direction in which the triangle runs along
        // the edge.
        std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const std::uint32_t idx[3] = {mesh.indices[t], mesh.indices[t + 1],
                                          mesh.indices[t + 2]};
            const glm::vec3 a = mesh.positions[idx[0]];
            const glm::vec3 bb = mesh.positions[idx[1]];
            const glm::vec3 cc = mesh.positions[idx[2]];
            // Points along the winding's front side, and its length is twice the triangle's area.
            const glm::vec3 cross = glm::cross(bb - a, cc - a);
            ASSERT_GT(glm::length(cross), 1e-7f) << "degenerate triangle " << t / 3;
            const glm::vec3 averageNormal =
                mesh.normals[idx[0]] + mesh.normals[idx[1]] + mesh.normals[idx[2]];
            EXPECT_GT(glm::dot(cross, averageNormal), 0.0f) << "triangle " << t / 3;
            // Signed volume of the tetrahedron between the origin and this triangle. Over a closed
            // mesh these add up to the enclosed volume: each face of the unit cube gives 1/6, and
            // six give 1. Inward winding would make the sum negative.
            signedVolume += glm::dot(a, glm::cross(bb, cc)) / 6.0f;
            area += glm::length(cross) * 0.5f;
            for (int e = 0; e < 3; ++e) {
                ++edges[{weldedKey(mesh.positions[idx[e]]),
                         weldedKey(mesh.positions[idx[(e + 1) % 3]])}];
            }
        }
        if (c.closed) {
            // Closed and consistently wound: each directed edge once, its reverse once.
            for (const auto& [edge, count] : edges) {
                // Neighbours that agree in winding run along their shared edge in opposite
                // directions, so a count of 2 means one of them is flipped or doubled.
                ASSERT_EQ(count, 1) << "edge used twice in the same direction";
                ASSERT_EQ(edges.count({edge.second, edge.first}), 1u) << "open edge";
            }
            EXPECT_GT(signedVolume, 0.0f);
            // The 4 percent leaves room for flat facets inside curved surfaces; for the cylinder
            // that is about 0.063 of 1.571.
            EXPECT_NEAR(signedVolume, c.volume, c.volume * 0.04f);
        } else {
            // The plane's 10 by 10 extent. Another open shape added to the table would be held to
            // this same area.
            EXPECT_NEAR(area, 100.0f, 1e-3f);
            for (const glm::vec3& n : mesh.normals) EXPECT_GT(n.y, 0.99f);
        }
    }
}

TEST(MeshDataTest, FromArraysBuildsFlatNormalsOrRejectsBadArrays) {
    // Lies flat at y = 0 and winds so that (1,0,0) x (1,0,-1) = (0,1,0), which is the upward
    // normal expected below.
    const std::vector<glm::vec3> quad = {{0, 0, 0}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1}};
    std::string error;
    auto flat = MeshData::fromArrays(quad, {0, 1, 2, 0, 2, 3}, {}, &error);
    ASSERT_TRUE(flat.has_value()) << error;
    EXPECT_EQ(flat->triangleCount(), 2u);
    EXPECT_EQ(flat->vertexCount(), 6u);  // unshared, so each face keeps its own normal
    for (const glm::vec3& n : flat->normals) EXPECT_NEAR(glm::distance(n, {0, 1, 0}), 0.0f, 1e-6f);

    // Supplied normals keep the vertices shared, so all four remain although the triangle uses
    // three. The first normal has length 2 and must come back as length 1. The error argument may
    // be omitted.
    auto given =
        MeshData::fromArrays(quad, {0, 1, 2}, {{0, 2, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    ASSERT_TRUE(given.has_value());
    EXPECT_EQ(given->vertexCount(), 4u);
    EXPECT_NEAR(glm::length(given->normals[0]), 1.0f, 1e-6f);

    struct Bad {
        std::vector<std::uint32_t> indices;
        std::vector<glm::vec3> normals;
        const char* mentions;
    };
    // Each entry breaks one rule. An empty index list is refused too, although 0 is a multiple of
    // 3; index 4 is one past the last of four vertices; and one normal cannot serve four
    // positions.
    const Bad bad[] = {
        {{0, 1}, {}, "multiple of 3"},
        {{}, {}, "multiple of 3"},
        {{0, 1, 4}, {}, "out of range"},
        {{0, 1, 2}, {{0, 1, 0}}, "normals"},
    };
    for (const Bad& b : bad) {
        // Without this, a message from the previous case could satisfy the search; the first two
        // cases expect the same text.
        error.clear();
        EXPECT_FALSE(MeshData::fromArrays(quad, b.indices, b.normals, &error).has_value());
        EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    }
}

TEST(MeshRegistryTest, PrimitivesByNameAndReplacingKeepsTheHandle) {
    MeshRegistry registry;
    for (const char* name : {"cube", "sphere", "cylinder", "capsule", "cone", "plane"}) {
        const MeshHandle h = registry.find(name);
        ASSERT_TRUE(h.valid()) << name;
        EXPECT_EQ(*registry.name(h), name);
        EXPECT_NE(registry.data(h), nullptr);
    }
    EXPECT_FALSE(registry.find("teapot").valid());
    // Both an empty handle and a number that was never handed out give null.
    EXPECT_EQ(registry.data(MeshHandle{}), nullptr);
    EXPECT_EQ(registry.data(MeshHandle{999}), nullptr);

    const MeshHandle rock = registry.add("meshes/rock.json", MeshData::cone());
    const std::uint32_t firstRevision = registry.revision(rock);
    // Kept to show that a pointer taken before the replacement still leads to the mesh after it,
    // while the higher revision tells that the contents changed.
    const MeshData* firstData = registry.data(rock);
    EXPECT_EQ(registry.add("meshes/rock.json", MeshData::cube()), rock);
    EXPECT_GT(registry.revision(rock), firstRevision);
    EXPECT_EQ(registry.data(rock), firstData);  // same storage, new contents
    // The cube has two triangles on each of its six faces.
    EXPECT_EQ(registry.data(rock)->triangleCount(), 12u);
    EXPECT_NEAR(registry.bounds(rock)->max.x, 0.5f, 1e-6f);
}

}  // namespace
}  // namespace engine
