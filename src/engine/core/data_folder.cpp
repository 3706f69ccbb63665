/*
 * Picks the data folder by probing candidate places for a build.json file, and keeps the first hit
 * for the whole run.
 */
#include "engine/core/data_folder.h"

#include <filesystem>
#include <initializer_list>

namespace engine {

namespace {

namespace fs = std::filesystem;

bool holdsBuildList(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "build.json", ec);
}

std::string findDataDir() {
    const fs::path built = STACKFORT_DATA_DIR;
    if (holdsBuildList(built)) return built.string();
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For a program at /opt/game/bin/app this tries /opt/game/bin/data, then /opt/game/data.
        for (const fs::path& dir :
             {program.parent_path() / "data", program.parent_path().parent_path() / "data"})
            if (holdsBuildList(dir)) return dir.string();
    }
    if (holdsBuildList("data")) return fs::absolute("data", ec).string();
    // Nothing found: the built path names the folder in the error the load gives.
    return built.string();
}

}  // namespace

const std::string& defaultDataDir() {
    // The search runs once, on the first call, so a later change of working folder has no effect.
    static const std::string dir = findDataDir();
    return dir;
}

}  // namespace engine
