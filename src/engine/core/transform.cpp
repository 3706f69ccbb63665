/*
 * Turns local positions, rotations and scales into world poses and back, and keeps the parent and
 * child links they depend on. Setters of world values convert into the parent's space and store
 * only local ones, then mark the subtree stale. The next read refreshes the pose, asking the
 * parent first, so a change high in the tree is paid for only by the transforms that are read.
 * Euler angles are converted at the edges; rotations are held as quaternions.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/game_object.h"
#include "engine/core/hierarchy_changes.h"
#include "engine/core/scene.h"

namespace engine {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.f;

// Maps an angle into 0 up to 360: -90 becomes 270, and 359.9997 snaps to 0.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.f);
    if (d < 0.f) d += 360.f;
    if (d >= 359.9995f || d < 0.0005f) d = 0.f;  // keep dumps free of -0 and 359.99999
    return d;
}
}  // namespace

glm::quat quatFromEulerDegrees(const glm::vec3& e) {
    const glm::quat qx = glm::angleAxis(e.x * kDeg, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(e.y * kDeg, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(e.z * kDeg, glm::vec3(0, 0, 1));
    // The rightmost factor acts first. eulerDegreesFromQuat reads its matrix cells on the basis of
    // this product, so the two must change together.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 eulerDegreesFromQuat(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the cell just past 1, where asin would give NaN.
    const float sx = std::clamp(-R(1, 2), -1.f, 1.f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and only their
        // combination can be known, so z is fixed at 0 and y carries the whole turn.
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0.f;
    }
    return {wrapDegrees(x / kDeg), wrapDegrees(y / kDeg), wrapDegrees(z / kDeg)};
}

Transform* Transform::getChild(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range("child index out of range");
    return children_[static_cast<std::size_t>(index)];
}

// Walks down one name per step, without backtracking: of several children with the same name only
// the first is searched. Empty parts and "." are skipped, so "A//B" equals "A/B" and an empty path
// returns this transform; a missing name gives null.
Transform* Transform::find(const std::string& relativePath) const {
    const Transform* node = this;
    std::size_t begin = 0;
    while (node && begin <= relativePath.size()) {
        std::size_t end = relativePath.find('/', begin);
        if (end == std::string::npos) end = relativePath.size();
        const std::string part = relativePath.substr(begin, end - begin);
        if (!part.empty() && part != ".") {
            const Transform* next = nullptr;
            for (Transform* c : node->children_)
                if (c->gameObject().name == part) {
                    next = c;
                    break;
                }
            node = next;
        }
        begin = end + 1;
    }
    return const_cast<Transform*>(node);
}

// A transform counts as its own child here, which also lets setParent refuse to parent it to
// itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::detachChild(Transform* child) { std::erase(children_, child); }

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) return;  // never make a cycle
    // World values and the active state must be read before relinking, since both depend on the
    // old parent.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    const bool wasActive = gameObject().activeInHierarchy();
    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    HierarchyChanges::note();
    if (parent_) {
        if (parent_->children_.capacity() == 0)
            parent_->children_ = gameObject().scene().takeChildList();
        parent_->children_.push_back(this);
    }
    // The reads above left this pose fresh, so this call raises the version; the setters below
    // then find it stale already.
    markMoved();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        // Scale is divided per axis: world 2 under a parent of 4 gives local 0.5. A zero parent
        // axis can't be divided by, so the world value is stored as it is.
        setLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // Moving under an inactive parent (or out from under one) switches the subtree like setActive.
    if (wasActive != gameObject().activeInHierarchy())
        gameObject().scene().refreshActivation(gameObject());
}

glm::vec3 Transform::localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) {
    localRotation_ = quatFromEulerDegrees(d);
    markMoved();
}

void Transform::markMoved() {
    if (stale_) return;
    stale_ = true;
    // Skips 0 when the counter wraps.
    if (++poseVersion_ == 0) poseVersion_ = 1;
    for (Transform* child : children_) child->markMoved();
}

void Transform::refreshWorld() const {
    // The same arithmetic, step for step, as deriving each value from the chain on every read:
    // a cached pose reads back bit for bit what an uncached one would.
    const glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) *
                            glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.f), localScale_);
    if (parent_) {
        // Refreshes stale ancestors first, which keeps the rule that nothing below a stale
        // transform is fresh.
        const WorldPose& up = parent_->world();
        world_.matrix = up.matrix * local;
        world_.position = glm::vec3(up.matrix * glm::vec4(localPosition_, 1.f));
        world_.rotation = glm::normalize(up.rotation * localRotation_);
        world_.scale = up.scale * localScale_;
    } else {
        world_.matrix = local;
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    stale_ = false;
    // The inverse is left until worldToLocalMatrix asks for it, as many poses are read without it.
    inverseStale_ = true;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    const WorldPose& pose = world();
    if (inverseStale_) {
        world_.inverse = glm::inverse(pose.matrix);
        inverseStale_ = false;
    }
    return world_.inverse;
}

glm::vec3 Transform::eulerAngles() const { return eulerDegreesFromQuat(rotation()); }

void Transform::setPosition(const glm::vec3& world) {
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local 2.
    localPosition_ =
        parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(world, 1.f)) : world;
    markMoved();
}

void Transform::setRotation(const glm::quat& world) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    markMoved();
}

void Transform::setEulerAngles(const glm::vec3& d) { setRotation(quatFromEulerDegrees(d)); }

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}
// Applies rotation only, so unlike transformPoint it ignores position and scale and keeps the
// length.
glm::vec3 Transform::transformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right makes the new turn act about the local axes.
    localRotation_ = glm::normalize(localRotation_ * quatFromEulerDegrees(eulerDegrees));
    markMoved();
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target at this position gives no direction to normalize, so the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    // The engine's forward is +z; glm's quatLookAt looks down -z.
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace engine
