#pragma once

#include <set>
#include <string>

namespace engine {

// Key states for the frame, by key name ("Space", "Left", "W"). Drivers (the window, input
// scripts) say which keys are held; `beginFrame` turns that into pressed/released edges.
class Keyboard {
  public:
    static bool getKey(const std::string& name);
    static bool getKeyDown(const std::string& name);
    static bool getKeyUp(const std::string& name);

    static void setHeld(const std::string& name, bool held);
    static void beginFrame();
    static void reset();

  private:
    struct State {
        std::set<std::string> driven, held, down, up;
    };
    static State& state();
};

}  // namespace engine
