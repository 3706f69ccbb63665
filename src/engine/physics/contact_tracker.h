#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/physics/collision.h"

namespace engine {

// Two colliders (by their slot numbers in the physics world) touching in one step, with the
// contacts as seen from the first: normals point from `b` towards `a`.
struct Touch {
    std::uint32_t a = 0, b = 0;  // a < b
    bool trigger = false;
    bool announced = false;  // the enter call has gone out
    std::uint8_t count = 0;
    ContactPoint points[Collision::kMaxContacts];
    glm::vec3 relativeVelocity{0.f};  // velocity of b minus velocity of a

    std::uint64_t key() const { return (static_cast<std::uint64_t>(a) << 32) | b; }
};

// Turns the set of touching pairs of each step into enter, stay and exit events by comparing it
// with the set of the step before. Both sets are sorted vectors whose capacity is kept, so a
// steady scene tracks its contacts without allocating.
class ContactTracker {
  public:
    enum class Kind : std::uint8_t { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        Touch touch;
    };

    ContactTracker();

    void beginStep();
    // Records a touching pair for this step (slots in any order; points added through addPoint).
    Touch& add(std::uint32_t slotA, std::uint32_t slotB, bool trigger);
    // Adds a contact as seen from `fromSlot`, flipping the normal when that slot is the pair's b.
    static void addPoint(Touch& t, std::uint32_t fromSlot, const ContactPoint& p);
    // Compares with the previous step and fills events(); this step's set becomes the current one.
    // A pair of solids that goes on touching makes no event: only triggers hear a stay.
    void endStep();
    const std::vector<Event>& events() const { return events_; }

    // The pair's enter call was made.
    void markAnnounced(std::uint64_t key);
    // A collider leaves: its pairs are forgotten, and those already announced are appended to
    // `exits` so that the other side can be told.
    void removeSlot(std::uint32_t slot, std::vector<Touch>& exits);
    void clear();
    std::size_t touching() const { return current_.size(); }

  private:
    std::vector<Touch> current_;  // sorted by key
    std::vector<Touch> next_;     // as added
    std::vector<Touch> sorted_;   // next_ by key, pairs folded; becomes current_
    std::vector<std::pair<std::uint64_t, std::size_t>> order_;
    std::vector<Event> events_;
};

}  // namespace engine
