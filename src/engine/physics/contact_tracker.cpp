#include "engine/physics/contact_tracker.h"

#include <algorithm>

namespace engine {

namespace {
// Room for the most pairs a shipped level has touching at once (about 1,100 on level 5 as a castle
// falls), with some to spare.
constexpr std::size_t kReserve = 2048;
}  // namespace

ContactTracker::ContactTracker() : byKey_(2 * kReserve) {
    kept_.reserve(kReserve);
    free_.reserve(kReserve);
    order_.reserve(kReserve);
    begun_.reserve(kReserve);
    merged_.reserve(kReserve);
    events_.reserve(kReserve);
}

std::uint32_t ContactTracker::keep(const Touch& t) {
    std::uint32_t index;
    if (free_.empty()) {
        index = static_cast<std::uint32_t>(kept_.size());
        kept_.emplace_back();
    } else {
        index = free_.back();
        free_.pop_back();
    }
    kept_[index].touch = t;
    byKey_.insert(t.key(), static_cast<int>(index));
    return index;
}

void ContactTracker::forget(std::uint32_t index) {
    byKey_.erase(kept_[index].touch.key());
    free_.push_back(index);
}

void ContactTracker::beginStep() { ++step_; }

Touch& ContactTracker::begin(const Touch& t) {
    const std::uint32_t index = keep(t);
    kept_[index].seen = step_;
    begun_.push_back(index);
    return kept_[index].touch;
}

void ContactTracker::addSource(Touch& t, std::int32_t manifold) {
    // Sources beyond the array's size are dropped; the touch itself still counts.
    if (t.sourceCount < t.sources.size()) t.sources[t.sourceCount++] = manifold;
}

void ContactTracker::endStep() {
    auto byKey = [this](std::uint32_t x, std::uint32_t y) {
        return kept_[x].touch.key() < kept_[y].touch.key();
    };
    std::sort(begun_.begin(), begun_.end(), byKey);
    events_.clear();
    // Kept pairs and those begun are walked together in key order. With none begun the order is
    // only thinned, in place; otherwise it is merged into the spare list.
    const bool inPlace = begun_.empty();
    std::vector<std::uint32_t>& out = inPlace ? order_ : merged_;
    if (!inPlace) out.resize(order_.size() + begun_.size());
    std::size_t written = 0;
    std::size_t i = 0, j = 0;
    while (i < order_.size() || j < begun_.size()) {
        const bool fromKept =
            j == begun_.size() || (i < order_.size() && byKey(order_[i], begun_[j]));
        const std::uint32_t index = fromKept ? order_[i++] : begun_[j++];
        const Kept& k = kept_[index];
        if (k.seen != step_) {
            if (k.touch.announced) events_.push_back({Kind::Exit, k.touch});
            forget(index);
            continue;
        }
        out[written++] = index;
        // Solids get no stay call, so an announced solid pair that goes on is no event.
        if (!k.touch.announced)
            events_.push_back({Kind::Enter, k.touch});
        else if (k.touch.trigger)
            events_.push_back({Kind::Stay, k.touch});
    }
    out.resize(written);
    if (!inPlace) order_.swap(merged_);
    begun_.clear();
}

void ContactTracker::markAnnounced(std::uint64_t key) {
    const int index = byKey_.find(key);
    if (index >= 0) kept_[static_cast<std::size_t>(index)].touch.announced = true;
}

void ContactTracker::removeSlot(std::uint32_t slot, std::vector<Touch>& exits) {
    std::size_t written = 0;
    for (std::uint32_t index : order_) {
        const Touch& t = kept_[index].touch;
        if (t.a != slot && t.b != slot) {
            order_[written++] = index;
            continue;
        }
        if (t.announced) exits.push_back(t);
        forget(index);
    }
    order_.resize(written);
}

void ContactTracker::clear() {
    kept_.clear();
    free_.clear();
    byKey_.clear();
    order_.clear();
    begun_.clear();
    events_.clear();
}

}  // namespace engine
