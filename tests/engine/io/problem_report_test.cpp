/*
 * Checks the wording, order and usefulness of the problems reported for data files. Each test
 * writes JSON into a temporary data folder, runs the validator or the scene loader through the
 * world's asset cache, and compares the lines that come back. The last test goes full circle: an
 * ambiguous reference is reported with indexed paths, one of those paths is written into a scene,
 * and the loaded objects and the dump must both agree on which object it means.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/io/dump.h"
#include "engine/io/validate.h"
#include "engine/ui/ui_widgets.h"
#include "support/test_support.h"

namespace problem_report_test {
namespace {

using nlohmann::json;
using testing_support::TempDir;

// A list of components, so that a single one is never taken for the list itself (GCC and clang
// read a one-element brace list of json differently).
json named(const std::string& name, std::vector<json> components = {},
           json children = json::array()) {
    // The vector becomes a JSON array even when it is empty, so an object without components still
    // carries an empty list.
    return {{"name", name}, {"components", components}, {"children", children}};
}

// Makes a button whose onClick holds one call: Click on the UIButton of the object at targetPath.
// onClick is a list of calls, hence the extra pair of braces around the single entry.
json button(const std::string& targetPath) {
    return {{"type", "UIButton"},
            {"fields",
             {{"onClick",
               {{{"target", {{"ref", targetPath}}},
                 {"component", "UIButton"},
                 {"method", "Click"}}}}}}};
}

// world is declared after data, so it is destroyed first, while the folder object it was built on
// is still there.
struct ProblemReportTest : ::testing::Test {
    TempDir data;
    std::unique_ptr<engine::World> world;

    void SetUp() override {
        engine::WorldConfig config;
        config.dataDir = data.path().string();
        world = std::make_unique<engine::World>(config);
    }
};

// A problem about a field ends with what the field (or the one suggested) does.
TEST_F(ProblemReportTest, ValidateNamesObjectsSaysWhatItFoundSuggestsAndSortsByLocation) {
    json objects = json::array();
    // Eleven objects give the last one a two-digit index. Sorted as plain text, /objects/10 would
    // come before /objects/2; the expected list has it last, so indices must be ordered as
    // numbers.
    for (int i = 0; i < 11; ++i) objects.push_back(named("Filler" + std::to_string(i)));
    objects[10] = named("Quarry", {{{"type", "BoxCollider"}, {"fields", {{"sizee", {1, 1, 1}}}}}});
    objects[2] = named("Floor", {{{"type", "BoxColider"}}});
    objects[3] = named("Wall", {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", "yes"}}}}});
    data.write("scenes/bad.json", json{{"name", "Bad"}, {"objects", objects}});

    const auto problems =
        engine::validateDataFile(engine::AssetCache::of(*world), "scenes/bad.json");
    const std::vector<std::string> expected = {
        "scenes/bad.json: /objects/2 (Floor)/components/0 (BoxColider)/type: unknown component "
        "type \"BoxColider\" (did you mean BoxCollider?)",
        "scenes/bad.json: /objects/3 (Wall)/components/0 (BoxCollider)/fields/isTrigger: expected "
        "true or false, found the text \"yes\"; isTrigger: A trigger reports enter, stay and exit "
        "instead of blocking bodies (default false)",
        "scenes/bad.json: /objects/10 (Quarry)/components/0 (BoxCollider)/fields/sizee: unknown "
        "field \"sizee\" of BoxCollider (did you mean size?); size: Edge lengths of the box "
        "before the object's scale (default [1,1,1])",
    };
    // Compares the whole list, so an extra problem or a different order fails as well as a wrong
    // word.
    EXPECT_EQ(problems, expected);
}

// Fields of records kept in a list (an animator's states) are explained too.
TEST_F(ProblemReportTest, AFieldInsideARecordIsExplained) {
    data.write("assets/anim.json",
               json{{"type", "AnimatorController"},
                    {"fields", {{"states", {{{"name", "Idle"}, {"length", "long"}}}}}}});
    const auto problems =
        engine::validateDataFile(engine::AssetCache::of(*world), "assets/anim.json");
    // Must stop on failure, since the next check reads problems[0].
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0],
              "assets/anim.json: /fields/states/0 (Idle)/length: expected a number, found the text "
              "\"long\"; length: Length of the state in seconds (default 1)");
}

TEST_F(ProblemReportTest, SameNamedSiblingsAreToldApartByIndex) {
    // Three equal children make /Pile/Wood ambiguous. The index in brackets counts from 0 among
    // the siblings of that name, so the third one is Wood[2].
    const json wood = named("Wood", {{{"type", "UIButton"}}});
    const json pile = named("Pile", {}, {wood, wood, wood});
    data.write(
        "scenes/ambiguous.json",
        json{{"name", "Ambiguous"}, {"objects", {pile, named("Button", {button("/Pile/Wood")})}}});
    const auto problems =
        engine::validateDataFile(engine::AssetCache::of(*world), "scenes/ambiguous.json");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("reference \"/Pile/Wood\" matches 3 objects: /Pile/Wood[0], "
                               "/Pile/Wood[1], /Pile/Wood[2]"),
              std::string::npos)
        << problems[0];

    data.write(
        "scenes/indexed.json",
        json{{"name", "Indexed"}, {"objects", {pile, named("Button", {button("/Pile/Wood[2]")})}}});
    std::vector<std::string> errors;
    auto scene = engine::loadSceneFile("scenes/indexed.json", true, 0,
                                       engine::AssetCache::of(*world), errors);
    // The message after the assertion is evaluated only when it fails, so front() is not called on
    // the empty list of a good load.
    ASSERT_TRUE(scene) << errors.front();
    world->setScene(std::move(scene));
    const json dump = engine::dumpWorld(*world);
    // The dump lists a parent, then its children, then the next root. That puts /Button at index
    // 4, which the onClick lookup below relies on.
    std::vector<std::string> paths;
    for (const json& o : dump["objects"]) paths.push_back(o["path"]);
    EXPECT_EQ(paths, (std::vector<std::string>{"/Pile", "/Pile/Wood[0]", "/Pile/Wood[1]",
                                               "/Pile/Wood[2]", "/Button"}));
    // A reference field in the dump names the object as the dump's own paths do, so it can be
    // pasted back into a scene or a script.
    const json& onClick = dump["objects"][4]["components"][0]["fields"]["onClick"];
    EXPECT_EQ(onClick[0]["target"], (json{{"ref", "/Pile/Wood[2]"}}));
    // The children keep the order of the file, so woods[2] is the object that the scene named as
    // Wood[2].
    const auto& woods = world->scene().find("/Pile")->transform().children();
    auto* clicked = world->scene().find("/Button")->getComponent<engine::UIButton>();
    ASSERT_EQ(clicked->onClick.calls().size(), 1u);
    // Compares pointers, because the three siblings have equal contents and only identity tells
    // them apart. The call names a component, so its target is the UIButton on the object and not
    // the object itself.
    EXPECT_EQ(clicked->onClick.calls()[0].target.get(),
              woods[2]->gameObject().getComponent<engine::UIButton>());
}

}  // namespace
}  // namespace problem_report_test
