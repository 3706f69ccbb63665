#include <gtest/gtest.h>

#include <map>

#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_tower.h"
#include "game/ai/ai_vision.h"
#include "game/ai/entity_status.h"
#include "support/game_rig.h"
#include "support/test_support.h"

namespace {

using game::AISystem::AIController;
using game::AISystem::AITower;
using game::AISystem::EntityStatus;

// The third level's armies left to fight on their own: both sides see and hurt each other, the
// dead die once and sink, and towers are shielded while a guardian stands.
TEST(Level3Battle, BothSidesFightAndTowersFallOnlyAfterTheirGuardians) {
    testing_support::LogCapture log;
    engine::World world;
    std::vector<std::string> errors;
    auto scene =
        engine::loadSceneFile("scenes/level3.json", true, 2, engine::AssetCache::of(world), errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front());
    world.setScene(std::move(scene));
    world.frame(0.f);

    std::vector<AIController*> units = world.scene().findObjectsOfType<AIController>();
    std::vector<AITower*> towers = world.scene().findObjectsOfType<AITower>();
    ASSERT_GE(units.size(), 10u);
    ASSERT_EQ(towers.size(), 2u);
    // The side is the layer a unit starts on (the dead are moved to layer 0).
    std::map<AIController*, int> side;
    std::map<AIController*, float> startHealth;
    for (AIController* u : units) {
        side[u] = u->gameObject().layer;
        startHealth[u] = u->getComponent<EntityStatus>()->health;
    }

    // A guardian's death is told at its next update, so the shield may outlast it by a frame.
    std::map<AITower*, bool> guardedBefore;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        world.frame(1.f / 60.f);
        for (AITower* t : towers) {
            if (!t->gameObject().activeInHierarchy()) continue;
            bool guarded = false;
            for (auto& g : t->entity) guarded = guarded || (g && !g->isDead());
            const bool shielded = t->getComponent<EntityStatus>()->isInvulnerable;
            ASSERT_TRUE(!guarded || shielded) << "at frame " << frame;
            ASSERT_TRUE(!shielded || guarded || guardedBefore[t]) << "at frame " << frame;
            guardedBefore[t] = guarded;
        }
    }

    std::map<int, int> hurt, dead;
    for (AIController* u : units) {
        const auto* status = u->getComponent<EntityStatus>();
        hurt[side[u]] += status->health < startHealth[u] ? 1 : 0;
        if (status->isDead()) {
            ++dead[side[u]];
            EXPECT_EQ(game_rig::getField(*u, "_deathTrigger"), true) << u->gameObject().path();
            EXPECT_EQ(u->gameObject().layer, 0);
        }
    }
    ASSERT_EQ(hurt.size(), 2u);
    for (auto& [layer, count] : hurt) EXPECT_GT(count, 0) << "side on layer " << layer;
    for (auto& [layer, count] : dead) EXPECT_GT(count, 0) << "side on layer " << layer;
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace
