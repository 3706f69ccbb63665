#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/platform/frame_loop.h"

namespace engine {

namespace {

struct LoopState {
    FrameLoop::Frame frame;
    double lastMs = 0;
    double frames = 0;
    double seconds = 0;
};

// The page sees how many frames ran and how many seconds they handed the game, so it (and its
// tests) can tell the game stood still while the tab was hidden.
EM_JS(void, publishProgress, (double frames, double seconds),
      { Module['frameLoop'] = {frames : frames, seconds : seconds}; });

LoopState& state() {
    static LoopState s;
    return s;
}

void tick() {
    LoopState& s = state();
    const double now = emscripten_get_now();
    const float dt = static_cast<float>((now - s.lastMs) / 1000.0);
    s.lastMs = now;
    s.frame(dt);
    s.frames += 1;
    s.seconds += dt;
    publishProgress(s.frames, s.seconds);
}

// Browsers stop animation frames in a hidden tab anyway; pausing says so outright, and the
// clock restarts on return so the time away is not played as one long frame.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        emscripten_pause_main_loop();
    } else {
        state().lastMs = emscripten_get_now();
        emscripten_resume_main_loop();
    }
    return EM_FALSE;
}

}  // namespace

void FrameLoop::run(Frame frame) {
    LoopState& s = state();
    s.frame = std::move(frame);
    s.lastMs = emscripten_get_now();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    // Zero frames per second: one call per animation frame. The last argument unwinds the
    // caller's stack instead of returning, so nothing after this call runs.
    emscripten_set_main_loop(tick, 0, 1);
}

}  // namespace engine
