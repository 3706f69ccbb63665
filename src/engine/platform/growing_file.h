#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// A file that grows while a run goes on and is whole after every step (the dumps of --dump-at,
// written as each is taken, so a run killed midway keeps those taken so far). It is made the way
// FileWriter makes files (a unique temporary renamed over FILE, no link followed) and from then on
// written only through the descriptor kept open, never by name. Each step replaces the file's
// last bytes (the end of a list) by new text that ends the same way. A terminal or a pipe cannot
// take back what it was sent: there each step only adds, and the end is added once, by finish().
class GrowingFile {
  public:
    GrowingFile() = default;
    ~GrowingFile();
    GrowingFile(const GrowingFile&) = delete;
    GrowingFile& operator=(const GrowingFile&) = delete;

    // FILE holds `text` + `end`, or (when it cannot be made) is as it was, with the reason.
    bool open(const std::filesystem::path& file, std::string_view text, std::string_view end,
              std::string& error);
    // `text` goes before the end.
    bool add(std::string_view text, std::string& error);
    // Closes the file (a stream gets its end now).
    bool finish(std::string& error);

  private:
    int fd_ = -1;
    bool seekable_ = true;
    std::string end_;
    std::size_t size_ = 0;  // bytes in the file, end included
};

}  // namespace engine
