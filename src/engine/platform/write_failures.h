#pragma once

#include <string>

namespace engine {

// Output the run could not write (a dump, the trace, analytics). Each failed file is said once on
// stderr, in one line, and the run's exit status then reports failure.
class WriteFailures {
  public:
    static void report(const std::string& file, const std::string& reason);
    static bool any();
    static void clear();
};

}  // namespace engine
