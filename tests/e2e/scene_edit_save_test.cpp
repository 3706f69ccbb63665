/*
 * Edits a loaded scene through HierarchyEditor, saves it and compares the scene file with the
 * expected text, byte for byte. Each row of a table pairs an edit of the live objects with the
 * same edit of the JSON, or with the reason the save must be refused. The loop gives each row a
 * fresh data folder and world, so no edit leaks into the next, and names the scene file to the
 * editor before the edit is made.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "engine/editor/hierarchy_editor.h"
#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/io/canonical_layout.h"
#include "engine/ui/ui_widgets.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::slurp;
using testing_support::TempDir;

const json kPrefab = {
    {"type", "Prefab"},
    {"root",
     {{"name", "Post"},
      {"components", {{{"type", "UIText"}, {"fields", {{"text", "post"}}}}}},
      {"children", {{{"name", "Flag"}, {"components", {{{"type", "UIText"}}}}}}}}}};

// The rows below address these objects by index: 0 is Label, 1 is Gate, the instance of kPrefab.
// No row edits Untouched, so it must come out of each save unchanged.
const json kScene = {
    {"name", "Mine"},
    {"objects",
     {{{"name", "Label"},
       {"transform", {{"position", {1, 0, 2}}}},
       {"components", {{{"type", "UIText"}, {"fields", {{"text", "hi"}, {"fontSize", 30}}}}}}},
      {{"prefab", "prefabs/post.json"}, {"name", "Gate"}},
      {{"name", "Untouched"},
       {"components", {{{"type", "UIText"}, {"fields", {{"text", "as it was"}}}}}}}}}};

// Whether inFile is set decides if a row expects success or refusal; `refusal` is a part of the
// expected error text and stays empty for successes.
struct SaveCase {
    const char* name;
    std::function<void(engine::Scene&, engine::HierarchyEditor&)> edit;
    // What the edit is to the file; null when saving must be refused.
    std::function<void(json&)> inFile;
    const char* refusal;
};

engine::UIText& textOf(engine::Scene& scene, const std::string& path) {
    return *scene.find(path)->getComponent<engine::UIText>();
}

// A rejected edit is reported here with the editor's reason, but the row still goes on to its
// save.
void setField(engine::HierarchyEditor& editor, engine::UIText& text, const std::string& field,
              const json& value) {
    std::string error;
    EXPECT_TRUE(editor.edit(text, field, value, &error)) << error;
}

TEST(InspectorSaveTest, EditsGoWhereTheFileSetsThemAndTheRestStaysAsFmtWritesIt) {
    const SaveCase cases[] = {
        {"a field of an object of the scene",
         [](engine::Scene& s, engine::HierarchyEditor& e) {
             setField(e, textOf(s, "/Label"), "text", "Hello");
         },
         [](json& d) { d["objects"][0]["components"][0]["fields"]["text"] = "Hello"; }, ""},
        {"a field of a prefab instance's root and one of its child",
         [](engine::Scene& s, engine::HierarchyEditor& e) {
             setField(e, textOf(s, "/Gate"), "text", "gate");
             setField(e, textOf(s, "/Gate/Flag"), "fontSize", 40);
         },
         [](json& d) {
             // Overrides for the root are keyed by component type alone, those for a child by its
             // name before the type, as in Flag:UIText.
             d["objects"][1]["overrides"] = {{"UIText", {{"text", "gate"}}},
                                             {"Flag:UIText", {{"fontSize", 40}}}};
         },
         ""},
        {"a moved and hidden object",
         [](engine::Scene& s, engine::HierarchyEditor& e) {
             // The setters are called on the object itself, so each change is reported to the
             // editor's edits separately.
             engine::GameObject& label = *s.find("/Label");
             label.transform().setLocalPosition({3.f, 0.5f, 2.f});
             e.edits().transformChanged(label, "position");
             label.setActive(false);
             e.edits().activeChanged(label);
         },
         [](json& d) {
             // All three coordinates are written though z stays 2; `active` is a key the file did
             // not have.
             d["objects"][0]["transform"]["position"] = {3, 0.5, 2};
             d["objects"][0]["active"] = false;
         },
         ""},
        {"an object spawned while playing",
         [](engine::Scene& s, engine::HierarchyEditor& e) {
             // The edit itself is accepted; the save is what fails, as the object has no entry in
             // the file.
             auto& text = s.createObject("Spawned").addComponent<engine::UIText>();
             setField(e, text, "text", "new");
         },
         nullptr, "/Spawned was not loaded from the scene file"},
        {"the transform of an object inside a prefab instance",
         [](engine::Scene& s, engine::HierarchyEditor& e) {
             // Nothing is scaled here: the reported change alone must make the save refuse.
             e.edits().transformChanged(*s.find("/Gate/Flag"), "scale");
         },
         nullptr, "cannot be saved in the scene"},
    };
    for (const SaveCase& c : cases) {
        TempDir data;
        data.write("prefabs/post.json", kPrefab);
        data.write("scenes/mine.json", engine::canonicalLayout(kScene));
        const auto file = data.path() / "scenes/mine.json";
        engine::WorldConfig config;
        config.dataDir = data.path().string();
        engine::World world(config);
        std::vector<std::string> errors;
        auto scene = engine::loadSceneFile("scenes/mine.json", true, 0,
                                           engine::AssetCache::of(world), errors);
        ASSERT_TRUE(scene) << errors.front();
        world.setScene(std::move(scene));
        engine::HierarchyEditor editor;
        editor.setSceneFile(file, data.path());
        c.edit(world.scene(), editor);

        std::string error;
        const bool saved = editor.save(error);
        if (!c.inFile) {
            EXPECT_FALSE(saved) << c.name;
            EXPECT_NE(error.find(c.refusal), std::string::npos) << c.name << ": " << error;
            // A refused save must leave the file as it was, with no partial write.
            EXPECT_EQ(slurp(file), engine::canonicalLayout(kScene)) << c.name;
            continue;
        }
        ASSERT_TRUE(saved) << c.name << ": " << error;
        EXPECT_TRUE(editor.edits().empty()) << c.name;
        json expected = kScene;
        c.inFile(expected);
        EXPECT_EQ(slurp(file), engine::canonicalLayout(expected)) << c.name;
        // The saved file loads, with the edit in it.
        auto reread = engine::loadSceneFile("scenes/mine.json", true, 0,
                                            engine::AssetCache::of(world), errors);
        EXPECT_TRUE(reread && errors.empty()) << c.name << ": " << errors.front();
    }
}

}  // namespace
