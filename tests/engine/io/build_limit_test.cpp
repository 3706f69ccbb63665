#include "engine/io/build_limit.h"

#include <gtest/gtest.h>

#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/io/instantiate.h"
#include "engine/io/spawn_budget.h"
#include "engine/io/start_spawns.h"
#include "engine/reflect/type_builder.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::LogCapture;
using testing_support::TempDir;

// Copies its offspring `litter` times as it starts. The load knows (a declared start spawn).
class Breeder : public engine::Component {
  public:
    engine::ObjectTemplate offspring;
    int litter = 1;
    void start() override {
        for (int i = 0; i < litter; ++i)
            engine::instantiate(gameObject().scene(), offspring, &transform());
    }
};

// The same, behind the load's back: only the run can stop it.
class HiddenBreeder : public engine::Component {
  public:
    engine::ObjectTemplate offspring;
    void start() override {
        for (int i = 0; i < 2; ++i)
            engine::instantiate(gameObject().scene(), offspring, &transform());
    }
};

const engine::TypeRegistration<Breeder> breederType("Breeder", [](engine::TypeBuilder<Breeder>& t) {
    t.base<engine::Component>().field<&Breeder::offspring>().field<&Breeder::litter>();
});
const engine::StartSpawnDeclaration<Breeder> breederSpawns(
    [](const Breeder& b, std::vector<const engine::ObjectTemplate*>& out) {
        for (int i = 0; i < b.litter; ++i) out.push_back(&b.offspring);
    });
const engine::TypeRegistration<HiddenBreeder> hiddenType(
    "HiddenBreeder", [](engine::TypeBuilder<HiddenBreeder>& t) {
        t.base<engine::Component>().field<&HiddenBreeder::offspring>();
    });

json breeder(const std::string& type, const json& offspring, int litter = 1) {
    json fields = {{"offspring", offspring}};
    if (type == "Breeder") fields["litter"] = litter;
    return {{"name", "B"}, {"components", {{{"type", type}, {"fields", fields}}}}};
}

json prefab(json root) { return {{"type", "Prefab"}, {"root", std::move(root)}}; }

json holding(const std::string& name, const std::string& child, int count) {
    json children = json::array();
    for (int i = 0; i < count; ++i)
        children.push_back(child.empty() ? json{{"name", "Leaf"}} : json{{"prefab", child}});
    return {{"name", name}, {"children", children}};
}

struct BuildLimitTest : ::testing::Test {
    TempDir data;
    std::unique_ptr<engine::World> world;

    void SetUp() override {
        // p1 holds ten leaves, each pN ten of p(N-1): p4 builds 11,111 objects, p5 111,111.
        data.write("prefabs/p1.json", prefab(holding("P1", "", 10)));
        for (int n = 2; n <= 9; ++n)
            data.write("prefabs/p" + std::to_string(n) + ".json",
                       prefab(holding("P" + std::to_string(n),
                                      "prefabs/p" + std::to_string(n - 1) + ".json", 10)));
        data.write("prefabs/thousand.json", prefab(holding("Thousand", "", 1000)));
        engine::WorldConfig config;
        config.dataDir = data.path().string();
        world = std::make_unique<engine::World>(config);
    }

    std::vector<std::string> load(const json& objects,
                                  std::unique_ptr<engine::Scene>* out = nullptr) {
        data.write("scenes/s.json", json{{"name", "S"}, {"objects", objects}});
        std::vector<std::string> errors;
        auto scene =
            engine::loadSceneFile("scenes/s.json", true, 0, engine::AssetCache::of(*world), errors);
        if (out) *out = std::move(scene);
        return errors;
    }
};

bool mentions(const std::vector<std::string>& errors, const std::string& text) {
    for (const std::string& e : errors)
        if (e.find(text) != std::string::npos) return true;
    return false;
}

