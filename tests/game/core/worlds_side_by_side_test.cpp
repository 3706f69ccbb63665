#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/io/dump.h"
#include "engine/platform/keyboard.h"
#include "engine/ui/ui_widgets.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/core/managers.h"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kFrames = 900;

// How a round is played: the way the player is steered, the world's seed and its game speed.
struct Play {
    glm::vec2 steer;
    std::uint64_t seed;
    float timeScale;
};

// One world playing the first level: the game is started, the player walks the way it is
// steered, and a key is held for a while. Like the runner's scripts, the round acts at the input
// stage of its world's frames.
struct Round {
    explicit Round(const Play& play) : world(configFor(play)), stick(play.steer) {
        world.clock().setTimeScale(play.timeScale);
        std::vector<std::string> errors;
        auto scene = engine::loadSceneFile("scenes/level1.json", true, 0,
                                           engine::AssetCache::of(world), errors);
        EXPECT_TRUE(scene) << (errors.empty() ? "" : errors.front());
        if (scene) world.setScene(std::move(scene));
        world.onInputStage = [this] { act(); };
    }

    void act() {
        if (frame == 1) game::Managers::Game(world)->StartGame();
        if (frame == 30) world.scene().findObjectOfType<engine::VirtualJoystick>()->setInput(stick);
        if (frame == 100) engine::Keyboard::of(world).setHeld("Space", true);
        if (frame == 400) engine::Keyboard::of(world).setHeld("Space", false);
    }

    void step() {
        world.frame(kDt);
        ++frame;
    }

    static engine::WorldConfig configFor(const Play& play) {
        engine::WorldConfig config;
        config.seed = play.seed;
        return config;
    }

    engine::World world;
    glm::vec2 stick;
    int frame = 0;
};

// Instance ids count every object the process ever made, so they differ between a world run
// alone and one run beside another; everything else must not.
nlohmann::json withoutIds(nlohmann::json j) {
    if (j.is_object()) {
        j.erase("id");
        for (auto& [key, value] : j.items()) value = withoutIds(value);
    } else if (j.is_array()) {
        for (auto& value : j) value = withoutIds(value);
    }
    return j;
}

nlohmann::json playAlone(const Play& play) {
    Round round(play);
    while (round.frame < kFrames) round.step();
    return withoutIds(engine::dumpWorld(round.world));
}

TEST(WorldsSideBySide, EachKeepsItsOwnManagersKeysAndClocksAndPlaysAsItWouldAlone) {
    // The second world is seeded differently and runs at a slower game speed, so a wait, tween or
    // tree measured on the other world's clock would end it differently.
    const Play right{{1.f, 0.f}, 7, 1.f}, left{{-1.f, 0.3f}, 9, 0.7f};
    const nlohmann::json rightAlone = playAlone(right);
    const nlohmann::json leftAlone = playAlone(left);
    ASSERT_FALSE(nlohmann::json::diff(rightAlone, leftAlone).empty())
        << "the two rounds must differ to show anything";

    Round a(right), b(left);
    // b starts later, so its key is up while a's is held.
    b.step();
    b.step();
    b.step();
    bool sawKeyHeldInOneOnly = false;
    while (a.frame < kFrames) {
        a.step();
        if (b.frame < kFrames) b.step();
        const bool heldInA = engine::Keyboard::of(a.world).getKey("Space");
        const bool heldInB = engine::Keyboard::of(b.world).getKey("Space");
        EXPECT_EQ(heldInA, a.frame > 100 && a.frame <= 400) << "frame " << a.frame;
        EXPECT_EQ(heldInB, b.frame > 100 && b.frame <= 400) << "frame " << a.frame;
        sawKeyHeldInOneOnly = sawKeyHeldInOneOnly || heldInA != heldInB;
    }
    EXPECT_TRUE(sawKeyHeldInOneOnly);

    for (Round* r : {&a, &b}) {
        EXPECT_EQ(game::Managers::Game(r->world),
                  r->world.scene().findObjectOfType<game::GameManager>());
        EXPECT_EQ(game::Managers::Level(r->world),
                  r->world.scene().findObjectOfType<game::LevelManager>());
        EXPECT_EQ(game::GameManager::Instance(r->world.scene()), game::Managers::Game(r->world));
    }
    EXPECT_NE(game::Managers::Game(a.world), game::Managers::Game(b.world));
    EXPECT_TRUE(game::Managers::Game(a.world)->IsGameStart());

    const nlohmann::json aDiff =
        nlohmann::json::diff(rightAlone, withoutIds(engine::dumpWorld(a.world)));
    const nlohmann::json bDiff =
        nlohmann::json::diff(leftAlone, withoutIds(engine::dumpWorld(b.world)));
    EXPECT_TRUE(aDiff.empty()) << aDiff.dump().substr(0, 2000);
    EXPECT_TRUE(bDiff.empty()) << bDiff.dump().substr(0, 2000);
}

}  // namespace
