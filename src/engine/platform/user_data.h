#pragma once

#include <filesystem>

namespace engine {

// Where the game keeps what it writes (analytics events): $XDG_DATA_HOME/stackfort, or
// ~/.local/share/stackfort; the runner may point it elsewhere.
class UserData {
  public:
    static std::filesystem::path directory();
    static void setDirectory(std::filesystem::path dir);
    // A fresh folder under the system temp dir, for headless runs that were given none.
    static std::filesystem::path makeTemporary();
};

}  // namespace engine
