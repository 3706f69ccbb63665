#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads JSON written by hand, or by someone hostile: regular files only and up to a size limit,
// values nested at most kMaxDepth deep (everything downstream may then recurse safely), no
// duplicate keys (the last one would silently win) and only numbers a double can hold. Each
// problem comes back as "/json/pointer: message", ready to follow "FILE: ".
class JsonReader {
  public:
    static constexpr int kMaxDepth = 512;
    static constexpr std::uintmax_t kDefaultSizeLimit = 64u * 1024u * 1024u;

    static std::optional<nlohmann::json> parse(std::string_view text,
                                               std::vector<std::string>& problems);
    static std::optional<nlohmann::json> readFile(const std::filesystem::path& file,
                                                  std::vector<std::string>& problems);

    static void setSizeLimit(std::uintmax_t bytes);
    static std::uintmax_t sizeLimit();
};

}  // namespace engine
