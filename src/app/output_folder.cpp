/*
 * Looks up an output path's parent folder with one status query and words the error by whether
 * something else stands there.
 */
#include "app/output_folder.h"

#include <filesystem>

namespace app {

bool outputFolderExists(const std::string& option, const std::string& file, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(file).parent_path();
    if (folder.empty()) return true;  // the current folder
    std::error_code ec;
    // With `ec` passed, a failed query gives a status instead of throwing.
    const fs::file_status status = fs::status(folder, ec);
    if (fs::is_directory(status)) return true;
    error = "--" + option + " " + file + ": " +
            (fs::exists(status) ? folder.string() + " is not a folder"
                                : "no folder " + folder.string());
    return false;
}

}  // namespace app
