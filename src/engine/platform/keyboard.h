#pragma once

#include <set>
#include <string>

#include "engine/core/world_module.h"

namespace engine {

// One world's key states for the frame, by key name ("Space", "Left", "W"). Drivers (the window,
// input scripts) say which keys are held; the input stage turns that into pressed/released edges.
// Each world has its own, so a key held in one is not held in another.
class Keyboard final : public WorldModule {
  public:
    bool getKey(const std::string& name) const { return held_.count(name) > 0; }
    bool getKeyDown(const std::string& name) const { return down_.count(name) > 0; }
    bool getKeyUp(const std::string& name) const { return up_.count(name) > 0; }

    void setHeld(const std::string& name, bool held);
    // The keys the drivers hold now: before this frame's input stage, what it will make held.
    const std::set<std::string>& heldByDrivers() const { return driven_; }
    // Runs after the runner's and window's input drivers have spoken for the frame.
    void input() override;

    // The keyboard of `world`.
    static Keyboard& of(const World& world);

  private:
    std::set<std::string> driven_, held_, down_, up_;
};

}  // namespace engine
