/*
 * Builds triangle meshes from fixed shapes or from a caller's arrays. Round shapes describe an
 * outline of radius and height from top to bottom and pass it to revolve, which sweeps it around
 * the Y axis; cube and plane are written out corner by corner. fromArrays checks all its input
 * before copying anything, and gives either a complete mesh or no value and a reason. Each path
 * stores one normal per vertex.
 */
#include "engine/mesh/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>

namespace engine {

namespace {

// 24 columns around the axis, 15 degrees each.
constexpr int kRoundSegments = 24;
// Bands from pole to pole, 11.25 degrees each. The capsule gives half of them to each hemisphere,
// so an odd count would make its bands differ from the sphere's.
constexpr int kSphereRings = 16;

// One point of a profile swept around the Y axis: radius and height, and the normal as its
// (radial, vertical) parts. Two consecutive points at the same place make a hard edge.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;
};

// The normal may have any length but zero, which would normalize to NaN.
void addVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(glm::normalize(normal));
}

// Lays vertices out in rows, one per profile point, each with segments + 1 columns: with 24
// segments, column 3 of row 2 is vertex 2 * 25 + 3 = 53. The profile must run from the top of the
// axis to the bottom, since the reverse order would turn the triangles inward.
MeshData revolve(const std::vector<ProfilePoint>& profile, int segments) {
    MeshData mesh;
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (const ProfilePoint& p : profile) {
        // The extra pass closes the ring. The modulo gives it an angle of exactly 0 instead of a
        // rounded two pi, so both sides of the seam have identical positions and no crack.
        for (int s = 0; s <= segments; ++s) {
            // The seam repeats the first column so each column has its own vertices.
            const float theta = glm::two_pi<float>() * static_cast<float>(s % segments) /
                                static_cast<float>(segments);
            const float c = std::cos(theta);
            const float sn = std::sin(theta);
            addVertex(mesh, {p.radius * c, p.y, p.radius * sn},
                      {p.normal.x * c, p.normal.y, p.normal.x * sn});
        }
    }
    // Written as k + 1 < size because size() - 1 would wrap around for an empty profile.
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        const ProfilePoint& top = profile[k];
        const ProfilePoint& bottom = profile[k + 1];
        if (top.radius == bottom.radius && top.y == bottom.y) continue;  // hard edge, no band
        for (int s = 0; s < segments; ++s) {
            // a and c are neighbours on the upper row, b and d lie below them.
            const auto a = static_cast<std::uint32_t>(k) * stride + static_cast<std::uint32_t>(s);
            const std::uint32_t c = a + 1;
            const std::uint32_t b = a + stride;
            const std::uint32_t d = b + 1;
            // A point of zero radius (a pole or a cap centre) turns the quad into one triangle.
            if (top.radius > 0.0f) mesh.indices.insert(mesh.indices.end(), {a, c, b});
            // For the sphere, 16 bands of 24 quads would be 768 triangles; each pole drops 24,
            // which leaves 720.
            if (bottom.radius > 0.0f) mesh.indices.insert(mesh.indices.end(), {c, d, b});
        }
    }
    return mesh;
}

// Appends steps + 1 points, both ends included, with phi measured from the +Y axis: 0 is the top,
// pi the bottom. `steps` must be positive. Sine and cosine of phi serve directly as the unit
// normal.
void addArc(std::vector<ProfilePoint>& profile, float radius, float yOffset, float fromPhi,
            float toPhi, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float phi =
            fromPhi + (toPhi - fromPhi) * static_cast<float>(i) / static_cast<float>(steps);
        const float s = std::sin(phi);
        const float c = std::cos(phi);
        // sin(pi) is not exactly zero; the poles must be, so no sliver triangles appear there.
        const float r = (i == steps && toPhi == glm::pi<float>()) || (i == 0 && fromPhi == 0.0f)
                            ? 0.0f
                            : radius * s;
        profile.push_back({r, yOffset + radius * c, {s, c}});
    }
}

}  // namespace

