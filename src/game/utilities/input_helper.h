#pragma once

#include <string>

namespace engine {
class World;
}

namespace game {

// Keyboard queries by key name ("Space", "U", "Left"), forwarded to the keyboard of the asking
// component's world.
class InputHelper {
  public:
    static bool GetKey(const engine::World& world, const std::string& key);
    static bool GetKeyDown(const engine::World& world, const std::string& key);
    static bool GetKeyUp(const engine::World& world, const std::string& key);

  private:
    static bool IsKeySupported(const std::string& key);
};

}  // namespace game
