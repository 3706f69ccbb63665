#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

// Counts changes to which objects are where, in every scene: an object created, re-parented or
// marked for destruction, and a new scene. What finds objects by path may keep its answers while
// the count stays the same. A name written directly is not counted; the game renames only
// objects it has just created.
class HierarchyChanges {
  public:
    static std::uint64_t count() { return count_.load(std::memory_order_relaxed); }
    static void note() { count_.fetch_add(1, std::memory_order_relaxed); }

  private:
    static inline std::atomic<std::uint64_t> count_{0};
};

}  // namespace engine
