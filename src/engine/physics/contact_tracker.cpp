#include "engine/physics/contact_tracker.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::size_t kReserve = 1024;
bool byKey(const Touch& x, const Touch& y) { return x.key() < y.key(); }
}  // namespace

ContactTracker::ContactTracker() {
    current_.reserve(kReserve);
    next_.reserve(kReserve);
    events_.reserve(2 * kReserve);
}

void ContactTracker::beginStep() { next_.clear(); }

Touch& ContactTracker::add(std::uint32_t slotA, std::uint32_t slotB, bool trigger) {
    Touch& t = next_.emplace_back();
    t.a = std::min(slotA, slotB);
    t.b = std::max(slotA, slotB);
    t.trigger = trigger;
    return t;
}

void ContactTracker::addPoint(Touch& t, std::uint32_t fromSlot, const ContactPoint& p) {
    if (t.count >= Collision::kMaxContacts) return;
    ContactPoint q = p;
    if (fromSlot != t.a) q.normal = -q.normal;
    t.points[t.count++] = q;
}

void ContactTracker::endStep() {
    // One pair can come from several manifolds (a body touching through two shapes of the same
    // collider); fold them into one, keeping the first contacts.
    std::sort(next_.begin(), next_.end(), byKey);
    std::size_t out = 0;
    for (std::size_t i = 0; i < next_.size(); ++i) {
        if (out > 0 && next_[out - 1].key() == next_[i].key()) {
            Touch& kept = next_[out - 1];
            kept.trigger = kept.trigger || next_[i].trigger;
            for (std::uint8_t p = 0; p < next_[i].count && kept.count < Collision::kMaxContacts;
                 ++p)
                kept.points[kept.count++] = next_[i].points[p];
            continue;
        }
        if (out != i) next_[out] = next_[i];
        ++out;
    }
    next_.resize(out);

    events_.clear();
    std::size_t i = 0, j = 0;
    while (i < current_.size() || j < next_.size()) {
        if (j == next_.size() || (i < current_.size() && current_[i].key() < next_[j].key())) {
            if (current_[i].announced) events_.push_back({Kind::Exit, current_[i]});
            ++i;
        } else if (i == current_.size() || next_[j].key() < current_[i].key()) {
            next_[j].announced = false;
            events_.push_back({Kind::Enter, next_[j]});
            ++j;
        } else {
            next_[j].announced = current_[i].announced;
            events_.push_back({current_[i].announced ? Kind::Stay : Kind::Enter, next_[j]});
            ++i;
            ++j;
        }
    }
    current_.swap(next_);
}

void ContactTracker::markAnnounced(std::uint64_t key) {
    auto it = std::lower_bound(current_.begin(), current_.end(), key,
                               [](const Touch& t, std::uint64_t k) { return t.key() < k; });
    if (it != current_.end() && it->key() == key) it->announced = true;
}

void ContactTracker::removeSlot(std::uint32_t slot, std::vector<Touch>& exits) {
    std::erase_if(current_, [&](const Touch& t) {
        if (t.a != slot && t.b != slot) return false;
        if (t.announced) exits.push_back(t);
        return true;
    });
}

void ContactTracker::clear() {
    current_.clear();
    next_.clear();
    events_.clear();
}

}  // namespace engine
