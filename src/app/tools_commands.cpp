#include <fstream>
#include <iostream>
#include <sstream>

#include "app/command_line.h"
#include "engine/core/log.h"
#include "engine/io/asset_cache.h"
#include "engine/io/canonical_layout.h"
#include "engine/io/data_path.h"
#include "engine/io/json_reader.h"
#include "engine/io/schema.h"
#include "engine/io/validate.h"
#include "engine/platform/file_writer.h"

namespace app {

namespace {

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file's text in the canonical layout; empty with `why` ("/pointer: message") when it is not
// readable JSON.
std::string canonicalTextOf(const std::filesystem::path& file, std::string& why) {
    std::vector<std::string> problems;
    const auto j = engine::JsonReader::readFile(file, problems);
    if (!problems.empty()) why = problems.front();
    return j ? engine::canonicalLayout(*j) : "";
}

}  // namespace

int runValidate(const std::vector<std::string>& args) {
    CommandLine cl;
    std::string error;
    if (!cl.parse(args, *findCommand("validate"), error)) return usageError("validate", error);
    const std::string dataDir = cl.get("data").value_or(STACKFORT_DATA_DIR);
    // Scenes run their first frame while being checked; their log lines become problems.
    engine::Log::setEchoToStderr(false);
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
        std::vector<std::string> warnings;
        for (auto& e : engine::validateDataFile(assets, path, outside, &warnings)) {
            std::cerr << e << '\n';
            ++problems;
        }
        // Warnings are shown but leave the file valid.
        for (auto& w : warnings) std::cerr << "warning: " << w << '\n';
        if (cl.has("check-format")) {
            const std::filesystem::path onDisk =
                all ? std::filesystem::path(dataDir) / f : std::filesystem::path(f);
            std::string why;  // unreadable files were reported above
            const std::string canonical = canonicalTextOf(onDisk, why);
            if (!canonical.empty() && canonical != readText(onDisk)) {
                std::cerr << path << ": /: not in the canonical layout (stackfort fmt "
                          << onDisk.string() << " rewrites it)\n";
                ++problems;
            }
        }
    }
    if (problems > 0) {
        std::cerr << problems << " problem(s) in " << files.size() << " file(s)\n";
        return kExitUsage;
    }
    std::cout << "ok: " << files.size() << " file(s)\n";
    return kExitOk;
}

int runFmt(const std::vector<std::string>& args) {
    CommandLine cl;
    std::string error;
    if (!cl.parse(args, *findCommand("fmt"), error)) return usageError("fmt", error);
    if (cl.positional().empty()) return usageError("fmt", "name the files to rewrite");
    int failed = 0;
    for (const std::string& f : cl.positional()) {
        std::string why;
        const std::string canonical = canonicalTextOf(f, why);
        if (canonical.empty()) {
            std::cerr << f << ": " << why << '\n';
            ++failed;
            continue;
        }
        if (canonical == readText(f)) continue;
        if (!engine::FileWriter::replace(f, canonical, why)) {
            std::cerr << "stackfort fmt: cannot write " << f << ": " << why << '\n';
            return kExitFailure;
        }
        std::cout << "rewrote " << f << '\n';
    }
    return failed > 0 ? kExitUsage : kExitOk;
}

int runSchema(const std::vector<std::string>& args) {
    if (!args.empty()) return usageError("schema", "unexpected argument " + args.front());
    std::cout << engine::buildFileSchema().dump(2) << '\n';
    return kExitOk;
}

}  // namespace app
