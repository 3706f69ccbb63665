#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes whole files so that a crash, a kill or a full disk never leaves a half-written one: the
// text goes to FILE.tmp beside it, is flushed to the disk, and only then renamed over FILE. What
// is not a regular file (a terminal, /dev/stdout, a pipe) is written in place instead, since it
// cannot be replaced. False with the reason when any step fails; FILE is then as it was.
class FileWriter {
  public:
    static bool replace(const std::filesystem::path& file, std::string_view text,
                        std::string& error);
    // All of `text` to an open descriptor, through short and interrupted writes.
    static bool writeAll(int fd, std::string_view text, std::string& error);
};

}  // namespace engine
