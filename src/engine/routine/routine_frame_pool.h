#pragma once

#include <cstddef>

namespace engine {

// Keeps the memory of finished routine frames for the next routine of a similar size, so that a
// game starting a short routine every attack or every hand-over does not allocate once the pool
// has reached its working size. Frames are kept per thread; large frames go to the heap directly.
class RoutineFramePool {
  public:
    static void* allocate(std::size_t size);
    static void release(void* frame, std::size_t size) noexcept;
};

}  // namespace engine
