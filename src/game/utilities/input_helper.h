#pragma once

#include <string>

namespace game {

// Keyboard queries by key name ("Space", "U", "Left"), forwarded to the engine.
class InputHelper {
  public:
    static bool GetKey(const std::string& key);
    static bool GetKeyDown(const std::string& key);
    static bool GetKeyUp(const std::string& key);

  private:
    static bool IsKeySupported(const std::string& key);
};

}  // namespace game
