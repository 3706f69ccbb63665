/*
 * Spawns object trees from compiled prefabs and from live objects, and checks that references
 * inside the tree move to the copy while assets and references out of the tree stay as they were.
 * The fixture writes one prefab and one asset to a temporary directory and builds a world on it;
 * tests load through that world's asset cache, instantiate into its scene and read the result back
 * through probe components. Further tests cover load errors and the nesting limit. The last one
 * leaves the fixture aside and compares the dump of each shipped prefab built from its file with
 * that of its compiled spawn.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/asset_cache.h"
#include "engine/io/dump.h"
#include "engine/io/instantiate.h"
#include "engine/io/object_builder.h"
#include "engine/reflect/bound_event.h"
#include "engine/reflect/type_builder.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::LogCapture;
using testing_support::TempDir;

class Tally : public engine::Asset {
  public:
    int weight = 0;
};

// Holds one reference of each kind a copy must remap or keep, and notes what awake could see.
class SpawnProbe : public engine::Component {
  public:
    int count = 1;
    std::vector<float> steps;
    engine::Ref<engine::GameObject> inside;
    engine::Ref<SpawnProbe> peer;
    engine::Ref<engine::GameObject> outside;
    std::vector<engine::Ref<engine::GameObject>> marks;
    std::shared_ptr<Tally> tally;
    // Filled from a plain reference in the prefab file, so its `object` must be remapped like the
    // other references.
    engine::ObjectTemplate echo;
    engine::BoundEvent onPing;
    int pinged = 0;
    // Stays at -1 when awake finds no peer, as on Arm, whose fields set none. A default count of 1
    // or a loaded count of 8 can therefore be told apart from "no peer".
    int peerCountAtAwake = -1;
    // Latches on the first update that finds start already done. It has to be read after a single
    // frame, because a second update would also set it and hide a first one that ran too early.
    bool startedBeforeUpdate = false;
    bool started = false;

    void ping() { ++pinged; }
    void awake() override {
        if (SpawnProbe* p = peer.get()) peerCountAtAwake = p->count;
    }
    void start() override { started = true; }
    void update() override {
        if (!startedBeforeUpdate) startedBeforeUpdate = started;
    }
};

const engine::TypeRegistration<Tally> tallyType("Tally", [](engine::TypeBuilder<Tally>& t) {
    t.field<&Tally::weight>();
});
const engine::TypeRegistration<SpawnProbe> probeType("SpawnProbe",
                                                     [](engine::TypeBuilder<SpawnProbe>& t) {
                                                         // Only what a file can set is registered. The
                                                         // recording members (pinged, peerCountAtAwake,
                                                         // startedBeforeUpdate, started) are left out, so
                                                         // they stay outside the component's described
                                                         // fields.
                                                         t.base<engine::Component>()
                                                             .field<&SpawnProbe::count>()
                                                             .field<&SpawnProbe::steps>()
                                                             .field<&SpawnProbe::inside>()
                                                             .field<&SpawnProbe::peer>()
                                                             .field<&SpawnProbe::outside>()
                                                             .field<&SpawnProbe::marks>()
                                                             .field<&SpawnProbe::tally>()
                                                             .field<&SpawnProbe::echo>()
                                                             .field<&SpawnProbe::onPing>();
                                                         // The name given here is the one the prefab's onPing
                                                         // entry uses to find its method.
                                                         t.method<&SpawnProbe::ping>("ping");
                                                     });

// The extra braces around the component make `components` an array holding one object;
// nlohmann::json reads a list of string and value pairs as an object. The default for children is
// an explicit empty array, since a default json value would be null.
json probe(const std::string& name, json fields, json children = json::array()) {
    return {{"name", name},
            {"components", {{{"type", "SpawnProbe"}, {"fields", fields}}}},
            {"children", children}};
}

struct SpawnTest : ::testing::Test {
    // Declared before the world so that it is destroyed after it: the directory object outlives
    // the world that reads from it.
    TempDir data;
    std::unique_ptr<engine::World> world;

    void SetUp() override {
        data.write("assets/tally.json", json{{"type", "Tally"}, {"fields", {{"weight", 4}}}});
        // A root with one child, Arm. In references "." is the root itself and "./Arm" the child.
        // The counts 5 and 8 differ from each other and from the default of 1, so a skipped or
        // swapped value shows. `outside` is not set here; only the cloning test fills it.
        data.write("prefabs/probe.json",
                   json{{"type", "Prefab"},
                        {"root", probe("Probe",
                                       {{"count", 5},
                                        {"steps", {0.5, 1.5}},
                                        {"inside", {{"ref", "./Arm"}}},
                                        {"peer", {{"ref", "./Arm"}, {"component", "SpawnProbe"}}},
                                        {"marks", {{{"ref", "."}}, {{"ref", "./Arm"}}}},
                                        {"tally", {{"asset", "assets/tally.json"}}},
                                        {"echo", {{"ref", "./Arm"}}},
                                        {"onPing",
                                         {{{"target", {{"ref", "./Arm"}}},
                                           {"component", "SpawnProbe"},
                                           {"method", "ping"}}}}},
                                       json::array({probe("Arm", {{"count", 8}})}))}});
        engine::WorldConfig config;
        config.dataDir = data.path().string();
        world = std::make_unique<engine::World>(config);
    }

    // The caller must hold the returned pointer for as long as it uses the prefab; a temporary
    // lasts to the end of its full expression, which is enough for a single instantiate call.
    std::shared_ptr<engine::Prefab> prefab(const std::string& path) {
        return engine::AssetCache::of(*world).get<engine::Prefab>(path);
    }
};

// Dereferences without a check, so the object must carry a SpawnProbe.
SpawnProbe& probeOf(engine::GameObject& o) { return *o.getComponent<SpawnProbe>(); }
// Relies on Arm being the first child, which holds because the prefab's root has just one.
engine::GameObject& arm(engine::GameObject& o) { return o.transform().getChild(0)->gameObject(); }

// Every reference of a probe copy points into `copy`; `outside` is checked by the caller.
void expectRemappedInto(engine::GameObject& copy) {
    SpawnProbe& root = probeOf(copy);
    engine::GameObject& a = arm(copy);
    EXPECT_EQ(root.inside.get(), &a);
    EXPECT_EQ(root.peer.get(), &probeOf(a));
    // Exactly two marks are expected, so a caller that added more must remove them first. The
    // assertion also guards the indexing below; on failure it leaves only this helper, not the
    // calling test.
    ASSERT_EQ(root.marks.size(), 2u);
    EXPECT_EQ(root.marks[0].get(), &copy);
    EXPECT_EQ(root.marks[1].get(), &a);
    EXPECT_EQ(root.echo.object.get(), &a);
    // Raising the event changes the copy: Arm's counter goes from 0 to 1. A second call on the
    // same copy would find 2 and fail.
    root.onPing.raise();
    EXPECT_EQ(probeOf(a).pinged, 1);
}

TEST_F(SpawnTest, PrefabSpawnsAreFreshCopiesOfTheCompiledTemplate) {
    auto file = prefab("prefabs/probe.json");
    // Both copies exist before either is checked, so a reference that leads into the other copy is
    // caught.
    engine::GameObject& first = engine::instantiate(world->scene(), *file);
    engine::GameObject& second = engine::instantiate(world->scene(), *file);
    for (engine::GameObject* copy : {&first, &second}) {
        SCOPED_TRACE(copy->path());
        expectRemappedInto(*copy);
        SpawnProbe& root = probeOf(*copy);
        EXPECT_EQ(root.count, 5);
        // Exact comparison works because 0.5 and 1.5 have exact binary float values.
        EXPECT_EQ(root.steps, (std::vector<float>{0.5f, 1.5f}));
        EXPECT_EQ(probeOf(arm(*copy)).count, 8);
        // The asset is the cached object itself, not a copy of it.
        EXPECT_EQ(root.tally, engine::AssetCache::of(*world).get<Tally>("assets/tally.json"));
        // Awake ran on a finished copy: the peer already held its value.
        EXPECT_EQ(root.peerCountAtAwake, 8);
    }
    EXPECT_NE(&arm(first), &arm(second));
    // One frame only, as startedBeforeUpdate needs.
    testing_support::runFrames(*world, 1);
    EXPECT_TRUE(probeOf(first).startedBeforeUpdate);
}

TEST_F(SpawnTest, CloningALiveObjectCopiesItsCurrentValues) {
    // Created outside the original's tree, so references to it have no counterpart in the copy and
    // must be kept.
    engine::GameObject& elsewhere = world->scene().createObject("Elsewhere");
    engine::GameObject& original =
        engine::instantiate(world->scene(), *prefab("prefabs/probe.json"));
    SpawnProbe& live = probeOf(original);
    // These edits make the live object differ from its prefab (42 against 5, three steps against
    // two), so a clone taken from the template instead would fail.
    live.count = 42;
    live.steps.push_back(9.f);
    live.outside = &elsewhere;
    live.marks.emplace_back(&elsewhere);
    probeOf(arm(original)).count = 17;

    engine::GameObject& copy = engine::instantiate(world->scene(), original);
    SpawnProbe& cloned = probeOf(copy);
    EXPECT_EQ(cloned.count, 42);
    EXPECT_EQ(cloned.steps, (std::vector<float>{0.5f, 1.5f, 9.f}));
    EXPECT_EQ(probeOf(arm(copy)).count, 17);
    EXPECT_EQ(cloned.outside.get(), &elsewhere);
    ASSERT_EQ(cloned.marks.size(), 3u);
    EXPECT_EQ(cloned.marks[2].get(), &elsewhere);
    // Drops the outside mark, leaving the two that expectRemappedInto requires.
    cloned.marks.pop_back();
    expectRemappedInto(copy);
    EXPECT_EQ(probeOf(arm(original)).pinged, 0);  // the original's target was not called
}

TEST_F(SpawnTest, ABrokenPrefabIsReportedAtLoadAndSpawnsReadNoFile) {
    data.write("prefabs/broken.json",
               json{{"type", "Prefab"}, {"root", probe("Broken", {{"count", "many"}})}});
    // load is used instead of get because it hands the problems back in a list. The text "many"
    // cannot fill the integer count, and the one error must give the path to that field.
    std::vector<std::string> errors;
    EXPECT_FALSE(engine::AssetCache::of(*world).load("prefabs/broken.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/root/components/0/fields/count"), std::string::npos) << errors[0];

    // Spawning a good prefab logs nothing, however often: its file was checked once, at load.
    auto good = prefab("prefabs/probe.json");
    // The file is spoiled only after the prefab was loaded, so a spawn that went back to it would
    // meet text that is not JSON.
    data.write("prefabs/probe.json", std::string("not json any more"));
    LogCapture log;
    for (int i = 0; i < 3; ++i) expectRemappedInto(engine::instantiate(world->scene(), *good));
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(SpawnTest, ASpawnThatWouldNestTooDeepIsRefusedWholeAndNamesItsTemplate) {
    auto file = prefab("prefabs/probe.json");  // a root and one child
    engine::Transform* parent = nullptr;
    // With the limit at 256 this makes 254 levels. The prefab's root then lands on level 255 and
    // Arm on 256.
    for (int depth = 0; depth < engine::ObjectBuilder::kMaxDepth - 2; ++depth)
        parent = &world->scene().createObject("Level", parent).transform();
    engine::instantiate(world->scene(), *file, parent);  // its child sits on the last allowed level

    parent = &world->scene().createObject("Level", parent).transform();
    // Counted after the extra level is added. From here the root would still fit on level 256 and
    // only Arm would fall on 257, so an equal count afterwards proves that no lone root was left
    // behind.
    const std::size_t before = world->scene().objects().size();
    try {
        engine::instantiate(world->scene(), *file, parent);
        ADD_FAILURE() << "a copy one level too deep was made";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(),
                     "instantiate: prefabs/probe.json: objects are nested deeper than 256 levels");
    }
    EXPECT_EQ(world->scene().objects().size(), before);
}

// A spawn from the compiled template must equal what building the file into the scene gives,
// for every prefab the game ships. Both are made under parents of different names, so a
// reference left pointing into the template (or the other copy) shows as a different path.
TEST(ShippedPrefabs, CompiledSpawnsMatchTheFileBuild) {
    engine::World world;
    engine::Scene& scene = world.scene();
    engine::GameObject& fromFile = scene.createObject("FromFile");
    engine::GameObject& compiled = scene.createObject("Compiled");
    const auto root = testing_support::dataDir() / "prefabs";
    // Keeps the test from passing without having compared a single prefab.
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = std::filesystem::relative(entry.path(), root.parent_path());
        SCOPED_TRACE(path);
        std::vector<std::string> errors;
        auto prefab = std::dynamic_pointer_cast<engine::Prefab>(
            engine::AssetCache::of(world).load(path, errors));
        ASSERT_TRUE(prefab && errors.empty()) << (errors.empty() ? "" : errors.front());

        // Compared before any life cycle runs: awake may draw random numbers.
        engine::Scene::Construction building(scene);
        engine::ObjectBuilder builder(scene, engine::AssetCache::of(world), errors);
        engine::GameObject* built = builder.buildPrefab(prefab->root, path, &fromFile.transform());
        // Called once the whole tree exists, and errors are checked after it, so problems from
        // both steps are seen.
        builder.resolveFields();
        ASSERT_TRUE(built && errors.empty());
        engine::GameObject& copy =
            engine::instantiate(world.scene(), *prefab, &compiled.transform());

        auto dumpTree = [](engine::GameObject& top) {
            json out = json::array();
            std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
                json d = engine::dumpObject(o);
                // Both trees live in one scene, so their ids differ even when all else matches.
                d.erase("id");
                out.push_back(std::move(d));
                // Parents come before their children and siblings keep their order, so equal trees
                // give equal arrays.
                for (engine::Transform* child : o.transform().children()) walk(child->gameObject());
            };
            walk(top);
            return out;
        };
        std::string expected = dumpTree(*built).dump(1);
        // The searched text is 11 characters long: the quote, two slashes and the eight letters of
        // FromFile. The opening quote limits the change to strings that begin with this path. The
        // replacement no longer matches, so the search moves on.
        for (std::size_t at = 0; (at = expected.find("\"/FromFile/", at)) != std::string::npos;)
            expected.replace(at, 11, "\"/Compiled/");
        EXPECT_EQ(dumpTree(copy).dump(1), expected);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