Bounds MeshData::bounds() const {
    Bounds b;
    if (positions.empty()) return b;
    // Seeded from a real vertex, because starting at the default zero would pull the origin into
    // the box: a mesh spanning x from 2 to 3 would report 0 to 3. An empty mesh keeps the zero
    // box.
    b.min = b.max = positions.front();
    for (const glm::vec3& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// Faces share no vertices, so each corner exists three times with a different normal and the edges
// stay sharp: 24 vertices, 12 triangles.
MeshData MeshData::cube() {
    MeshData mesh;
    struct Face {
        glm::vec3 normal, u, v;  // u x v == normal, so the corners below run counter-clockwise
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        // Taken before the face's corners are added, so the indices below are relative to its
        // first one.
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        const glm::vec3 c = f.normal * 0.5f;
        addVertex(mesh, c - 0.5f * f.u - 0.5f * f.v, f.normal);
        addVertex(mesh, c + 0.5f * f.u - 0.5f * f.v, f.normal);
        addVertex(mesh, c + 0.5f * f.u + 0.5f * f.v, f.normal);
        addVertex(mesh, c - 0.5f * f.u + 0.5f * f.v, f.normal);
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return mesh;
}

MeshData MeshData::sphere() {
    std::vector<ProfilePoint> profile;
    addArc(profile, 0.5f, 0.0f, 0.0f, glm::pi<float>(), kSphereRings);
    return revolve(profile, kRoundSegments);
}

MeshData MeshData::capsule() {
    std::vector<ProfilePoint> profile;
    // No point is needed for the straight side: this arc ends at height 0.5 and the next begins at
    // -0.5 with the same radius, so revolve joins them with a band.
    addArc(profile, 0.5f, 0.5f, 0.0f, glm::half_pi<float>(), kSphereRings / 2);
    addArc(profile, 0.5f, -0.5f, glm::half_pi<float>(), glm::pi<float>(), kSphereRings / 2);
    return revolve(profile, kRoundSegments);
}

MeshData MeshData::cylinder() {
    // Each rim point appears twice, once with the cap's normal and once with the side's. Of the
    // five consecutive pairs revolve skips those two and builds three bands: top, side, bottom.
    const std::vector<ProfilePoint> profile = {
        {0.0f, 1.0f, {0, 1}},  {0.5f, 1.0f, {0, 1}},   {0.5f, 1.0f, {1, 0}},
        {0.5f, -1.0f, {1, 0}}, {0.5f, -1.0f, {0, -1}}, {0.0f, -1.0f, {0, -1}},
    };
    return revolve(profile, kRoundSegments);
}

MeshData MeshData::cone() {
    // The side runs from the apex (0, 0.5) to the rim (0.5, -0.5); its normal is perpendicular.
    const glm::vec2 side = glm::normalize(glm::vec2(1.0f, 0.5f));
    const std::vector<ProfilePoint> profile = {
        {0.0f, 0.5f, side},
        {0.5f, -0.5f, side},
        {0.5f, -0.5f, {0, -1}},
        {0.0f, -0.5f, {0, -1}},
    };
    return revolve(profile, kRoundSegments);
}

MeshData MeshData::plane() {
    MeshData mesh;
    const glm::vec3 up{0, 1, 0};
    addVertex(mesh, {-5, 0, 5}, up);
    addVertex(mesh, {5, 0, 5}, up);
    addVertex(mesh, {5, 0, -5}, up);
    addVertex(mesh, {-5, 0, -5}, up);
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

std::optional<MeshData> MeshData::fromArrays(const std::vector<glm::vec3>& positions,
                                             const std::vector<std::uint32_t>& indices,
                                             const std::vector<glm::vec3>& normals,
                                             std::string* error) {
    // `error` may be null, in which case the reason is dropped and only the empty result tells of
    // the failure.
    auto fail = [&](std::string what) -> std::optional<MeshData> {
        if (error != nullptr) *error = std::move(what);
        return std::nullopt;
    };
    if (indices.empty() || indices.size() % 3 != 0)
        return fail("index count " + std::to_string(indices.size()) +
                    " is not a positive multiple of 3");
    // Must finish before the loops below, which use the indices on `positions` without checking
    // again.
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= positions.size())
            return fail("index " + std::to_string(i) + " (" + std::to_string(indices[i]) +
                        ") is out of range for " + std::to_string(positions.size()) + " vertices");
    }
    if (!normals.empty() && normals.size() != positions.size())
        return fail(std::to_string(normals.size()) + " normals for " +
                    std::to_string(positions.size()) + " vertices");

    MeshData mesh;
    // With normals given, vertices stay shared as the caller indexed them, and only the normals
    // change: they are brought to unit length.
    if (!normals.empty()) {
        mesh.positions = positions;
        mesh.indices = indices;
        mesh.normals.reserve(normals.size());
        for (const glm::vec3& n : normals) {
            const float len = glm::length(n);
            // Dividing a zero normal by its length would give NaN, so it becomes straight up
            // instead.
            mesh.normals.push_back(len > 0.0f ? n / len : glm::vec3(0, 1, 0));
        }
        return mesh;
    }
    // Vertices are copied per triangle, so there are as many as indices: a quad of 4 vertices and
    // 6 indices comes out with 6 vertices.
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const glm::vec3 a = positions[indices[t]];
        const glm::vec3 b = positions[indices[t + 1]];
        const glm::vec3 c = positions[indices[t + 2]];
        // The winding decides the sign, so the normal points to the side from which a, b, c run
        // counter-clockwise. A triangle without area gives a zero vector and falls back to up.
        const glm::vec3 cross = glm::cross(b - a, c - a);
        const float len = glm::length(cross);
        const glm::vec3 n = len > 0.0f ? cross / len : glm::vec3(0, 1, 0);
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (const glm::vec3& p : {a, b, c}) {
            mesh.positions.push_back(p);
            mesh.normals.push_back(n);
        }
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
    }
    return mesh;
}

}  // namespace engine
