#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/collision.h"

namespace engine {

// Two colliders (by their slot numbers in the physics world) touching in one step.
struct Touch {
    std::uint32_t a = 0, b = 0;  // a < b
    bool trigger = false;
    bool announced = false;  // the enter call has gone out
    // Where a pair of solids touches: the step's contact manifolds, by index, in the order found.
    // Their points are read only when an enter call goes out, so an ongoing contact costs no more
    // than its key.
    std::uint8_t sourceCount = 0;
    std::array<std::int32_t, Collision::kMaxContacts> sources{};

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
    // Records a touching pair for this step (slots in any order; manifolds added through
    // addSource).
    Touch& add(std::uint32_t slotA, std::uint32_t slotB, bool trigger);
    static void addSource(Touch& t, std::int32_t manifold);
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
    // next_ by key: keys and positions. Kept with the keys in the order they came, since a step
    // mostly finds the pairs of the step before in the same order, and its order is known then.
    std::vector<std::pair<std::uint64_t, std::size_t>> order_;
    std::vector<std::uint64_t> arrival_;
    std::vector<Event> events_;
};

}  // namespace engine
