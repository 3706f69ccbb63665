/*
 * Gathers a scene's static colliders into one list of world-space triangles with a box around
 * them. Each collider becomes a stock or registered mesh plus a matrix that scales and places it,
 * and every shape ends up in the same append step. That step checks the whole mesh before it
 * writes anything, so a refused shape leaves no stray vertices and the scan goes on with the next
 * collider.
 */
#include "engine/nav/nav_geometry.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/mesh/mesh_registry.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {

// Unit shapes, made once: the bake only scales and places them.
const MeshData& unitCube() {
    static const MeshData cube = MeshData::cube();
    return cube;
}
const MeshData& unitSphere() {
    static const MeshData sphere = MeshData::sphere();
    return sphere;
}

// A capsule of `radius` and whole length `height` along y: the sphere's halves pulled apart.
MeshData capsule(float radius, float height) {
    // A copy, because the shared sphere must stay as it is for the next collider.
    MeshData m = unitSphere();
    const float stretch = std::max(height * 0.5f - radius, 0.f);
    // The doubling takes the unit sphere to be 0.5 in radius. With radius 0.5 and height 2 the
    // stretch is 0.5, so the top point goes from 0.5 to 1, half the height. A height below the
    // diameter gives no stretch and leaves a plain sphere.
    for (glm::vec3& p : m.positions) {
        p *= 2.f * radius;
        p.y += p.y >= 0.f ? stretch : -stretch;
    }
    return m;
}

// Turns local y onto the capsule's axis (0 x, 1 y, 2 z).
glm::mat4 alongAxis(int axis) {
    // This sends y to minus x; the sign is of no account, since a capsule is the same at both
    // ends.
    if (axis == 0) return glm::rotate(glm::mat4(1.f), glm::half_pi<float>(), glm::vec3(0, 0, 1));
    if (axis == 2) return glm::rotate(glm::mat4(1.f), glm::half_pi<float>(), glm::vec3(1, 0, 0));
    return glm::mat4(1.f);
}

bool isStaticScenery(const Collider& c, LayerMask layers) {
    const GameObject& o = c.gameObject();
    return c.enabled() && !c.isTrigger && layers.contains(o.layer) && !c.attachedRigidbody() &&
           !o.getComponentInParent<NavAgent>();
}

// Expects a refusal: whatever is not TooManyTriangles is worded as out of reach.
std::string leftOutLine(const Collider& c, NavGeometry::Outcome outcome) {
    const std::string who =
        c.gameObject().path() + " (" + c.typeName() + ") left out of the navigation mesh: ";
    if (outcome == NavGeometry::Outcome::TooManyTriangles)
        return who + "the bake takes at most " + std::to_string(NavGeometry::kMaxTriangles) +
               " triangles";
    return who + "it reaches farther than " +
           std::to_string(static_cast<int>(NavGeometry::kMaxReach)) + " m from the origin";
}

bool withinReach(const glm::vec3& p) {
    for (int i = 0; i < 3; ++i)
        if (!(std::abs(p[i]) <= NavGeometry::kMaxReach)) return false;  // NaN fails too
    return true;
}

}  // namespace

NavGeometry NavGeometry::fromScene(const Scene& scene, LayerMask layers) {
    NavGeometry g;
    for (Collider* c : scene.findObjectsOfType<Collider>()) {
        if (!isStaticScenery(*c, layers)) continue;
        const Outcome outcome = g.addCollider(*c);
        if (outcome != Outcome::Added) g.leftOut_.push_back(leftOutLine(*c, outcome));
    }
    return g;
}

NavGeometry::Outcome NavGeometry::addCollider(const Collider& collider) {
    const Transform& t = collider.transform();
    const glm::vec3 scale = t.lossyScale();
    const ShapeDesc d = collider.shapeDesc(scale);
    // The shape is already scaled; what is left is the pose of its centre.
    const glm::vec3 centre = t.position() + t.rotation() * (collider.localCenter() * scale);
    // No scale in here, or the size from shapeDesc would be scaled twice.
    const glm::mat4 pose = glm::translate(glm::mat4(1.f), centre) * glm::mat4_cast(t.rotation());
    switch (d.kind) {
        case ShapeDesc::Kind::None:
            return Outcome::Added;
        case ShapeDesc::Kind::Box:
            return addMesh(unitCube(), glm::scale(pose, 2.f * d.size));
        case ShapeDesc::Kind::Sphere:
            return addMesh(unitSphere(), glm::scale(pose, glm::vec3(2.f * d.size.x)));
        case ShapeDesc::Kind::Capsule:
            return addMesh(capsule(d.size.x, d.size.y), pose * alongAxis(d.axis));
        case ShapeDesc::Kind::Hull:
            // A hull whose mesh the registry does not hold adds nothing and still answers Added,
            // so it gets no line in leftOut().
            if (const MeshData* mesh = MeshRegistry::global().data(MeshHandle{d.mesh}))
                return addMesh(*mesh, glm::scale(pose, d.size));
            return Outcome::Added;
    }
    return Outcome::Added;
}

NavGeometry::Outcome NavGeometry::addMesh(const MeshData& mesh, const glm::mat4& toWorld) {
    // Landing exactly on the limit is allowed. With 199990 triangles held, a mesh of 12 is refused
    // but a later one of 10 still fits.
    if (triangleCount() + static_cast<int>(mesh.indices.size() / 3) > kMaxTriangles)
        return Outcome::TooManyTriangles;
    for (const glm::vec3& p : mesh.positions)
        if (!withinReach(glm::vec3(toWorld * glm::vec4(p, 1.f)))) return Outcome::OutOfReach;
    // Taken before the vertices go in: with 100 already held, the mesh's index 3 becomes 103.
    const int base = vertexCount();
    for (const glm::vec3& p : mesh.positions) addVertex(glm::vec3(toWorld * glm::vec4(p, 1.f)));
    // A negative determinant means an odd number of mirrored axes, which turns triangles inside
    // out; swapping two corners turns them back. Two mirrored axes amount to a rotation and need
    // no swap.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const int a = base + static_cast<int>(mesh.indices[i]);
        const int b = base + static_cast<int>(mesh.indices[i + 1]);
        const int c = base + static_cast<int>(mesh.indices[i + 2]);
        triangles_.insert(triangles_.end(), {a, mirrored ? c : b, mirrored ? b : c});
    }
    return Outcome::Added;
}

int NavGeometry::addVertex(const glm::vec3& p) {
    // The first vertex sets both corners, so the box never takes in a point that is not in the
    // geometry.
    if (vertices_.empty()) {
        bounds_.min = bounds_.max = p;
    } else {
        bounds_.min = glm::min(bounds_.min, p);
        bounds_.max = glm::max(bounds_.max, p);
    }
    vertices_.insert(vertices_.end(), {p.x, p.y, p.z});
    return vertexCount() - 1;
}

}  // namespace engine
