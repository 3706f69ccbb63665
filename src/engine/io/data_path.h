#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Resolves a data-relative path ("assets/wood.json") inside the data folder. Absolute paths, ".."
// segments, backslashes, control characters (a NUL would cut the name short and alias another
// file) and links that lead outside the folder are refused with a reason.
std::optional<std::filesystem::path> resolveDataPath(const std::filesystem::path& dataDir,
                                                     const std::string& relative, std::string& why);

// The path in its lexically normal form ("a/./b" is "a/b"), with "/" between names, as
// std::filesystem gives it; a path already normal, as nearly all are, comes back without being
// taken apart.
std::string normalDataPath(const std::string& path);

// The path as it may be shown in a message: control characters become "?".
std::string printablePath(const std::string& path);

}  // namespace engine
