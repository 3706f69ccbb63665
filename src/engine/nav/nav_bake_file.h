#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Baked navigation tiles kept on disk by the hash of what they were baked from, so the first load
// of a level in a new process reads its navigation instead of baking it. A file that is missing,
// cut short, damaged or of another format reads as nothing: the caller bakes again and writes it
// anew.
class NavBakeFile {
  public:
    static std::filesystem::path path(const std::filesystem::path& dir, std::uint64_t key);
    static std::optional<std::vector<unsigned char>> read(const std::filesystem::path& dir,
                                                          std::uint64_t key);
    // Whole or not at all, never through a link; false with the reason.
    static bool write(const std::filesystem::path& dir, std::uint64_t key,
                      const std::vector<unsigned char>& tile, std::string& error);
};

}  // namespace engine
