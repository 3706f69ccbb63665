/*
 * Follows required fields that a scene leaves empty through the two ways of reading it. The
 * fixture registers nothing itself: the two component types are registered at namespace scope, and
 * it writes a prefab, a scene and a build list, then creates a World on that folder.
 * validateDataFile must turn each gap into a warning and still accept the file, while
 * loadSceneFile must log it as an error and disable the component. The last test runs the validate
 * command on a small scene of its own.
 */
#include <gtest/gtest.h>

#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/io/validate.h"
#include "engine/reflect/type_builder.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;

// `target` must always be set; `bar` only while `showBar` is on.
class Gauge : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target;
    bool showBar = false;
    engine::Ref<engine::GameObject> bar;
    engine::Ref<engine::GameObject> optional;
};

// The condition on bar is asked of the component at hand: with showBar false, as in the object
// Unset, an empty bar is not reported. optional is registered as a plain field, so it is empty
// throughout and never appears in the expected messages.
const engine::TypeRegistration<Gauge> gaugeType("Gauge", [](engine::TypeBuilder<Gauge>& t) {
    t.base<engine::Component>()
        .requiredField<&Gauge::target>()
        .field<&Gauge::showBar>()
        .requiredField<&Gauge::bar>([](const Gauge& g) { return g.showBar; })
        .field<&Gauge::optional>();
});

// A derived type keeps its base's required fields.
class NamedGauge : public Gauge {};
const engine::TypeRegistration<NamedGauge> namedGaugeType("NamedGauge",
                                                          [](engine::TypeBuilder<NamedGauge>& t) {
                                                              // Naming Gauge as the base is what brings in its
                                                              // required target; reports still use the derived
                                                              // name, as in NamedGauge.target.
                                                              t.base<Gauge>();
                                                          });

json gauge(const std::string& name, json fields, const std::string& type = "Gauge") {
    // nlohmann::json reads a list of pairs that begin with strings as an object. The additional
    // braces around the component therefore make components an array with one object in it.
    return {{"name", name}, {"components", {{{"type", type}, {"fields", fields}}}}};
}

struct RequiredFieldTest : ::testing::Test {
    // Declared before world and so destroyed after it, which keeps the folder in place for as long
    // as the World exists.
    TempDir data;
    std::unique_ptr<engine::World> world;

    void SetUp() override {
        data.write("prefabs/gauge.json",
                   json{{"type", "Prefab"}, {"root", gauge("Inner", json::object())}});
        // Set points at itself, just to have a target that resolves. NoBar has a target but turns
        // showBar on without a bar, so bar is its only gap. FromPrefab and Overridden use the same
        // prefab, and only the second supplies the missing target.
        data.write("scenes/s.json",
                   json{{"name", "S"},
                        {"objects",
                         {gauge("Set", {{"target", {{"ref", "/Set"}}}}),
                          gauge("Unset", json::object()),
                          gauge("NoBar", {{"target", {{"ref", "/Set"}}}, {"showBar", true}}),
                          gauge("Derived", json::object(), "NamedGauge"),
                          {{"prefab", "prefabs/gauge.json"}, {"name", "FromPrefab"}},
                          {{"prefab", "prefabs/gauge.json"},
                           {"name", "Overridden"},
                           {"overrides", {{"Gauge", {{"target", {{"ref", "/Set"}}}}}}}}}}});
        data.write("build.json", json{{"scenes", {"scenes/s.json"}}});
        engine::WorldConfig config;
        config.dataDir = data.path().string();
        world = std::make_unique<engine::World>(config);
    }
};

TEST_F(RequiredFieldTest, ValidationWarnsWithThePointerAndTheFileStaysValid) {
    // Six objects give four warnings: Set and Overridden are complete. The comparison includes the
    // order, with the prefab's warning ahead of those for the scene's own objects.
    std::vector<std::string> warnings;
    EXPECT_TRUE(
        engine::validateDataFile(engine::AssetCache::of(*world), "scenes/s.json", false, &warnings)
            .empty());
    // A field a prefab leaves empty is pointed at in the prefab; an override that sets it
    // silences it. The scene's own objects are named, as in its errors.
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "prefabs/gauge.json: /root/components/0/fields/target: required reference is "
                  "empty",
                  "scenes/s.json: /objects/1 (Unset)/components/0 (Gauge)/fields/target: "
                  "required reference is empty",
                  "scenes/s.json: /objects/2 (NoBar)/components/0 (Gauge)/fields/bar: required "
                  "reference is empty",
                  "scenes/s.json: /objects/3 (Derived)/components/0 (NamedGauge)/fields/target: "
                  "required reference is empty"}));
}

TEST_F(RequiredFieldTest, LoadingForPlayLogsOneLinePerEmptyFieldAndSwitchesOffThatComponent) {
    // Has to exist before the load, whose messages it collects.
    testing_support::LogCapture log;
    std::vector<std::string> errors;
    auto scene =
        engine::loadSceneFile("scenes/s.json", true, 0, engine::AssetCache::of(*world), errors);
    ASSERT_NE(scene, nullptr);
    // An empty required reference is not a loading error: the scene is still returned and the gap
    // goes to the log alone.
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(log.errors(),
              (std::vector<std::string>{
                  "/Unset Gauge.target: required reference is empty; the component is switched off",
                  "/NoBar Gauge.bar: required reference is empty; the component is switched off",
                  "/Derived NamedGauge.target: required reference is empty; the component is "
                  "switched off",
                  "/FromPrefab Gauge.target: required reference is empty; the component is "
                  "switched off"}));
    // The component stays on its object with the reference still empty; it is disabled, not
    // removed.
    EXPECT_FALSE(scene->find("/Unset")->getComponent<Gauge>()->target);
    for (const char* off : {"/Unset", "/NoBar", "/Derived", "/FromPrefab"})
        EXPECT_FALSE(scene->find(off)->getComponent<Gauge>()->enabled()) << off;
    for (const char* on : {"/Set", "/Overridden"})
        EXPECT_TRUE(scene->find(on)->getComponent<Gauge>()->enabled()) << on;
}

// The command line, with game types the program knows: a game manager wired to nothing.
TEST_F(RequiredFieldTest, TheValidateCommandPrintsWarningsAndStillSucceeds) {
    // Added to the fixture's folder but not to build.json; the command gets the scene by name.
    data.write(
        "scenes/g.json",
        json{{"name", "G"},
             {"objects", {{{"name", "Managers"}, {"components", {{{"type", "GameManager"}}}}}}}});
    const auto r = testing_support::runStackfort(
        {"validate", "--data", data.path().string(), "scenes/g.json"});
    // Warnings alone must leave the exit code at 0, so a caller that checks only the code sees a
    // success.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Searches for one warning instead of comparing the whole output, so further messages do not
    // break the test.
    EXPECT_NE(r.err.find("warning: scenes/g.json: /objects/0 (Managers)/components/0 (GameManager)"
                         "/fields/uiController: required reference is empty"),
              std::string::npos)
        << r.err;
}

}  // namespace
