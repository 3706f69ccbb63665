#include "engine/routine/routine_frame_pool.h"

#include <array>
#include <new>

namespace engine {

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct FreeBlock {
    FreeBlock* next;
};

// One free list per size class; the blocks go back to the heap when the thread ends.
struct FreeLists {
    std::array<FreeBlock*, kClasses> heads{};
    ~FreeLists() {
        for (FreeBlock*& head : heads)
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
    }
};

thread_local FreeLists freeLists;

std::size_t sizeClass(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* RoutineFramePool::allocate(std::size_t size) {
    const std::size_t c = sizeClass(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* block = freeLists.heads[c]) {
        freeLists.heads[c] = block->next;
        return block;
    }
    return ::operator new((c + 1) * kGranule);
}

void RoutineFramePool::release(void* frame, std::size_t size) noexcept {
    const std::size_t c = sizeClass(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = freeLists.heads[c];
    freeLists.heads[c] = block;
}

}  // namespace engine
