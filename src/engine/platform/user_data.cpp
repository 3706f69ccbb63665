/*
 * Chooses the folder for the game's own files: an override kept for the whole process wins, then
 * XDG_DATA_HOME, then HOME, then the system temp folder, with empty variables treated as unset.
 * `directory` only computes a path and creates nothing, while `makeTemporary` creates its folder
 * but does not make it the override.
 */
#include "engine/platform/user_data.h"

#include <cstdlib>
#include <optional>
#include <random>

namespace engine {

namespace {
std::optional<std::filesystem::path>& overridden() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}
}  // namespace

std::filesystem::path UserData::directory() {
    if (overridden()) return *overridden();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "stackfort";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "stackfort";
    return std::filesystem::temp_directory_path() / "stackfort";
}

void UserData::setDirectory(std::filesystem::path dir) { overridden() = std::move(dir); }

std::filesystem::path UserData::makeTemporary() {
    std::random_device rd;
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto dir = std::filesystem::temp_directory_path() / ("stackfort-" + std::to_string(rd()));
        std::error_code ec;
        // The result is false both for a name already in use and for an error, so either one leads
        // to another random name, up to 16 tries.
        if (std::filesystem::create_directory(dir, ec)) return dir;
    }
    throw std::runtime_error("cannot create a temporary user-data folder");
}

}  // namespace engine
