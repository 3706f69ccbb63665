/*
 * Turns the touches found in each physics step into enter, stay and exit events by comparing them
 * with those of the step before. A step runs beginStep, then add and addSource for what was found,
 * then endStep. current_ holds one touch per pair, sorted by key, and the merge and the binary
 * search rely on that. A pair keeps producing Enter until markAnnounced is called for it, and only
 * an announced pair gets an Exit.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::size_t kReserve = 1024;
}  // namespace

ContactTracker::ContactTracker() {
    current_.reserve(kReserve);
    next_.reserve(kReserve);
    sorted_.reserve(kReserve);
    order_.reserve(kReserve);
    arrival_.reserve(kReserve);
    // Two lists with no pair in common give one event for each entry of both, hence twice the
    // room.
    events_.reserve(2 * kReserve);
}

void ContactTracker::beginStep() { next_.clear(); }

// Slots are stored smaller first, so (7, 3) and (3, 7) are the same pair. The reference holds only
// until the next add, which may move the elements.
Touch& ContactTracker::add(std::uint32_t slotA, std::uint32_t slotB, bool trigger) {
    Touch& t = next_.emplace_back();
    t.a = std::min(slotA, slotB);
    t.b = std::max(slotA, slotB);
    t.trigger = trigger;
    return t;
}

void ContactTracker::addSource(Touch& t, std::int32_t manifold) {
    // Sources beyond the array's size are dropped; the touch itself still counts.
    if (t.sourceCount < t.sources.size()) t.sources[t.sourceCount++] = manifold;
}

void ContactTracker::endStep() {
    // Keys are sorted rather than touches, the position breaking ties so that a pair's manifolds
    // stay in the order found.
    bool sameArrival = next_.size() == arrival_.size();
    for (std::size_t i = 0; i < next_.size() && sameArrival; ++i)
        sameArrival = next_[i].key() == arrival_[i];
    // If the keys arrive in the same order as last step, the indices in order_ still fit and the
    // sort is skipped.
    if (!sameArrival) {
        arrival_.clear();
        order_.clear();
        for (std::size_t i = 0; i < next_.size(); ++i) {
            arrival_.push_back(next_[i].key());
            order_.emplace_back(next_[i].key(), i);
        }
        std::sort(order_.begin(), order_.end());
    }
    // One pair can come from several manifolds (a body touching through two shapes of the same
    // collider); fold them into one.
    sorted_.clear();
    for (const auto& [key, index] : order_) {
        const Touch& t = next_[index];
        // Sorting has put equal keys side by side, so comparing with the last kept touch finds
        // every duplicate.
        if (sorted_.empty() || sorted_.back().key() != key) {
            sorted_.push_back(t);
            continue;
        }
        Touch& kept = sorted_.back();
        kept.trigger = kept.trigger || t.trigger;
        for (std::uint8_t k = 0; k < t.sourceCount; ++k) addSource(kept, t.sources[k]);
    }

    events_.clear();
    std::size_t i = 0, j = 0;
    while (i < current_.size() || j < sorted_.size()) {
        // Merges two sorted lists: the smaller key exists on one side only, so it has either ended
        // or begun.
        if (j == sorted_.size() || (i < current_.size() && current_[i].key() < sorted_[j].key())) {
            if (current_[i].announced) events_.push_back({Kind::Exit, current_[i]});
            ++i;
        } else if (i == current_.size() || sorted_[j].key() < current_[i].key()) {
            sorted_[j].announced = false;
            events_.push_back({Kind::Enter, sorted_[j]});
            ++j;
        } else {
            Touch& t = sorted_[j];
            // sorted_ was built afresh, so the flag must be carried over or the pair would enter
            // again every step.
            t.announced = current_[i].announced;
            // Solids get no stay call, so an announced solid pair that goes on is no event.
            if (!t.announced)
                events_.push_back({Kind::Enter, t});
            else if (t.trigger)
                events_.push_back({Kind::Stay, t});
            ++i;
            ++j;
        }
    }
    // The swap also keeps both buffers' memory for the next step.
    current_.swap(sorted_);
}

void ContactTracker::markAnnounced(std::uint64_t key) {
    auto it = std::lower_bound(current_.begin(), current_.end(), key,
                               [](const Touch& t, std::uint64_t k) { return t.key() < k; });
    if (it != current_.end() && it->key() == key) it->announced = true;
}

void ContactTracker::removeSlot(std::uint32_t slot, std::vector<Touch>& exits) {
    // Erasing keeps the rest in order, so current_ stays searchable by key.
    std::erase_if(current_, [&](const Touch& t) {
        if (t.a != slot && t.b != slot) return false;
        if (t.announced) exits.push_back(t);
        return true;
    });
}

void ContactTracker::clear() {
    current_.clear();
    next_.clear();
    // arrival_ and order_ must be emptied together: with arrival_ alone empty, a step without
    // touches would match it and follow stale indices.
    arrival_.clear();
    order_.clear();
    sorted_.clear();
    events_.clear();
}

}  // namespace engine
