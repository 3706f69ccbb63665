/*
 * Turns paths written in data files into real paths inside the data folder, or refuses them with a
 * reason. resolveDataPath first judges the text alone, then follows links on disk and compares the
 * result with the folder. The other two functions work on the text only: one gives a single
 * spelling per path, the other makes a path fit for a message.
 */
#include "engine/io/data_path.h"

#include <algorithm>
#include <string_view>

namespace engine {

namespace fs = std::filesystem;

namespace {

// No empty name (but a leading one, the root), no "." or "..", and no "/" at the end: the forms
// normalising would change.
bool alreadyNormal(std::string_view path) {
    if (path.empty() || path.back() == '/') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        // For "a//b" the second name is empty at position 2, so the path is not normal; for "/a"
        // the empty name is at 0 and allowed.
        if ((name.empty() && start != 0) || name == "." || name == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::string normalDataPath(const std::string& path) {
    if (alreadyNormal(path)) return path;
    return fs::path(path).lexically_normal().generic_string();
}

std::optional<fs::path> resolveDataPath(const fs::path& dataDir, const std::string& relative,
                                        std::string& why) {
    if (relative.empty()) {
        why = "empty path";
        return std::nullopt;
    }
    // Read as unsigned, because bytes of UTF-8 names are negative where char is signed and would
    // all fall below 0x20.
    for (unsigned char ch : relative)
        if (ch < 0x20 || ch == 0x7f) {
            why = "path contains a control character";
            return std::nullopt;
        }
    if (relative.front() == '/' || relative.find('\\') != std::string::npos ||
        relative.find(':') != std::string::npos) {
        why = "path \"" + relative + "\" must be relative to the data folder and use /";
        return std::nullopt;
    }
    std::size_t begin = 0;
    while (begin <= relative.size()) {
        std::size_t end = relative.find('/', begin);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(begin, end - begin);
        // Whole names are compared, so "a..b" passes and "a/../b" does not, even though it would
        // stay inside the folder.
        if (part == "..") {
            why = "path \"" + relative + "\" leaves the data folder";
            return std::nullopt;
        }
        begin = end + 1;
    }
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(dataDir, ec);
    const fs::path full = root / relative;
    // weakly_canonical follows links in the part that exists and accepts a missing tail, so a path
    // to a file that is not there still resolves.
    const fs::path real = fs::weakly_canonical(full, ec);
    if (ec) {
        why = "path \"" + relative + "\" cannot be resolved";
        return std::nullopt;
    }
    // A link inside the folder may still point out of it.
    auto r = real.begin();
    // Compared name by name, not as text: with the root /x/data, the path /x/data2/a shares the
    // text but differs at its second name.
    for (auto it = root.begin(); it != root.end(); ++it, ++r) {
        if (r == real.end() || *r != *it) {
            why = "path \"" + relative + "\" leads outside the data folder";
            return std::nullopt;
        }
    }
    return real;
}

std::string printablePath(const std::string& path) {
    std::string out = path;
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    return out;
}

}  // namespace engine
