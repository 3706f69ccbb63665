#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// For the life of a headless run: user data (progress, analytics) goes to `userDir`, or to a
// fresh temporary folder that is removed again when the run ends, and the log stays off the
// terminal (the trace has it).
class HeadlessUserDir {
  public:
    explicit HeadlessUserDir(const std::optional<std::string>& userDir);
    ~HeadlessUserDir();
    HeadlessUserDir(const HeadlessUserDir&) = delete;
    HeadlessUserDir& operator=(const HeadlessUserDir&) = delete;

  private:
    std::optional<std::filesystem::path> temporary_;
};

}  // namespace app
