/*
 * Follows JSON files on their way to live objects and back: scenes, prefabs, assets and the build
 * list are written to a temporary folder, loaded, and judged by the objects built or the problems
 * returned. Loading a scene does not make it current, so tests that dump it or spawn into it first
 * pass it to setScene, while others look straight into the returned scene. References are compared
 * by pointer, so one that lands on a lookalike in another instance fails. The later tests turn to
 * input that must be refused, and to what a refusal leaves behind.
 */
#include <gtest/gtest.h>

#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/io/dump.h"
#include "engine/io/instantiate.h"
#include "engine/io/scene_file_fixture.h"
#include "engine/io/validate.h"
#include "engine/reflect/bound_event.h"
#include "engine/reflect/type_builder.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;
using namespace scene_file_fixture;

// Adds nothing to the fixture; a type of its own gives these tests their own suite name.
struct SceneFilesTest : scene_file_fixture::SceneFileFixture {};

TEST_F(SceneFilesTest, EveryValueKindReadsAndDumpsBack) {
    std::unique_ptr<engine::Scene> scene;
    auto errors = loadScene(everyKindScene(), &scene);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Ownership goes to the world here, so the local pointer must not be used afterwards and the
    // lookups go through world->scene().
    world->setScene(std::move(scene));
    auto* a = world->scene().find("/A")->getComponent<Widget>();
    auto* b = world->scene().find("/B")->getComponent<Widget>();
    EXPECT_EQ(a->mood, Mood::Angry);
    // "#FF8000CC" holds two hex digits per channel: FF is 255, 80 is 128, 00 is 0 and CC is 204.
    // The outer parentheses keep the macro from taking the commas as argument separators.
    EXPECT_EQ(a->tint32, (engine::Color32{255, 128, 0, 204}));
    // The file lists layers 0 and 2. Layer 1 must stay out, which shows that the list is not read
    // as a range.
    EXPECT_TRUE(a->mask.contains(2));
    EXPECT_FALSE(a->mask.contains(1));
    EXPECT_EQ(a->buddy.get(), b);
    EXPECT_EQ(a->note->weight, 3);
    // Same path, same asset object.
    std::vector<std::string> e;
    EXPECT_EQ(engine::AssetCache::of(*world).load("assets/note.json", e), a->note);
    // The event belongs to A but its call is bound to B, so the counter to watch is B's; exactly 1
    // means the call ran once.
    a->onPoke.raise();
    EXPECT_EQ(b->poked, 1);

    // Values must come back in the form a file uses, such as the enum by name and the colour as
    // hex text, not as the numbers held in memory.
    const json dump = engine::dumpWorld(*world);
    const json& fields = dump["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["mood"], "Angry");
    EXPECT_EQ(fields["buddy"], (json{{"ref", "/B"}, {"component", "Widget"}}));
    EXPECT_EQ(fields["note"], (json{{"asset", "assets/note.json"}}));
    EXPECT_EQ(fields["tint32"], "#FF8000CC");
    EXPECT_EQ(fields["count"], 3);
    EXPECT_EQ(dump["objects"][1]["path"], "/B");
}

TEST_F(SceneFilesTest, PrefabInstancesRemapInternalReferencesAndTakeOverrides) {
    std::unique_ptr<engine::Scene> scene;
    // One overrides count on its root and on Half, while Two takes the prefab as it is. Two is the
    // control: if overrides changed the shared prefab instead of the instance, its count would not
    // be 7.
    auto errors = loadScene(
        {{"objects",
          {{{"prefab", "prefabs/pair.json"},
            {"name", "One"},
            {"transform", {{"position", {4, 0, 6}}}},
            {"overrides", {{"Widget", {{"count", 11}}}, {"Half:Widget", {{"count", 12}}}}}},
           {{"prefab", "prefabs/pair.json"}, {"name", "Two"}}}}},
        &scene);
    ASSERT_TRUE(errors.empty()) << errors.front();
    world->setScene(std::move(scene));
    auto& one = *world->scene().find("/One");
    auto& two = *world->scene().find("/Two");
    auto* oneHalf = world->scene().find("/One/Half")->getComponent<Widget>();
    // The prefab says "./Half", and each instance has to bind its own Half rather than the
    // other's.
    EXPECT_EQ(one.getComponent<Widget>()->buddy.get(), oneHalf);
    EXPECT_EQ(two.getComponent<Widget>()->buddy.get(),
              world->scene().find("/Two/Half")->getComponent<Widget>());
    // Half's "." means the root of the prefab, which in this instance is One.
    EXPECT_EQ(oneHalf->target.get(), &one);
    EXPECT_EQ(one.getComponent<Widget>()->count, 11);
    EXPECT_EQ(oneHalf->count, 12);
    EXPECT_EQ(two.getComponent<Widget>()->count, 7);
    EXPECT_FLOAT_EQ(one.transform().position().z, 6.f);

    // At run time, from the prefab asset and from a live object.
    auto* spawner = one.getComponent<Widget>();
    std::vector<std::string> e;
    // The cache hands out assets of different types, so the result is cast; the cast gives null if
    // the file holds something other than a prefab. No file set spawn on this widget, so it is
    // filled here.
    spawner->spawn.prefab = std::dynamic_pointer_cast<engine::Prefab>(
        engine::AssetCache::of(*world).load("prefabs/pair.json", e));
    // glm::quat takes w first, so 1, 0, 0, 0 is no rotation.
    engine::GameObject& made =
        engine::instantiate(world->scene(), spawner->spawn, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    // Half is the only child in the prefab, hence child 0.
    EXPECT_EQ(made.getComponent<Widget>()->buddy.get(),
              made.transform().getChild(0)->gameObject().getComponent<Widget>());
    EXPECT_FLOAT_EQ(made.transform().position().y, 2.f);

    // Set on the live object alone. If the copy below also has 9, it was taken from the object as
    // it is now and not from the prefab's file, where speed is not given and would be 0.
    oneHalf->speed = 9.f;
    engine::GameObject& copy = engine::instantiate(world->scene(), one);
    auto* copyRoot = copy.getComponent<Widget>();
    auto* copyHalf = copy.transform().getChild(0)->gameObject().getComponent<Widget>();
    EXPECT_EQ(copyRoot->buddy.get(), copyHalf);  // remapped into the copy
    EXPECT_EQ(copyHalf->target.get(), &copy);
    EXPECT_FLOAT_EQ(copyHalf->speed, 9.f);
    // 11 came from the override in the scene, so a copy carries over what the instance was given.
    EXPECT_EQ(copyRoot->count, 11);
}

// A prefab that nests another: what its file writes as "./" names its own root, also inside the
// overrides of the nested instance; in a scene, an instance's overrides name the instance.
TEST_F(SceneFilesTest, OverridesOfANestedInstanceReferToTheFileTheyAreWrittenIn) {
    // Inner replaces two references of pair.json with ".". As they are written in holder.json,
    // they mean Holder, although the same text inside pair.json would mean Inner.
    data.write(
        "prefabs/holder.json",
        json{{"type", "Prefab"},
             {"root",
              widgetObject(
                  "Holder", {{"count", 1}},
                  json::array(
                      {{{"prefab", "prefabs/pair.json"},
                        {"name", "Inner"},
                        {"overrides",
                         {{"Half:Widget", {{"target", {{"ref", "."}}}}},
                          {"Widget", {{"buddy", {{"ref", "."}, {"component", "Widget"}}}}}}}}}))}});
    std::unique_ptr<engine::Scene> scene;
    // P is placed by the scene itself, which has no single root that "." could mean, so there "."
    // is the instance P.
    auto errors = loadScene({{"objects",
                              {{{"prefab", "prefabs/holder.json"}, {"name", "H"}},
                               {{"prefab", "prefabs/pair.json"},
                                {"name", "P"},
                                {"overrides", {{"Half:Widget", {{"target", {{"ref", "."}}}}}}}}}}},
                            &scene);
    ASSERT_TRUE(errors.empty()) << errors.front();
    world->setScene(std::move(scene));
    auto& holder = *world->scene().find("/H");
    // Half sits two levels below, yet its target is H: the depth of the object does not matter,
    // only the file in which the reference was written.
    EXPECT_EQ(world->scene().find("/H/Inner/Half")->getComponent<Widget>()->target.get(), &holder);
    EXPECT_EQ(world->scene().find("/H/Inner")->getComponent<Widget>()->buddy.get(),
              holder.getComponent<Widget>());
    EXPECT_EQ(world->scene().find("/P/Half")->getComponent<Widget>()->target.get(),
              world->scene().find("/P"));

    // Made at run time from the asset, the copy's nested references stay inside the copy.
    std::vector<std::string> e;
    auto prefab = std::dynamic_pointer_cast<engine::Prefab>(
        engine::AssetCache::of(*world).load("prefabs/holder.json", e));
    // The world already holds H from the same prefab, so a reference bound to the wrong copy would
    // point at H and fail the check below.
    engine::GameObject& made = engine::instantiate(world->scene(), *prefab);
    EXPECT_EQ(
        made.transform().find("Inner/Half")->gameObject().getComponent<Widget>()->target.get(),
        &made);
}

// Reads back what it was set to, or a value it never holds while unset (as a walking agent's
// destination reads back its position): reading it and setting that would set it.
class Beacon : public engine::Component {
  public:
    // Only the setter turns this on, so it tells an aim that was written from the (5, 5, 5) that
    // the getter gives while unset.
    bool aimed = false;
    glm::vec3 aim{0.f};
};
const engine::TypeRegistration<Beacon> beaconType("Beacon", [](engine::TypeBuilder<Beacon>& t) {
    t.base<engine::Component>();
    // Registered as a getter and a setter instead of a plain field, because writing has a side
    // effect. Code that copied fields by reading and writing them back would store (5, 5, 5) and
    // turn aimed on, and the test below would notice.
    t.property<glm::vec3>(
        "aim", [](const Beacon& b) { return b.aimed ? b.aim : glm::vec3(5.f); },
        [](Beacon& b, const glm::vec3& v) {
            b.aim = v;
            b.aimed = true;
        });
});

// A placed prefab gets what its file sets and nothing else: a field the file leaves out keeps its
// class default, however it reads back, in the prefab and in a prefab nested in it.
TEST_F(SceneFilesTest, APlacedPrefabSetsOnlyTheFieldsItsFilesName) {
    const auto beacon = [](const std::string& name, json fields, json children = json::array()) {
        return json{{"name", name},
                    {"components", {{{"type", "Beacon"}, {"fields", fields}}}},
                    {"children", children}};
    };
    // The root leaves aim out and the child gives it, so each instance shows both cases at once.
    data.write("prefabs/beacon.json",
               json{{"type", "Prefab"},
                    {"root", beacon("Unset", json::object(),
                                    json::array({beacon("Set", {{"aim", {1, 2, 3}}})}))}});
    // The nested entry has no name of its own, so the object keeps the name from beacon.json and
    // is found as /Nested/Unset.
    data.write(
        "prefabs/holder.json",
        json{{"type", "Prefab"},
             {"root", {{"name", "Holder"}, {"children", {{{"prefab", "prefabs/beacon.json"}}}}}}});
    std::unique_ptr<engine::Scene> scene;
    auto errors = loadScene({{"objects",
                              {{{"prefab", "prefabs/beacon.json"}, {"name", "Plain"}},
                               {{"prefab", "prefabs/beacon.json"},
                                {"name", "Aimed"},
                                {"overrides", {{"Beacon", {{"aim", {4, 4, 4}}}}}}},
                               {{"prefab", "prefabs/holder.json"}, {"name", "Nested"}}}}},
                            &scene);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Searches the scene as loaded, which this test does not hand to the world.
    const auto at = [&](const std::string& path) {
        return scene->find(path)->getComponent<Beacon>();
    };
    // Checks the flag and not the value of aim, since only the flag shows whether the setter ran.
    EXPECT_FALSE(at("/Plain")->aimed);
    EXPECT_FALSE(at("/Nested/Unset")->aimed);
    EXPECT_TRUE(at("/Aimed")->aimed);
    EXPECT_EQ(at("/Aimed")->aim, glm::vec3(4.f));
    // The child's own value must survive in all three places, also under Aimed, whose override
    // names only the Beacon on the root.
    for (const char* path : {"/Plain/Set", "/Aimed/Set", "/Nested/Unset/Set"}) {
        EXPECT_TRUE(at(path)->aimed) << path;
        EXPECT_EQ(at(path)->aim, glm::vec3(1, 2, 3)) << path;
    }
}

// An object placed with a prefab is turned exactly as the same rotation written in the scene: a
// transform keeps rotations normalised, and normalising again may change the last bit.
TEST_F(SceneFilesTest, APlacedPrefabIsTurnedToTheBitAsItsFileSays) {
    const std::vector<glm::vec3> rotations = {
        {30, 0, 0}, {33, 71, 12}, {-90, 45, 180}, {0.1f, 0.2f, 0.3f}, {17, -123, 64}};
    // The same objects go into both lists, one read through a prefab and one straight from the
    // scene, so any difference comes from the way they were loaded.
    json placed = json::array();
    json written = json::array();
    for (std::size_t i = 0; i < rotations.size(); ++i) {
        const json euler = {rotations[i].x, rotations[i].y, rotations[i].z};
        const json object = {{"name", "R" + std::to_string(i)},
                             {"transform", {{"rotation", euler}}}};
        placed.push_back(object);
        written.push_back(object);
    }
    data.write("prefabs/turned.json",
               json{{"type", "Prefab"}, {"root", {{"name", "Turned"}, {"children", placed}}}});
    std::unique_ptr<engine::Scene> scene;
    auto errors = loadScene(
        {{"objects",
          {{{"prefab", "prefabs/turned.json"}}, {{"name", "Written"}, {"children", written}}}}},
        &scene);
    ASSERT_TRUE(errors.empty()) << errors.front();
    for (std::size_t i = 0; i < rotations.size(); ++i) {
        const std::string name = "R" + std::to_string(i);
        const glm::quat a = scene->find("/Turned/" + name)->transform().localRotation();
        const glm::quat b = scene->find("/Written/" + name)->transform().localRotation();
        // Uses == on each component on purpose: a comparison with a tolerance would hide the
        // last-bit difference this test is about.
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << name;
    }
}

// Every kind of problem a level designer can make is reported with its JSON pointer, and all
// problems of a file at once.
TEST_F(SceneFilesTest, BadFilesReportEveryProblemWithItsPointer) {
    for (const BadObject& r : badObjects()) {
        // The order matters: the expected pointers say /objects/0, and the ambiguous reference
        // needs exactly two twins beside the bad object.
        json objects = {r.object, {{"name", "Twin"}}, {{"name", "Twin"}}};
        auto errors = loadScene({{"objects", objects}});
        bool found = false;
        // Searches the whole list, because the expected line need not be the first one.
        for (auto& e : errors) found = found || e.find(r.expected) != std::string::npos;
        EXPECT_TRUE(found) << r.what << ": got " << (errors.empty() ? "no error" : errors.front());
        // Each line has to begin with a path. Usually that is the scene, but trouble inside an
        // asset or prefab is reported under that file, and a refused path is quoted as it was
        // written.
        for (auto& e : errors)
            EXPECT_EQ(e.rfind("scenes/s.json: ", 0) == 0 || e.rfind("assets/", 0) == 0 ||
                          e.rfind("../", 0) == 0 || e.rfind("/etc", 0) == 0 ||
                          e.rfind("prefabs/", 0) == 0,
                      true)
                << e;
    }
    // Several problems in one file are all reported.
    auto errors = loadScene(
        {{"objects",
          {widgetObject("X", {{"count", "x"}, {"speed", "y"}}), {{"name", "Y"}, {"layer", -1}}}}});
    // Two wrong fields on the first object and layer -1 on the second make three, so loading goes
    // on past the first problem and past the first object.
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(SceneFilesTest, MalformedJsonAndLinksOutOfTheFolderAreRefused) {
    // The text ends just after the opening bracket. The first element would have stood there, so
    // the problem is placed at /objects/0.
    data.write("scenes/broken.json", std::string("{ \"objects\": [ "));
    std::vector<std::string> errors;
    EXPECT_EQ(engine::loadSceneFile("scenes/broken.json", true, 0, engine::AssetCache::of(*world),
                                    errors),
              nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("scenes/broken.json: /objects/0: malformed JSON"), std::string::npos);

    TempDir outside;
    outside.write("note.json", json{{"type", "Note"}, {"fields", json::object()}});
    // The path linked/note.json is relative and has no "..", so its text alone looks fine; it can
    // be refused only by following the link.
    std::filesystem::create_directory_symlink(outside.path(), data.path() / "linked");
    // The list still holds the line about the broken scene, and the next check reads errors[0].
    errors.clear();
    EXPECT_EQ(engine::AssetCache::of(*world).load("linked/note.json", errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("leads outside the data folder"), std::string::npos);

    // The build list too, and the refusal never quotes what the outside file holds.
    outside.write("secret.txt", std::string("first line of someone else's file\n"));
    // create_symlink fails if the name is taken. remove just returns false when there is no such
    // file, so this works either way.
    std::filesystem::remove(data.path() / "build.json");
    std::filesystem::create_symlink(outside.path() / "secret.txt", data.path() / "build.json");
    engine::BuildList list;
    errors.clear();
    // Takes the data folder, not a file name, and looks for build.json in it.
    EXPECT_FALSE(list.load(data.path().string(), errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("build.json: /: "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("leads outside the data folder"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("someone else"), std::string::npos) << errors[0];
}

// Where a path leads is remembered between loads, but not past forgetting the files: a folder
// swapped for a link out of the data folder is refused on the next reload.
TEST_F(SceneFilesTest, AFolderSwappedForALinkOutOfTheFolderIsRefusedAfterAReload) {
    data.write("notes/note.json", json{{"type", "Note"}, {"fields", {{"text", "inside"}}}});
    engine::AssetCache& assets = engine::AssetCache::of(*world);
    std::vector<std::string> errors;
    // This load has to succeed first, so that the cache has something to remember about the path.
    ASSERT_NE(assets.load("notes/note.json", errors), nullptr);

    TempDir outside;
    outside.write("note.json", json{{"type", "Note"}, {"fields", {{"text", "outside"}}}});
    // The link takes the very name of the folder, so an unchanged path now leads to a different
    // file, outside.
    std::filesystem::remove_all(data.path() / "notes");
    std::filesystem::create_directory_symlink(outside.path(), data.path() / "notes");
    // Drops what the cache remembers; the refusal is expected only after this call, not at the
    // moment the folder is swapped.
    assets.forgetFiles();
    EXPECT_EQ(assets.load("notes/note.json", errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("leads outside the data folder"), std::string::npos) << errors[0];
}

TEST_F(SceneFilesTest, AFailedLoadLeavesTheRunningSceneAsItWas) {
    // The order in this list sets the indices used below: 0 is the good scene, 1 the bad one.
    data.write("build.json", json{{"scenes", {"scenes/good.json", "scenes/bad.json"}}});
    data.write("scenes/good.json",
               json{{"name", "Good"}, {"objects", {widgetObject("Keep", json::object())}}});
    data.write("scenes/bad.json",
               json{{"name", "Bad"}, {"objects", {widgetObject("X", {{"count", "x"}})}}});
    engine::BuildList list;
    std::vector<std::string> errors;
    ASSERT_TRUE(list.load(data.path().string(), errors));
    // Turns an index of the build list into a loaded scene. It captures list by reference, so it
    // may be called only while list is alive.
    world->setSceneFactory([&](int index, std::string& error) {
        std::vector<std::string> errs;
        auto s = engine::loadSceneFile(list.scenes()[static_cast<std::size_t>(index)], true, index,
                                       engine::AssetCache::of(*world), errs);
        // The world takes a single error string, so only the first problem is passed on.
        if (!errs.empty()) error = errs.front();
        return s;
    });
    std::string error;
    ASSERT_TRUE(world->loadNow(0, error));
    // Must exist before the load is requested, as the failure is read from the log and not from a
    // return value.
    testing_support::LogCapture log;
    world->requestLoad(1);
    // Runs one frame so that the request is dealt with before the checks.
    world->frame(0.f);
    // Name and contents are both checked: the old scene must still be whole, not merely still be
    // current.
    EXPECT_EQ(world->scene().name(), "Good");
    EXPECT_NE(world->scene().find("/Keep"), nullptr);
    EXPECT_TRUE(
        log.hasError("scenes/bad.json: /objects/0/components/0/fields/count: expected a number"));
}

TEST_F(SceneFilesTest, ValidateChecksEachKindOfFile) {
    // The list itself is well formed; its problem is that the scene it names is not in the folder.
    data.write("build.json", json{{"scenes", {"scenes/missing.json"}}});
    data.write("assets/bad.json", json{{"type", "Note"}, {"fields", {{"weight", "heavy"}}}});
    auto buildErrors = engine::validateDataFile(engine::AssetCache::of(*world), "build.json");
    ASSERT_EQ(buildErrors.size(), 1u);
    EXPECT_NE(buildErrors[0].find("does not exist"), std::string::npos);
    auto assetErrors = engine::validateDataFile(engine::AssetCache::of(*world), "assets/bad.json");
    ASSERT_EQ(assetErrors.size(), 1u);
    // The whole line is compared: file and pointer, what was expected and found, then the field's
    // registered description and default.
    EXPECT_EQ(assetErrors[0],
              "assets/bad.json: /fields/weight: expected a number, found the text \"heavy\"; "
              "weight: How heavy (default 0)");
    // The sound prefab from the fixture must give no problems, which guards against a validator
    // that complains about good files.
    EXPECT_TRUE(
        engine::validateDataFile(engine::AssetCache::of(*world), "prefabs/pair.json").empty());
}

}  // namespace
