#pragma once

#include <string>

namespace app {

// What the environment sets for a run, read once at start-up:
//   STACKFORT_MAX_FILE_MB         the largest data file read, in megabytes (64 unless set)
//   STACKFORT_ANALYTICS_ENDPOINT  the collector queued analytics are posted to (https://..., or
//                                 http:// on this machine); unset, they stay in the queue
//   STACKFORT_ANALYTICS_KEY       the publisher key sent with them, in a header
// The endpoint and the key are never printed, not even in an error about them.
class Settings {
  public:
    // False with a message naming the setting when a value is unusable.
    static bool apply(std::string& error);
};

}  // namespace app
