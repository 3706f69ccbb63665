#include "engine/io/data_path.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

std::optional<fs::path> resolveDataPath(const fs::path& dataDir, const std::string& relative,
                                        std::string& why) {
    if (relative.empty()) {
        why = "empty path";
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
        if (part == "..") {
            why = "path \"" + relative + "\" leaves the data folder";
            return std::nullopt;
        }
        begin = end + 1;
    }
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(dataDir, ec);
    const fs::path full = root / relative;
    const fs::path real = fs::weakly_canonical(full, ec);
    if (ec) {
        why = "path \"" + relative + "\" cannot be resolved";
        return std::nullopt;
    }
    // A link inside the folder may still point out of it.
    auto r = real.begin();
    for (auto it = root.begin(); it != root.end(); ++it, ++r) {
        if (r == real.end() || *r != *it) {
            why = "path \"" + relative + "\" leads outside the data folder";
            return std::nullopt;
        }
    }
    return real;
}

std::optional<nlohmann::json> readJsonFile(const fs::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot read the file";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::parse_error& e) {
        why = std::string("malformed JSON: ") + e.what();
        return std::nullopt;
    }
}

}  // namespace engine
