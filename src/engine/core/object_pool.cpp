#include "engine/core/object_pool.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

// Classes of 16 bytes up to 2 KiB; anything larger is rare enough for the heap.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 128;

struct FreeBlock {
    FreeBlock* next;
};

// A level whose population grows (items piling up, panels filling) would reach the heap for
// every new object; taking a slab of blocks at a time makes that once per slab.
constexpr std::size_t kSlabBytes = 16 * 1024;

// Constant-initialised and trivially destroyed: objects freed during exit still find it.
constinit std::array<FreeBlock*, kClasses> freeLists{};

std::size_t classOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }

// Slabs are never handed back, like the blocks on the free lists.
void refill(std::size_t c) {
    const std::size_t block = (c + 1) * kGrain;
    const std::size_t count = std::max<std::size_t>(1, kSlabBytes / block);
    char* slab = static_cast<char*>(::operator new(block* count));
    for (std::size_t i = count; i-- > 0;)
        freeLists[c] = new (slab + i * block) FreeBlock{freeLists[c]};
}

}  // namespace

void* ObjectPool::allocate(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    const std::size_t c = classOf(bytes);
    if (!kPooling || c >= kClasses) return ::operator new(bytes);
    if (!freeLists[c]) refill(c);
    FreeBlock* block = freeLists[c];
    freeLists[c] = block->next;
    return block;
}

void ObjectPool::release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    const std::size_t c = classOf(bytes);
    if (!kPooling || c >= kClasses) return ::operator delete(block);
    freeLists[c] = new (block) FreeBlock{freeLists[c]};
}

}  // namespace engine
