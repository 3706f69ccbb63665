#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "app/command_line.h"
#include "engine/core/data_folder.h"
#include "engine/core/log.h"
#include "engine/io/asset_cache.h"
#include "engine/io/canonical_layout.h"
#include "engine/io/data_path.h"
#include "engine/io/json_reader.h"
#include "engine/io/problem_limit.h"
#include "engine/io/validate.h"
#include "engine/platform/file_writer.h"

namespace app {

namespace {

// Read in binary so that line endings are compared as they are on disk. A file that cannot be
// opened gives an empty string.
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

namespace {

// A named file as validate checks it: data-relative when it lies in the data folder, so its
// references resolve, else as it was given (only scenes may lie elsewhere).
struct NamedFile {
    std::string path;
    std::filesystem::path onDisk;
    bool outside = false;
};

NamedFile placeInData(const std::string& given, const std::string& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto rel =
        fs::relative(fs::weakly_canonical(given, ec), fs::weakly_canonical(dataDir, ec), ec);
    if (!ec && !rel.empty() && rel.generic_string().rfind("..", 0) != 0)
        return {rel.generic_string(), given, false};
    return {given, given, true};
}

// The files to check: every data file when none is named; a named folder stands for the JSON
// files below it. A name is taken as it is on disk first, then inside the data folder; one that
// is neither is reported, not checked.
std::vector<NamedFile> filesToCheck(const std::vector<std::string>& named,
                                    const std::string& dataDir, std::size_t& missing) {
    namespace fs = std::filesystem;
    std::vector<NamedFile> out;
    if (named.empty()) {
        for (const std::string& f : engine::listDataFiles(dataDir))
            out.push_back({f, fs::path(dataDir) / f, false});
        return out;
    }
    for (const std::string& f : named) {
        const fs::path given = fs::exists(f) || !fs::exists(fs::path(dataDir) / f)
                                   ? fs::path(f)
                                   : fs::path(dataDir) / f;
        if (fs::is_directory(given)) {
            for (const std::string& inside : engine::listDataFiles(given.string()))
                out.push_back(placeInData((given / inside).string(), dataDir));
        } else if (fs::exists(given)) {
            out.push_back(placeInData(given.string(), dataDir));
        } else {
            std::cerr << f << ": no such file\n";
            ++missing;
        }
    }
    return out;
}

// The file a problem line is about ("FILE: /pointer: ...").
std::string fileOf(const std::string& problem) {
    const auto at = problem.find(": /");
    return at == std::string::npos ? "" : problem.substr(0, at);
}

}  // namespace

int runValidate(const std::vector<std::string>& args) {
    CommandLine cl;
    std::string error;
    if (!cl.parse(args, *findCommand("validate"), error)) return usageError("validate", error);
    const std::string dataDir = cl.get("data").value_or(engine::defaultDataDir());
    // Scenes run their first frame while being checked; their log lines become problems.
    engine::Log::setEchoToStderr(false);
    engine::AssetCache assets(dataDir);
    std::size_t problems = 0;
    const std::vector<NamedFile> files = filesToCheck(cl.positional(), dataDir, problems);
    // A fault in a prefab or asset checked here is reported there, once, not again at every use.
    std::set<std::string> checked;
    for (const NamedFile& f : files) checked.insert(f.path);
    std::set<std::string> shown;
    for (const NamedFile& f : files) {
        std::vector<std::string> warnings;
        for (auto& e : engine::validateDataFile(assets, f.path, f.outside, &warnings)) {
            const std::string about = fileOf(e);
            if (about != f.path && (checked.count(about) > 0 || !shown.insert(e).second)) continue;
            std::cerr << e << '\n';
            // A "... and 1,990 more like: ..." line stands for that many problems.
            problems += engine::ProblemLimit::countOf(e);
        }
        // Warnings are shown but leave the file valid.
        for (auto& w : warnings)
            if (const std::string about = fileOf(w); about == f.path || shown.insert(w).second)
                std::cerr << "warning: " << w << '\n';
        if (cl.has("check-format")) {
            std::string why;  // unreadable files were reported above
            const std::string canonical = canonicalTextOf(f.onDisk, why);
            if (!canonical.empty() && canonical != readText(f.onDisk)) {
                std::cerr << f.path << ": /: not in the canonical layout (stackfort fmt "
                          << f.onDisk.string() << " rewrites it)\n";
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
        // Rewritten past what the reader takes, the file could never be read again.
        if (canonical.size() > engine::JsonReader::sizeLimit()) {
            std::cerr << f << ": /: in the canonical layout the file would be larger than "
                      << engine::JsonReader::sizeLimit() / (1024 * 1024)
                      << " MB; it is left as it was\n";
            ++failed;
            continue;
        }
        if (!engine::FileWriter::replace(f, canonical, why)) {
            std::cerr << "stackfort fmt: cannot write " << f << ": " << why << '\n';
            return kExitFailure;
        }
        std::cout << "rewrote " << f << '\n';
    }
    return failed > 0 ? kExitUsage : kExitOk;
}

}  // namespace app
