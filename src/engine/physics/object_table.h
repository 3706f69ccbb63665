#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// A map from a key to a slot number, for lookups made many times a step: an object's address
// (sync asks for every collider and each of its ancestors) or a pair of collider slots (contact
// tracking asks for every pair found touching). Open addressing with linear probing, so a lookup
// is a hash and a probe or two instead of a binary search, and entries coming and going allocate
// nothing until the table has to grow. Erasing shifts the entries behind back into the hole.
class ObjectTable {
  public:
    explicit ObjectTable(std::size_t capacity);  // rounded up to a power of two

    // Keys are never 0 (that marks an empty slot).
    // The value kept for the key, or -1. Inline: asked for every pair found touching every step.
    int find(std::uint64_t key) const {
        for (std::size_t i = home(key);; i = (i + 1) & mask_) {
            if (slots_[i].first == key) return slots_[i].second;
            if (!slots_[i].first) return -1;
        }
    }
    // Adds a key that is not in the table.
    void insert(std::uint64_t key, int value);
    void erase(std::uint64_t key);
    void clear();
    std::size_t size() const { return count_; }

    int find(const void* object) const { return find(keyOf(object)); }
    void insert(const void* object, int value) { insert(keyOf(object), value); }
    void erase(const void* object) { erase(keyOf(object)); }

  private:
    static std::uint64_t keyOf(const void* object) {
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
    }
    std::size_t home(std::uint64_t key) const {
        // Addresses are aligned and close together, slot numbers small: a multiplicative hash
        // spreads their high bits.
        return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> 32) & mask_;
    }
    void grow();

    std::vector<std::pair<std::uint64_t, int>> slots_;  // a key of 0 is an empty slot
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

}  // namespace engine
