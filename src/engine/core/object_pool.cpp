#include "engine/core/object_pool.h"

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

// Constant-initialised and trivially destroyed: objects freed during exit still find it.
constinit std::array<FreeBlock*, kClasses> freeLists{};

std::size_t classOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }

}  // namespace

void* ObjectPool::allocate(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    const std::size_t c = classOf(bytes);
    if (!kPooling || c >= kClasses) return ::operator new(bytes);
    if (FreeBlock* block = freeLists[c]) {
        freeLists[c] = block->next;
        return block;
    }
    return ::operator new((c + 1) * kGrain);
}

void ObjectPool::release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    const std::size_t c = classOf(bytes);
    if (!kPooling || c >= kClasses) return ::operator delete(block);
    freeLists[c] = new (block) FreeBlock{freeLists[c]};
}

}  // namespace engine
