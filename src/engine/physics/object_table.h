#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// A map from an object's address to a slot number, for the lookups sync makes for every collider
// and each of its ancestors every step: open addressing with linear probing, so a lookup is a
// hash and a probe or two instead of a binary search, and entries coming and going allocate
// nothing until the table has to grow. Erasing shifts the entries behind back into the hole.
class ObjectTable {
  public:
    explicit ObjectTable(std::size_t capacity);  // rounded up to a power of two

    // The value kept for the key, or -1.
    int find(const void* key) const;
    // Adds a key that is not in the table.
    void insert(const void* key, int value);
    void erase(const void* key);
    std::size_t size() const { return count_; }

  private:
    std::size_t home(const void* key) const;
    void grow();

    std::vector<std::pair<const void*, int>> slots_;  // a null key is an empty slot
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

}  // namespace engine
