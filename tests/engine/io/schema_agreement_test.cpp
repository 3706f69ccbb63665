#include <gtest/gtest.h>

#include <map>

#include "engine/io/asset_cache.h"
#include "engine/io/scene_file_fixture.h"
#include "engine/io/schema.h"
#include "engine/io/validate.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;
using namespace scene_file_fixture;
namespace fs = std::filesystem;

using ErrorsByFile = std::map<std::string, std::vector<std::string>>;

// Checks every file against the generated schema with Debian's python3-jsonschema, in one python
// process for all of them.
ErrorsByFile schemaErrors(const testing_support::TempDir& scratch,
                          const std::vector<fs::path>& files) {
    scratch.write("schema.json", engine::buildFileSchema());
    std::vector<std::string> args = {std::string(STACKFORT_TEST_DIR) + "/engine/io/schema_check.py",
                                     (scratch.path() / "schema.json").string()};
    for (const fs::path& f : files) args.push_back(f.string());
    // scripts/deps.sh installs the package for Debian's interpreter; a python3 earlier on PATH
    // (pyenv, a virtualenv) may lack it.
    const std::string python =
        fs::exists("/usr/bin/python3") ? std::string("/usr/bin/python3") : std::string("python3");
    const auto run = testing_support::runProgram(python, args);
    ErrorsByFile out;
    if (run.exitCode != 0) {
        ADD_FAILURE() << "the schema check did not run (exit " << run.exitCode << "): " << run.err
                      << (run.exitCode == 127 ? "python3 is missing: run scripts/deps.sh" : "");
        return out;
    }
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const json verdict = json::parse(line);
        out[verdict["file"].get<std::string>()] = verdict["errors"].get<std::vector<std::string>>();
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}

struct SchemaAgreementTest : SceneFileFixture {};

// The game's data and the fixture's good files pass both; every bad object is refused by
// validate, and by the schema too wherever the problem lies within the file itself.
TEST_F(SchemaAgreementTest, SchemaAndValidateAgreeOnEveryFile) {
    engine::WorldConfig gameConfig;
    gameConfig.dataDir = testing_support::dataDir().string();
    engine::World game(gameConfig);
    std::vector<fs::path> files;
    for (const std::string& f : engine::listDataFiles(gameConfig.dataDir)) {
        files.push_back(testing_support::dataDir() / f);
        EXPECT_EQ(joined(engine::validateDataFile(engine::AssetCache::of(game), f)), "") << f;
    }
    data.write("scenes/kinds.json", everyKindScene());
    for (const char* f : {"scenes/kinds.json", "prefabs/pair.json", "assets/note.json"}) {
        files.push_back(data.path() / f);
        EXPECT_EQ(joined(engine::validateDataFile(engine::AssetCache::of(*world), f)), "") << f;
    }
    const std::vector<BadObject> bad = badObjects();
    for (std::size_t i = 0; i < bad.size(); ++i) {
        const std::string file = "scenes/bad" + std::to_string(i) + ".json";
        data.write(file,
                   json{{"objects", {bad[i].object, {{"name", "Twin"}}, {{"name", "Twin"}}}}});
        files.push_back(data.path() / file);
        EXPECT_FALSE(engine::validateDataFile(engine::AssetCache::of(*world), file).empty())
            << bad[i].what;
    }

    const ErrorsByFile verdicts = schemaErrors(data, files);
    ASSERT_EQ(verdicts.size(), files.size());
    const std::size_t good = files.size() - bad.size();
    for (std::size_t i = 0; i < good; ++i)
        EXPECT_EQ(joined(verdicts.at(files[i].string())), "") << files[i];
    for (std::size_t i = 0; i < bad.size(); ++i) {
        const auto& errors = verdicts.at(files[good + i].string());
        if (bad[i].schemaCatches) {
            EXPECT_FALSE(errors.empty()) << bad[i].what;
        }
        // Each problem is reported as itself, where it is, never as a failed choice.
        for (const std::string& e : errors)
            EXPECT_EQ(e.find("not valid under any of the given schemas"), std::string::npos)
                << bad[i].what << ": " << e;
    }
    for (std::size_t i = 0; i < bad.size(); ++i)
        if (std::string(bad[i].what) == "unknown field") {
            EXPECT_EQ(joined(verdicts.at(files[good + i].string())),
                      "\n  /objects/0/components/0/fields: Additional properties are not allowed "
                      "('colour' was unexpected)");
        }
}

}  // namespace
