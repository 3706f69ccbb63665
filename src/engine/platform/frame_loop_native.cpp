/*
 * Runs frames back to back with no wait of its own, so any pacing must come from inside `frame`.
 */
#include <chrono>

#include "engine/platform/frame_loop.h"

namespace engine {

void FrameLoop::run(Frame frame) {
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (!frame(dt)) return;
    }
}

}  // namespace engine
