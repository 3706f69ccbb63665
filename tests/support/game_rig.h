#pragma once

// Small helpers for game tests that build their scene in code.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/ui_widgets.h"
#include "game/core/game_manager.h"
#include "game/resources/game_settings_data.h"
#include "support/test_support.h"

namespace game_rig {

// Writes a reflected field by its file name, private ones included, as a scene file would.
inline void setField(engine::Component& c, const std::string& name, const nlohmann::json& value) {
    const engine::TypeInfo* t = engine::TypeRegistry::instance().findByType(typeid(c));
    ASSERT_TRUE(t) << "unregistered component";
    const engine::FieldInfo* f = t->field(name);
    ASSERT_TRUE(f) << t->name << " has no field " << name;
    std::vector<std::string> errors;
    engine::ReadContext ctx("test", errors);
    f->read(t->fromComponent(&c), value, ctx);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

inline nlohmann::json getField(const engine::Component& c, const std::string& name) {
    const engine::TypeInfo* t = engine::TypeRegistry::instance().findByType(typeid(c));
    const engine::FieldInfo* f = t ? t->field(name) : nullptr;
    if (!f) return nullptr;
    return f->write(t->fromComponent(const_cast<engine::Component*>(&c)), engine::WriteContext{});
}

// A "Managers" object with a GameManager and a settings asset made in code.
inline game::GameManager& addGameManager(
    engine::Scene& scene, std::shared_ptr<game::GameSettingsData> settings = nullptr) {
    engine::GameObject& managers = scene.createObject("Managers");
    auto& gm = managers.addComponent<game::GameManager>();
    gm.gameSettings = settings ? settings : std::make_shared<game::GameSettingsData>();
    return gm;
}

// Frames until `seconds` of game time have passed.
inline void runFor(engine::World& world, float seconds, float dt = 1.f / 60.f) {
    const float until = world.clock().time + seconds - dt * 0.5f;
    while (world.clock().time < until) world.frame(dt);
}

}  // namespace game_rig

#include "engine/io/build_list.h"

namespace game_rig {

// Loads a scene file from tests/scenarios into the world and runs its first frame.
inline bool loadScenario(engine::World& world, const std::string& file,
                         std::vector<std::string>& errors) {
    auto scene = engine::loadSceneFile(std::string(STACKFORT_TEST_DIR) + "/scenarios/" + file,
                                       false, -1, engine::AssetCache::of(world), errors);
    if (!scene) return false;
    world.setScene(std::move(scene));
    world.frame(1.f / 60.f);
    return true;
}

// The player prefab on open ground with the on-screen stick, loaded from its scene file and
// through its first frame. A scene that does not load fails the test and leaves the pointers
// empty.
struct PlayerField {
    engine::World world;
    game::GameManager* gm = nullptr;
    engine::GameObject* player = nullptr;
    engine::VirtualJoystick* stick = nullptr;

    PlayerField() {
        std::vector<std::string> errors;
        if (!loadScenario(world, "player_field.json", errors)) {
            ADD_FAILURE() << (errors.empty() ? "scene did not load" : errors.front());
            return;
        }
        engine::Scene& s = world.scene();
        gm = s.findObjectOfType<game::GameManager>();
        player = s.find("/Player");
        stick = s.find("/Canvas/Joystick")->getComponent<engine::VirtualJoystick>();
    }
};

}  // namespace game_rig
