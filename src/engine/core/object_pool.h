#pragma once

#include <cstddef>
#include <new>

namespace engine {

// Recycles the memory of game objects, components and their liveness flags: a block freed by a
// destroy goes on the free list of its size class and the next spawn of that size takes it, so a
// steady churn of shots, drops and effects stops reaching the heap once warm. The game runs on one
// thread. Under the address sanitizer every block goes to the heap, so that it still sees a use
// after free.
class ObjectPool {
  public:
    static void* allocate(std::size_t bytes);
    static void release(void* block, std::size_t bytes) noexcept;
};

// A standard allocator over the pool, for the flags and tables objects own.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(ObjectPool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { ObjectPool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
