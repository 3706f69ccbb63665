#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/collision.h"
#include "engine/physics/object_table.h"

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

// Turns the pairs found touching in each step into enter, stay and exit events. A pair is kept
// from step to step in a table by its key, so a pair that goes on touching is found where it was
// and only pairs that begin or end change what is kept; the events of a step come out in key
// order. Storage is kept, so a steady scene tracks its contacts without allocating.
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
    // addSource). A pair found more than once in a step is one pair, its manifolds in the order
    // found.
    Touch& add(std::uint32_t slotA, std::uint32_t slotB, bool trigger);
    static void addSource(Touch& t, std::int32_t manifold);
    // Compares with the previous step and fills events(); pairs not found this step are dropped.
    // A pair of solids that goes on touching makes no event: only triggers hear a stay.
    void endStep();
    const std::vector<Event>& events() const { return events_; }

    // The pair's enter call was made.
    void markAnnounced(std::uint64_t key);
    // A collider leaves: its pairs are forgotten, and those already announced are appended to
    // `exits` (in key order) so that the other side can be told.
    void removeSlot(std::uint32_t slot, std::vector<Touch>& exits);
    void clear();
    std::size_t touching() const { return order_.size(); }

  private:
    // A kept pair, with the step it was last found in.
    struct Kept {
        Touch touch;
        std::uint32_t seen = 0;
    };
    Touch& begin(const Touch& t);
    std::uint32_t keep(const Touch& t);
    void forget(std::uint32_t index);

    std::vector<Kept> kept_;             // by index; freed entries are reused
    std::vector<std::uint32_t> free_;    // freed indices of kept_
    ObjectTable byKey_;                  // indices of kept_ by key
    std::vector<std::uint32_t> order_;   // indices of kept_, by key
    std::vector<std::uint32_t> begun_;   // indices of pairs first found this step
    std::vector<std::uint32_t> merged_;  // the next order_, when pairs began
    std::vector<Event> events_;
    std::uint32_t step_ = 0;
};

// Inline: called for every pair found touching in every step.
inline Touch& ContactTracker::add(std::uint32_t slotA, std::uint32_t slotB, bool trigger) {
    Touch t;
    t.a = std::min(slotA, slotB);
    t.b = std::max(slotA, slotB);
    t.trigger = trigger;
    const int found = byKey_.find(t.key());
    if (found < 0) return begin(t);
    Kept& k = kept_[static_cast<std::size_t>(found)];
    if (k.seen != step_) {
        k.seen = step_;
        k.touch.trigger = trigger;
        k.touch.sourceCount = 0;
    } else {
        k.touch.trigger = k.touch.trigger || trigger;
    }
    return k.touch;
}

}  // namespace engine
