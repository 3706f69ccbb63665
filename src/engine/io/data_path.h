#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

// Resolves a data-relative path ("assets/wood.json") inside the data folder. Absolute paths, ".."
// segments, backslashes and links that lead outside the folder are refused with a reason.
std::optional<std::filesystem::path> resolveDataPath(const std::filesystem::path& dataDir,
                                                     const std::string& relative, std::string& why);

// Reads and parses a JSON file; on failure returns null and says why.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::string& why);

}  // namespace engine
