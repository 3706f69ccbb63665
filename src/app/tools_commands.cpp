#include <iostream>

#include "app/command_line.h"
#include "engine/io/asset_cache.h"
#include "engine/io/schema.h"
#include "engine/io/validate.h"

namespace app {

int runValidate(const std::vector<std::string>& args) {
    CommandLine cl;
    std::string error;
    if (!cl.parse(args, *findCommand("validate"), error)) return usageError("validate", error);
    const std::string dataDir = cl.get("data").value_or(STACKFORT_DATA_DIR);
    engine::AssetCache assets(dataDir);
    std::vector<std::string> files = cl.positional();
    const bool all = files.empty();
    if (all) files = engine::listDataFiles(dataDir);
    std::size_t problems = 0;
    for (const std::string& f : files) {
        // Named files may be given as they are on disk; inside the data folder they are checked as
        // data-relative paths so their references resolve.
        std::string path = f;
        bool outside = false;
        if (!all) {
            std::error_code ec;
            const auto rel =
                std::filesystem::relative(std::filesystem::weakly_canonical(f, ec),
                                          std::filesystem::weakly_canonical(dataDir, ec), ec);
            if (!ec && !rel.empty() && rel.generic_string().rfind("..", 0) != 0 &&
                std::filesystem::exists(f))
                path = rel.generic_string();
            else
                outside = std::filesystem::exists(f);
        }
        for (auto& e : engine::validateDataFile(assets, path, outside)) {
            std::cerr << e << '\n';
            ++problems;
        }
    }
    if (problems > 0) {
        std::cerr << problems << " problem(s) in " << files.size() << " file(s)\n";
        return kExitUsage;
    }
    std::cout << "ok: " << files.size() << " file(s)\n";
    return kExitOk;
}

int runSchema(const std::vector<std::string>& args) {
    if (!args.empty()) return usageError("schema", "unexpected argument " + args.front());
    std::cout << engine::buildFileSchema().dump(2) << '\n';
    return kExitOk;
}

}  // namespace app
