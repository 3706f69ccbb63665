/*
 * Rewrites scene and data files while they are being watched, and checks that the watcher notices
 * and that a reload swaps the running scene only when the new file is valid. Watching and
 * reloading are separate: the watcher only reports, and the caller then asks the session to
 * reload. A poll that returns true also takes in the new state, so the next one returns false
 * until something changes again.
 */
#include <gtest/gtest.h>

#include "app/game_session.h"
#include "app/scene_watcher.h"
#include "engine/render/camera.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;

// Eye is at index 0 and the named object at index 1 in each version, which the reload test relies
// on when it breaks the second object.
json sceneWith(const std::string& objectName) {
    return {{"name", "Edited"},
            {"objects",
             {{{"name", "Eye"}, {"components", {{{"type", "Camera"}}}}}, {{"name", objectName}}}}};
}

// Editors save within the same second; the watcher must see each save all the same.
void touchLater(const std::filesystem::path& file, int seconds) {
    // The shift is added to the time the latest write left, so successive edits need growing
    // shifts. If two writes are both stamped T, shifts of 1 and 2 give T+1 and T+2, while 1 twice
    // would give the same time.
    std::filesystem::last_write_time(
        file, std::filesystem::last_write_time(file) + std::chrono::seconds(seconds));
}

TEST(SceneReloadTest, AnEditedSceneReplacesTheRunningOneAndABrokenEditKeepsIt) {
    TempDir data, level;
    // The build list is empty because the session opens its level by path, from a folder outside
    // the data folder.
    data.write("build.json", json{{"scenes", json::array()}});
    level.write("mine.json", sceneWith("Tree"));
    const auto file = level.path() / "mine.json";
    app::SessionOptions options;
    options.dataDir = data.path().string();
    options.scene = file.string();
    std::vector<std::string> errors;
    auto session = app::GameSession::start(options, errors);
    ASSERT_TRUE(session) << errors.front();
    engine::World& world = session->world();
    app::SceneWatcher watcher(session->sceneFilePath(), data.path());
    EXPECT_FALSE(watcher.changed());

    auto* eye = world.scene().find("/Eye");
    // The file gives Eye no position, so finding this one after the reload shows that it was
    // carried over from the running scene.
    eye->transform().setPosition({3.f, 4.f, 5.f});
    level.write("mine.json", sceneWith("Rock"));
    touchLater(file, 1);
    EXPECT_TRUE(watcher.changed());
    EXPECT_FALSE(watcher.changed());
    ASSERT_TRUE(session->reloadScene(errors)) << errors.front();
    EXPECT_EQ(world.scene().find("/Tree"), nullptr);
    ASSERT_NE(world.scene().find("/Rock"), nullptr);
    EXPECT_EQ(world.scene().find("/Eye")->transform().position(), glm::vec3(3.f, 4.f, 5.f));

    json broken = sceneWith("Stone");
    // Still well-formed JSON, so the reload has to fail on the component type and not on parsing.
    broken["objects"][1]["components"] = {{{"type", "Camra"}}};
    level.write("mine.json", broken);
    touchLater(file, 2);
    EXPECT_TRUE(watcher.changed());
    EXPECT_FALSE(session->reloadScene(errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("unknown component type \"Camra\""), std::string::npos);
    EXPECT_NE(world.scene().find("/Rock"), nullptr);
}

TEST(SceneReloadTest, AChangedPrefabOrAssetOfTheDataFolderCountsAsAChange) {
    TempDir data;
    data.write("scenes/a.json", sceneWith("Tree"));
    data.write("prefabs/p.json", json{{"type", "Prefab"}, {"root", {{"name", "P"}}}});
    app::SceneWatcher watcher(data.path() / "scenes/a.json", data.path());
    data.write("prefabs/p.json", json{{"type", "Prefab"}, {"root", {{"name", "Q"}}}});
    touchLater(data.path() / "prefabs/p.json", 1);
    EXPECT_TRUE(watcher.changed());
    // An added file counts by appearing and a removed one by vanishing, so neither needs its write
    // time moved.
    data.write("assets/new.json", json{{"type", "Note"}});
    EXPECT_TRUE(watcher.changed());
    std::filesystem::remove(data.path() / "assets/new.json");
    EXPECT_TRUE(watcher.changed());
    EXPECT_FALSE(watcher.changed());
}

}  // namespace
