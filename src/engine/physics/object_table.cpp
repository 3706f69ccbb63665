#include "engine/physics/object_table.h"

#include <cstdint>

namespace engine {

ObjectTable::ObjectTable(std::size_t capacity) {
    std::size_t size = 2;
    while (size < capacity) size *= 2;
    slots_.assign(size, {nullptr, -1});
    mask_ = size - 1;
}

std::size_t ObjectTable::home(const void* key) const {
    // Addresses are aligned and close together: a multiplicative hash spreads their high bits.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>((bits * 0x9e3779b97f4a7c15ull) >> 32) & mask_;
}

int ObjectTable::find(const void* key) const {
    for (std::size_t i = home(key);; i = (i + 1) & mask_) {
        if (slots_[i].first == key) return slots_[i].second;
        if (!slots_[i].first) return -1;
    }
}

void ObjectTable::insert(const void* key, int value) {
    // At most half full, so probes stay short and a free slot is always found.
    if (2 * (count_ + 1) > slots_.size()) grow();
    std::size_t i = home(key);
    while (slots_[i].first) i = (i + 1) & mask_;
    slots_[i] = {key, value};
    ++count_;
}

void ObjectTable::erase(const void* key) {
    std::size_t hole = home(key);
    while (slots_[hole].first != key) {
        if (!slots_[hole].first) return;
        hole = (hole + 1) & mask_;
    }
    slots_[hole] = {nullptr, -1};
    --count_;
    // An entry after the hole moves into it unless its home lies after the hole, up to where it
    // sits (cyclically): then a lookup from its home would still reach it.
    for (std::size_t i = (hole + 1) & mask_; slots_[i].first; i = (i + 1) & mask_) {
        const std::size_t h = home(slots_[i].first);
        const bool reachable = hole <= i ? (hole < h && h <= i) : (hole < h || h <= i);
        if (reachable) continue;
        slots_[hole] = slots_[i];
        slots_[i] = {nullptr, -1};
        hole = i;
    }
}

void ObjectTable::grow() {
    std::vector<std::pair<const void*, int>> old(2 * slots_.size(), {nullptr, -1});
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (const auto& [key, value] : old)
        if (key) insert(key, value);
}

}  // namespace engine
