#pragma once

#include <string>

namespace app {

// What the environment sets for a run, read once at start-up:
//   STACKFORT_MAX_FILE_MB  the largest data file read, in megabytes (64 unless set)
class Settings {
  public:
    // False with a message naming the setting when a value is unusable.
    static bool apply(std::string& error);
};

}  // namespace app
