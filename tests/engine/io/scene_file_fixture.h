/*
 * Registers a small component, an asset and an enum with the engine's reflection, so that JSON
 * files can name them, and offers builders for good and bad scenes that use them. The fixture
 * writes a note and a prefab into a temporary data folder and creates a world on it; its loadScene
 * then writes a scene there, loads it and returns the problems. The good scene and several of the
 * bad objects refer to those two files, so they need the fixture's folder or one with the same
 * contents.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/io/instantiate.h"
#include "engine/io/prefab.h"
#include "engine/reflect/bound_event.h"
#include "engine/reflect/type_builder.h"
#include "support/test_support.h"

// Types, a data folder and a table of bad objects shared by the scene-file tests and the schema
// check, so both judge the same files.
namespace scene_file_fixture {

using nlohmann::json;

// Files write the registered name, such as "Angry"; a name that is not registered below is
// reported as not a member of Mood.
enum class Mood { Calm, Angry };

// An asset with its own file. Widgets hold it by shared_ptr, so one loaded note can serve several
// holders.
class Note : public engine::Asset {
  public:
    std::string text;
    int weight = 0;
};

// A component with one field of each kind the files use.
class Widget : public engine::Component {
  public:
    // The default is neither 0 nor a value the test files write, so a count of 7 shows that
    // nothing has set the field.
    int count = 7;
    float speed = 0.f;
    Mood mood = Mood::Calm;
    glm::vec3 offset{0.f};
    engine::Color tint;
    engine::Color32 tint32;
    engine::LayerMask mask;
    std::vector<int> list;
    // target takes an object, while buddy takes the Widget on an object; a buddy reference in a
    // file therefore also names the component.
    engine::Ref<engine::GameObject> target;
    engine::Ref<Widget> buddy;
    std::shared_ptr<Note> note;
    // Files give this as the path of a prefab asset; code can also fill its prefab member before
    // instantiating.
    engine::ObjectTemplate spawn;
    // Read from a list of calls, each with a target, a component and a method name.
    engine::BoundEvent onPoke;
    // Left out of the registration below, so it does not show up among the fields in files. It
    // counts calls to poke, which lets a test see that an event reached this very widget.
    int poked = 0;
    void poke() { ++poked; }
};

// Inline, so the types register once however many tests include this.
inline const engine::EnumRegistration<Mood> moods("Mood",
                                                  {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
// The text given with a field ends up in reports about that field: a wrong weight is answered with
// "weight: How heavy (default 0)", where 0 is the initial value of the member.
inline const engine::TypeRegistration<Note> noteType("Note", [](engine::TypeBuilder<Note>& t) {
    t.field<&Note::text>("What the note says").field<&Note::weight>("How heavy");
});
// "Widget" is the name that files use as a component's type, as the component of a reference and
// in the keys of overrides.
inline const engine::TypeRegistration<Widget> widgetType("Widget",
                                                         [](engine::TypeBuilder<Widget>& t) {
                                                             // A description is optional: count has one, the
                                                             // fields after it have none.
                                                             t.base<engine::Component>()
                                                                 .field<&Widget::count>(
                                                                     "How many there are")
                                                                 .field<&Widget::speed>()
                                                                 .field<&Widget::mood>()
                                                                 .field<&Widget::offset>()
                                                                 .field<&Widget::tint>()
                                                                 .field<&Widget::tint32>()
                                                                 .field<&Widget::mask>()
                                                                 .field<&Widget::list>()
                                                                 .field<&Widget::target>()
                                                                 .field<&Widget::buddy>()
                                                                 .field<&Widget::note>()
                                                                 .field<&Widget::spawn>()
                                                                 .field<&Widget::onPoke>();
                                                             // A bound event finds the method by this string, not
                                                             // by its C++ name. A name that is not registered,
                                                             // like "nope" in the table of bad objects, is
                                                             // reported as no operation of Widget.
                                                             t.method<&Widget::poke>("poke");
                                                         });

// Pass json::object() when there are no fields and json::array() for no children: a bare {} would
// turn into a JSON null, which is neither.
inline json widgetObject(const std::string& name, json fields, json children = json::array()) {
    return {{"name", name},
            {"components", {{{"type", "Widget"}, {"fields", fields}}}},
            {"children", children}};
}

// A scene that sets a field of every kind, each to a good value.
inline json everyKindScene() {
    // A comes before B and yet refers to it, so loading has to accept references to objects that
    // stand later in the file.
    return {{"name", "Kinds"},
            {"objects",
             {widgetObject(
                  "A",
                  {{"count", 3},
                   {"speed", 2.5},
                   {"mood", "Angry"},
                   {"offset", {1, 2, 3}},
                   {"tint", {1, 0, 0, 1}},
                   {"tint32", "#FF8000CC"},
                   {"mask", {0, 2}},
                   {"list", {4, 5}},
                   {"target", {{"ref", "/B"}}},
                   {"buddy", {{"ref", "/B"}, {"component", "Widget"}}},
                   {"note", {{"asset", "assets/note.json"}}},
                   {"spawn", {{"asset", "prefabs/pair.json"}}},
                   {"onPoke",
                    {{{"target", {{"ref", "/B"}}}, {"component", "Widget"}, {"method", "poke"}}}}}),
              widgetObject("B", json::object())}}};
}

// A data folder with a note asset and a prefab of two widgets that refer to each other.
struct SceneFileFixture : ::testing::Test {
    // Destroyed after world, because members go in the reverse of their order here.
    testing_support::TempDir data;
    std::unique_ptr<engine::World> world;

    // gtest makes a new fixture for each test, so files and objects that one test adds are not
    // seen by the next.
    void SetUp() override {
        data.write("assets/note.json",
                   json{{"type", "Note"}, {"fields", {{"text", "hi"}, {"weight", 3}}}});
        // "." and "./Half" start at the root of the prefab, whichever object holds the reference.
        // The "." inside Half therefore means Pair, not Half itself.
        data.write(
            "prefabs/pair.json",
            json{{"type", "Prefab"},
                 {"root", widgetObject(
                              "Pair",
                              {{"buddy", {{"ref", "./Half"}, {"component", "Widget"}}},
                               {"target", {{"ref", "."}}}},
                              json::array({widgetObject("Half", {{"target", {{"ref", "."}}}})}))}});
        engine::WorldConfig config;
        config.dataDir = data.path().string();
        world = std::make_unique<engine::World>(config);
    }

    // Returns the problems, an empty list meaning a clean load. The scene is not made the world's
    // current one: a caller that wants that passes out and hands the result to setScene.
    std::vector<std::string> loadScene(const json& scene,
                                       std::unique_ptr<engine::Scene>* out = nullptr) {
        // Each call overwrites the same file, so the problems of the scene itself start with
        // "scenes/s.json: " whatever the test.
        data.write("scenes/s.json", scene);
        std::vector<std::string> errors;
        auto s =
            engine::loadSceneFile("scenes/s.json", true, 0, engine::AssetCache::of(*world), errors);
        // Without out the loaded scene is destroyed on return, which suits tests that look only at
        // the problems.
        if (out) *out = std::move(s);
        return errors;
    }
};

// One object with one kind of problem a level designer can make, placed first in a scene beside
// two objects named "Twin". `schemaCatches` is false for problems a schema cannot see: they
// depend on what other objects or files hold.
struct BadObject {
    // A label for failure messages; it plays no part in the check.
    const char* what;
    json object;
    // A piece of the message to search for, not all of it: the file name in front and any hint
    // behind are left out, and some entries give just the wording without a pointer.
    const char* expected;
    // For example, "../secret.json" is wrong by its text alone, so this is true;
    // "assets/none.json" is wrong only because no such file exists, so it is false.
    bool schemaCatches;
};

// Pointers begin with /objects/0 because the bad object must stand first, and the "/Twin" entry
// finds its two matches only if both twins are in the scene. In overrides the key "Widget" means
// the component on the prefab's root, and "Half:Widget" the one on its child Half. To add an
// entry, give the object a single fault and set schemaCatches by whether the file alone shows it.
inline std::vector<BadObject> badObjects() {
    return {
        {"unknown type",
         {{"name", "X"}, {"components", {{{"type", "Nope"}}}}},
         "/objects/0/components/0/type: unknown component type \"Nope\"",
         true},
        {"unknown field", widgetObject("X", {{"colour", 1}}),
         "/objects/0/components/0/fields/colour: unknown field \"colour\" of Widget", true},
        {"wrong kind", widgetObject("X", {{"count", "many"}}),
         "/objects/0/components/0/fields/count: expected a number", true},
        {"not whole", widgetObject("X", {{"count", 1.5}}),
         "/objects/0/components/0/fields/count: expected a whole number", true},
        {"bad enum", widgetObject("X", {{"mood", "Sleepy"}}),
         "/objects/0/components/0/fields/mood: \"Sleepy\" is not a member of Mood", true},
        {"bad vector", widgetObject("X", {{"offset", {1, 2}}}),
         "/objects/0/components/0/fields/offset: expected an array of 3 numbers", true},
        {"dangling ref", widgetObject("X", {{"target", {{"ref", "/Nobody"}}}}),
         "/objects/0/components/0/fields/target: reference \"/Nobody\" matches no object", false},
        {"ambiguous ref", widgetObject("X", {{"target", {{"ref", "/Twin"}}}}),
         "/objects/0/components/0/fields/target: reference \"/Twin\" matches 2 objects: /Twin[0], "
         "/Twin[1]",
         false},
        {"asset outside", widgetObject("X", {{"note", {{"asset", "../secret.json"}}}}),
         "leaves the data folder", true},
        {"absolute asset", widgetObject("X", {{"note", {{"asset", "/etc/passwd"}}}}),
         "must be relative to the data folder", true},
        {"missing asset", widgetObject("X", {{"note", {{"asset", "assets/none.json"}}}}),
         "cannot read the file", false},
        {"bad bound method",
         widgetObject(
             "X", {{"onPoke",
                    {{{"target", {{"ref", "/X"}}}, {"component", "Widget"}, {"method", "nope"}}}}}),
         "/objects/0/components/0/fields/onPoke/0/method: Widget has no operation \"nope\"", true},
        {"bad layer",
         {{"name", "X"}, {"layer", 40}},
         "/objects/0/layer: layer must be 0..31",
         true},
        {"unknown key",
         {{"name", "X"}, {"colour", 1}},
         "/objects/0/colour: unknown key \"colour\"",
         true},
        {"missing prefab",
         {{"prefab", "prefabs/none.json"}},
         "/objects/0/prefab: prefab \"prefabs/none.json\": no such file",
         false},
        {"override of the wrong kind",
         {{"prefab", "prefabs/pair.json"}, {"overrides", {{"Widget", {{"count", "many"}}}}}},
         "/objects/0/overrides/Widget/count: expected a number",
         true},
        {"unknown overridden field",
         {{"prefab", "prefabs/pair.json"}, {"overrides", {{"Half:Widget", {{"colour", 1}}}}}},
         "/objects/0/overrides/Half:Widget/colour: unknown field \"colour\" of Widget",
         true},
        {"override of an unknown type",
         {{"prefab", "prefabs/pair.json"}, {"overrides", {{"Half:Nope", json::object()}}}},
         "/objects/0/overrides/Half:Nope: unknown component type \"Nope\"",
         true},
        {"override of a missing object",
         {{"prefab", "prefabs/pair.json"}, {"overrides", {{"Gone:Widget", json::object()}}}},
         "/objects/0/overrides/Gone:Widget: the prefab has no object \"Gone\"",
         false},
    };
}

}  // namespace scene_file_fixture
