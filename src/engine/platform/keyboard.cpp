/*
 * Keeps one process-wide key state and finds each frame's edges by comparing two sets: `driven`,
 * which the drivers change through `setHeld`, and `held`, the snapshot that queries see. The
 * registered module takes that snapshot in its input step and clears everything when it is
 * constructed.
 */
#include "engine/platform/keyboard.h"

#include "engine/core/world.h"

namespace engine {

Keyboard::State& Keyboard::state() {
    static State s;
    return s;
}

bool Keyboard::getKey(const std::string& name) { return state().held.count(name) > 0; }
bool Keyboard::getKeyDown(const std::string& name) { return state().down.count(name) > 0; }
bool Keyboard::getKeyUp(const std::string& name) { return state().up.count(name) > 0; }

void Keyboard::setHeld(const std::string& name, bool held) {
    if (held)
        state().driven.insert(name);
    else
        state().driven.erase(name);
}

void Keyboard::beginFrame() {
    State& s = state();
    s.down.clear();
    s.up.clear();
    // With "W" newly in `driven` and not yet in `held`, "W" goes into `down`; a frame later both
    // sets have it and no edge appears.
    for (auto& k : s.driven)
        if (!s.held.count(k)) s.down.insert(k);
    for (auto& k : s.held)
        if (!s.driven.count(k)) s.up.insert(k);
    // Copied last, since both loops above need the previous frame's `held`.
    s.held = s.driven;
}

void Keyboard::reset() { state() = State{}; }

namespace {
// Runs after the runner's and window's input drivers have spoken for the frame.
class KeyboardModule : public WorldModule {
  public:
    KeyboardModule() { Keyboard::reset(); }
    void input() override { Keyboard::beginFrame(); }
};
const ModuleRegistration keyboardModule("keyboard",
                                        [](World&) { return std::make_unique<KeyboardModule>(); });
}  // namespace

}  // namespace engine
