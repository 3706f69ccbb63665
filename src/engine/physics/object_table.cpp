#include "engine/physics/object_table.h"

#include <algorithm>

namespace engine {

ObjectTable::ObjectTable(std::size_t capacity) {
    std::size_t size = 2;
    while (size < capacity) size *= 2;
    slots_.assign(size, {0, -1});
    mask_ = size - 1;
}

void ObjectTable::insert(std::uint64_t key, int value) {
    // At most half full, so probes stay short and a free slot is always found.
    if (2 * (count_ + 1) > slots_.size()) grow();
    std::size_t i = home(key);
    while (slots_[i].first) i = (i + 1) & mask_;
    slots_[i] = {key, value};
    ++count_;
}

void ObjectTable::erase(std::uint64_t key) {
    std::size_t hole = home(key);
    while (slots_[hole].first != key) {
        if (!slots_[hole].first) return;
        hole = (hole + 1) & mask_;
    }
    slots_[hole] = {0, -1};
    --count_;
    // An entry after the hole moves into it unless its home lies after the hole, up to where it
    // sits (cyclically): then a lookup from its home would still reach it.
    for (std::size_t i = (hole + 1) & mask_; slots_[i].first; i = (i + 1) & mask_) {
        const std::size_t h = home(slots_[i].first);
        const bool reachable = hole <= i ? (hole < h && h <= i) : (hole < h || h <= i);
        if (reachable) continue;
        slots_[hole] = slots_[i];
        slots_[i] = {0, -1};
        hole = i;
    }
}

void ObjectTable::clear() {
    std::fill(slots_.begin(), slots_.end(), std::pair<std::uint64_t, int>(0, -1));
    count_ = 0;
}

void ObjectTable::grow() {
    std::vector<std::pair<std::uint64_t, int>> old(2 * slots_.size(), {0, -1});
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (const auto& [key, value] : old)
        if (key) insert(key, value);
}

}  // namespace engine