// What a scene builds with its prefabs expanded is counted from the files before anything is
// built or loaded, and a scene past the limit is refused at the prefab that adds most.
TEST_F(BuildLimitTest, ScenesAndPrefabsPastTheObjectLimitAreRefusedBeforeBuilding) {
    struct Case {
        const char* what;
        json objects;
        std::string problem;  // "" when the scene loads
    };
    json elevenP4 = json::array();
    for (int i = 0; i < 9; ++i) elevenP4.push_back({{"prefab", "prefabs/p4.json"}});
    elevenP4.push_back(
        {{"name", "Shelf"},
         {"children", {{{"prefab", "prefabs/p4.json"}}, {{"prefab", "prefabs/p4.json"}}}}});
    const std::vector<Case> cases = {
        {"two of the largest prefab within the limit",
         json::array({{{"prefab", "prefabs/p4.json"}}, {{"prefab", "prefabs/p4.json"}}}), ""},
        {"a chain of prefabs each ten of the one before",
         json::array({{{"prefab", "prefabs/p9.json"}}}),
         "scenes/s.json: /objects/0/prefab: the scene would build 1,111,111,111 objects with its "
         "prefabs expanded, 1,111,111,111 of them from prefabs/p9.json; a scene or prefab may "
         "build at most 100,000"},
        {"eleven prefabs within the limit, together past it", elevenP4,
         "scenes/s.json: /objects/0/prefab: the scene would build 122,222 objects with its prefabs "
         "expanded, 122,221 of them from prefabs/p4.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<engine::Scene> scene;
        const auto errors = load(c.objects, &scene);
        if (c.problem.empty()) {
            EXPECT_TRUE(errors.empty()) << errors.front();
            EXPECT_TRUE(scene);
            continue;
        }
        EXPECT_FALSE(scene);
        EXPECT_TRUE(mentions(errors, c.problem))
            << (errors.empty() ? "no problem" : errors.front());
        // Each broken prefab's own problem is reported once, however often it is placed.
        std::set<std::string> distinct(errors.begin(), errors.end());
        EXPECT_EQ(distinct.size(), errors.size());
    }
}

// Copies that copy again as they start are followed through the compiled templates at load: a
// chain that never ends, or one that makes more in a frame than the run lets a frame copy, is
// refused at the component that starts it.
TEST_F(BuildLimitTest, StartCopiesThatNeverStopOrMakeTooMuchAreRefusedAtLoad) {
    data.write("prefabs/quiet.json", prefab({{"name", "Quiet"}}));
    data.write("prefabs/litter.json",
               prefab({{"name", "Litter"},
                       {"children",
                        {breeder("Breeder", {{"asset", "prefabs/litter.json"}}),
                         breeder("Breeder", {{"asset", "prefabs/litter.json"}})}}}));
    data.write("prefabs/big_litter.json",
               prefab({{"name", "Big"},
                       {"children",
                        {breeder("Breeder", {{"asset", "prefabs/thousand.json"}}, 6),
                         breeder("Breeder", {{"asset", "prefabs/thousand.json"}}, 6)}}}));
    struct Case {
        const char* what;
        json objects;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"a breeder of a quiet prefab",
         json::array({breeder("Breeder", {{"asset", "prefabs/quiet.json"}}, 50)}), ""},
        {"a breeder whose offspring breeds two of itself",
         json::array({breeder("Breeder", {{"asset", "prefabs/litter.json"}})}),
         "scenes/s.json: /objects/0/components/0: the copies it makes as it starts never stop "
         "making more, each frame: prefabs/litter.json \u2192 prefabs/litter.json \u2192 ..."},
        {"a scene object whose breeder copies the object itself",
         json::array(
             {{{"name", "Self"},
               {"components",
                {{{"type", "Breeder"}, {"fields", {{"offspring", {{"ref", "/Self"}}}}}}}}}}),
         "/Self \u2192 /Self \u2192 ..."},
        {"offspring whose breeders copy 12 thousand-object prefabs",
         json::array({breeder("Breeder", {{"asset", "prefabs/big_litter.json"}})}),
         "scenes/s.json: /objects/0/components/0: as it starts it would make 12,015 objects in "
         "one frame with the copies they make in turn; one frame may make at most 10,000 objects "
         "from one template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<engine::Scene> scene;
        const auto errors = load(c.objects, &scene);
        if (c.problem.empty()) {
            EXPECT_TRUE(errors.empty()) << errors.front();
            continue;
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
    }
}

// A chain the load cannot see is stopped by the run: the copy past the limit is refused, the
// frame's copies of its template are switched off so none copies again (those of another
// template made in the same frame stay on), one error line says so and the world knows its level
// cannot go on.
TEST_F(BuildLimitTest, ARunawayChainAtRunTimeStopsAtTheLimitWithOneErrorLine) {
    data.write("prefabs/quiet.json", prefab({{"name", "Quiet"}}));
    data.write(
        "prefabs/twins.json",
        prefab({{"name", "Twins"},
                {"children", {breeder("HiddenBreeder", {{"asset", "prefabs/twins.json"}})}}}));
    std::unique_ptr<engine::Scene> scene;
    ASSERT_TRUE(load(json::array({breeder("Breeder", {{"asset", "prefabs/quiet.json"}}, 3),
                                  breeder("HiddenBreeder", {{"asset", "prefabs/twins.json"}})}),
                     &scene)
                    .empty());
    world->setScene(std::move(scene));
    LogCapture log;
    testing_support::runFrames(*world, 2);

    const std::string runaway = world->levelStop().value_or("");
    EXPECT_EQ(runaway.rfind("instantiate: prefabs/twins.json: a runaway chain of copies: ", 0), 0)
        << runaway;
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(runaway), std::string::npos) << log.errors()[0];
    std::size_t copies = 0, live = 0;
    for (const auto& o : world->scene().objects()) {
        if (o->name != "Twins") continue;
        ++copies;
        live += o->activeInHierarchy() ? 1 : 0;
    }
    EXPECT_LE(copies, engine::SpawnBudget::kMaxObjectsPerFrame);
    EXPECT_EQ(live, 0u);
    std::size_t quiet = 0;
    for (const auto& o : world->scene().objects())
        if (o->name == "Quiet" && o->activeInHierarchy()) ++quiet;
    EXPECT_EQ(quiet, 3u);
}

}  // namespace
