#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// Position, rotation and scale, in a parent/ordered-children hierarchy. World values are derived
// from the parent chain and kept until this transform or one of its ancestors changes (a local
// value, a world value set, a new parent), so the many reads of a frame cost no chain walk.
class Transform final : public Component {
  public:
    Transform* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    Transform* find(const std::string& relativePath) const;
    bool isChildOf(const Transform& ancestor) const;

    void setParent(Transform* parent, bool keepWorld = true);

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        markMoved();
    }
    void setLocalRotation(const glm::quat& r) {
        localRotation_ = glm::normalize(r);
        markMoved();
    }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        markMoved();
    }
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const { return world().position; }
    glm::quat rotation() const { return world().rotation; }
    glm::vec3 lossyScale() const { return world().scale; }
    glm::vec3 eulerAngles() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    void setEulerAngles(const glm::vec3& degrees);

    glm::mat4 localToWorldMatrix() const { return world().matrix; }
    // Goes up whenever the world pose may have changed (a move of this transform or of an
    // ancestor, a new parent). What is derived from the pose read along with this number stays
    // valid while the number does. Never 0, so 0 can stand for "never read".
    std::uint32_t poseVersion() const { return poseVersion_; }
    glm::mat4 worldToLocalMatrix() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

    void translate(const glm::vec3& delta) { setPosition(position() + delta); }
    void rotate(const glm::vec3& eulerDegrees);  // about local axes
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Scene-internal: detach without reparenting bookkeeping on the other side.
    void detachChild(Transform* child);
    friend class Scene;

  private:
    struct WorldPose {
        glm::mat4 matrix{1.f};
        glm::mat4 inverse{1.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 position{0.f};
        glm::vec3 scale{1.f};
    };
    const WorldPose& world() const {
        if (stale_) refreshWorld();
        return world_;
    }
    void refreshWorld() const;
    // This transform and its subtree must derive their world pose again. A stale transform's
    // descendants are all stale too, so the walk stops at the first one already marked.
    void markMoved();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    mutable WorldPose world_;
    mutable bool stale_ = true;
    mutable bool inverseStale_ = true;
    // Raised each time the pose turns stale: a pose that stays stale is not read between two
    // moves, so nobody can hold a value from between them.
    std::uint32_t poseVersion_ = 1;
};

// Euler angles in degrees, applied z, then x, then y, as level designers expect from the editor.
glm::quat quatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 eulerDegreesFromQuat(const glm::quat& q);

}  // namespace engine
