#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// A file written a line at a time (the trace, the analytics log). Every line is handed to the
// system as it is written, so a kill loses nothing already written, and every write is checked.
class AppendFile {
  public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // `truncate` starts the file empty; otherwise lines go after what is there.
    bool open(const std::filesystem::path& file, bool truncate, std::string& error);
    bool isOpen() const { return fd_ >= 0; }
    // Writes `line` and a newline; false with the reason when it did not all reach the file.
    bool writeLine(std::string_view line, std::string& error);
    void close();

  private:
    int fd_ = -1;
};

}  // namespace engine
