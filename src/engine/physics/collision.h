#pragma once

#include <array>
#include <glm/glm.hpp>
#include <span>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two solid colliders touch, as seen by the receiver: the normal points from the
// other collider towards the receiver's; a negative separation is a penetration depth.
struct ContactPoint {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float separation = 0.f;
};

// What onCollisionEnter/Exit receive: the other side of a contact. Valid for the call only.
class Collision {
  public:
    static constexpr int kMaxContacts = 4;

    Collision(Collider& other, Rigidbody* otherBody) : collider_(&other), rigidbody_(otherBody) {}

    Collider& collider() const { return *collider_; }
    // The other collider's body, or null when it is static.
    Rigidbody* rigidbody() const { return rigidbody_; }
    GameObject& gameObject() const;
    Transform& transform() const;

    // Velocity of the other side relative to the receiver at the moment of contact (zero on exit).
    glm::vec3 relativeVelocity{0.f};

    int contactCount() const { return count_; }
    const ContactPoint& getContact(int index) const {
        return contacts_.at(static_cast<std::size_t>(index));
    }
    std::span<const ContactPoint> contacts() const {
        return {contacts_.data(), static_cast<std::size_t>(count_)};
    }
    void addContact(const ContactPoint& c) {
        if (count_ < kMaxContacts) contacts_[static_cast<std::size_t>(count_++)] = c;
    }

  private:
    Collider* collider_;
    Rigidbody* rigidbody_;
    // A fixed array: contacts are reported every step and must not allocate.
    std::array<ContactPoint, kMaxContacts> contacts_{};
    int count_ = 0;
};

}  // namespace engine
