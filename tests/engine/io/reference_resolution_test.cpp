#include <gtest/gtest.h>

#include "engine/io/problem_limit.h"
#include "engine/io/scene_file_fixture.h"

namespace reference_resolution_test {
namespace {

using nlohmann::json;
using scene_file_fixture::SceneFileFixture;
using scene_file_fixture::Widget;
using scene_file_fixture::widgetObject;

struct ReferenceResolutionTest : SceneFileFixture {};

json named(const std::string& name, json children = json::array()) {
    return {{"name", name}, {"children", std::move(children)}};
}

// Paths through same-named siblings, by index and by relative steps inside a prefab; each either
// binds the object meant or says where the path stops matching.
TEST_F(ReferenceResolutionTest, PathsBindTheObjectMeantOrSayWhereTheyStop) {
    const json shelves =
        named("Shelf", {named("Box"), named("Box", json::array({named("Lid")})), named("Jar")});
    const json crate = named("Crate", json::array({named("Lid")}));
    struct Case {
        const char* path;
        const char* boundPath;  // "" when the reference must fail
        const char* problem;    // "" when it must bind
    };
    const std::vector<Case> cases = {
        {"/Shelf/Box[1]/Lid", "/Shelf/Box/Lid", ""},
        {"/Shelf/Jar", "/Shelf/Jar", ""},
        {"/Shelf/Box", "", "matches 2 objects: /Shelf/Box[0], /Shelf/Box[1]; add the index"},
        {"/Crate/Lid", "", "matches 2 objects: /Crate[0]/Lid, /Crate[1]/Lid; add the index"},
        {"/Shelf/Box[2]", "", "/Shelf has fewer than 3 objects named \"Box\""},
        {"/Shelf/Jra", "", "/Shelf has no child \"Jra\" (did you mean Jar?)"},
        {"/Shelf/Box/Lud", "", "/Shelf/Box has no child \"Lud\" (did you mean Lid?)"},
        {"/Shlef", "", "the scene has no root object \"Shlef\" (did you mean Shelf?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<engine::Scene> scene;
        const auto errors = loadScene(
            {{"objects",
              {shelves, crate, crate, widgetObject("W", {{"target", {{"ref", c.path}}}})}}},
            &scene);
        if (*c.problem) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
            continue;
        }
        ASSERT_TRUE(errors.empty()) << errors.front();
        engine::GameObject* bound = scene->roots().back()->getComponent<Widget>()->target.get();
        ASSERT_TRUE(bound);
        EXPECT_EQ(bound->path(), c.boundPath);
    }
}

// A reference into an instance whose prefab failed is left to the prefab's own problem.
TEST_F(ReferenceResolutionTest, AReferenceIntoAnUnbuiltInstanceAddsNoProblem) {
    data.write("prefabs/broken.json",
               json{{"type", "Prefab"}, {"root", {{"name", "B"}, {"layer", 99}}}});
    const auto errors = loadScene(
        {{"objects",
          {{{"prefab", "prefabs/broken.json"}, {"name", "Crate"}},
           widgetObject("W", {{"target", {{"ref", "/Crate/Inside"}}},
                              {"buddy", {{"ref", "/Crate"}, {"component", "Widget"}}}})}}});
    for (const std::string& e : errors) EXPECT_EQ(e.find("reference"), std::string::npos) << e;
    EXPECT_FALSE(errors.empty());
}

// Two thousand objects of one name, each named by path from two thousand fields: the report
// names a few objects of each ambiguous path and a few such problems, then counts the rest.
TEST_F(ReferenceResolutionTest, ThousandsOfAmbiguousReferencesReportAFewAndCountTheRest) {
    json objects = json::array();
    for (int i = 0; i < 2000; ++i) objects.push_back(named("Box"));
    for (int i = 0; i < 2000; ++i)
        objects.push_back(widgetObject("W", {{"target", {{"ref", "/Box"}}}}));
    const auto errors = loadScene({{"objects", objects}});
    ASSERT_EQ(errors.size(), engine::ProblemLimit::kPerKind + 1);
    EXPECT_NE(errors[0].find("matches 2000 objects: /Box[0], /Box[1], /Box[2], /Box[3], /Box[4] "
                             "and 1,995 more; add the index"),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(errors.back(),
              "scenes/s.json: /objects/2010/components/0/fields/target: ... and 1,990 more like: "
              "reference \"/Box\" matches 2000 objects");
}

}  // namespace
}  // namespace reference_resolution_test
