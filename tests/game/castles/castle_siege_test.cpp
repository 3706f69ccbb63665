#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/io/asset_cache.h"
#include "engine/physics/rigidbody.h"
#include "game/castles/castle_controller.h"
#include "game/castles/castle_manager.h"
#include "game/castles/castle_piece.h"
#include "game/core/ui_controller.h"
#include "game/player/health.h"
#include "game/resources/collectable.h"
#include "game/stations/weapon_controller.h"
#include "game/weapons/turret.h"
#include "support/game_rig.h"
#include "support/station_rig.h"

namespace {

using station_rig::record;

// The game's castle and turret prefabs in a round of play: a fed station's turret lobs its shots
// at the castle under the level's castle manager until it falls.
struct CastleSiegeTest : station_rig::StationRig {
    engine::GameObject* castle = nullptr;
    game::CastleManager* manager = nullptr;
    engine::UISlider* bar = nullptr;
    game::WeaponController* station = nullptr;
    game::Turret* turret = nullptr;

    void SetUp() override {
        StationRig::SetUp();
        engine::Scene& s = world.scene();
        auto& canvas = engine::instantiate(
            world.scene(),
            *engine::AssetCache::of(world).get<engine::Prefab>("prefabs/ui/play_ui.json"));
        auto* ui = canvas.getComponent<game::UIController>();
        game::GameManager::Instance(world.scene())->uiController.reset(ui);
        bar = ui->HPBarSlider.get();
        s.createObject("Projectiles").tag = "Projectiles";

        station = &addStation<game::WeaponController>([&](game::WeaponController& w) {
            w.isBuild = true;
            w._stackWork = {record(wood, 3)};
        });
        turret =
            engine::instantiate(world.scene(), *engine::AssetCache::of(world).get<engine::Prefab>(
                                                   "prefabs/weapons/turret.json"))
                .getComponent<game::Turret>();
        turret->transform().setPosition({4.f, 0.f, 8.f});
        turret->weaponController.reset(station);
        turret->setFireMaxCount(4);
        ASSERT_TRUE(station->_workEvent.add(*turret, "resetFire"));
        ASSERT_TRUE(station->_workEvent.add(*turret, "startFire"));

        // The manager's object is the castles' parent; the manager lists the castle.
        engine::GameObject* castles = nullptr;
        {
            engine::Scene::Construction building(s);
            castles = &s.createObject("Castles");
            castle = &engine::instantiate(
                world.scene(),
                *engine::AssetCache::of(world).get<engine::Prefab>("prefabs/castles/castle.json"),
                &castles->transform());
            castle->transform().setPosition({4.f, 0.f, 30.f});
            manager = &castles->addComponent<game::CastleManager>();
            manager->castles.emplace_back(castle->getComponent<game::CastleController>());
        }
        // Three hits of the prefab's 10 damage.
        game_rig::setField(*castle->getComponent<game::Health>(), "_hitPoints", 30);
        s.activate(*castles);
        world.frame(1.f / 60.f);
    }
    int merlons() {
        int n = 0;
        for (auto* m :
             world.scene().find("/Castles/Castle/Rubble/Keep2/Battlements")->transform().children())
            n += m->gameObject().isDestroyPending() ? 0 : 1;
        return n;
    }
    int count(const std::function<bool(engine::GameObject&)>& is) {
        int n = 0;
        for (const auto& o : world.scene().objects())
            if (!o->isDestroyPending() && is(*o)) ++n;
        return n;
    }
};

TEST_F(CastleSiegeTest, AFedStationsTurretBringsThePrefabCastleDown) {
    EXPECT_EQ(merlons(), 10);
    EXPECT_EQ(bar->value, 30.f);
    EXPECT_EQ(bar->maxValue, 30.f);
    auto* health = castle->getComponent<game::Health>();

    station->WorkThis(false);
    game_rig::runFor(world, 12.f);
    EXPECT_EQ(health->GetHealth(), 0);
    EXPECT_EQ(bar->value, 0.f);
    // The fourth shot left before the third landed, and flew through the fallen castle.
    EXPECT_EQ(turret->fireCount(), 4);
    EXPECT_TRUE(turret->paused);
    EXPECT_EQ(merlons(), 7);
    EXPECT_EQ(count([](engine::GameObject& o) { return o.getComponent<game::Collectable>(); }), 3);
    EXPECT_TRUE(game::GameManager::Instance(world.scene())->currentState() &&
                *game::GameManager::Instance(world.scene())->currentState() ==
                    game::StateValue::of(game::GameStates::GameWin));

    // The collapse: the rubble fell under physics and froze; the target point is switched off,
    // so the turret finds nothing more to shoot at.
    engine::GameObject& roof = *world.scene().find("/Castles/Castle/Rubble/KeepRoof");
    EXPECT_LT(roof.transform().position().y, 4.9f);
    EXPECT_FALSE(roof.getComponent<engine::Rigidbody>());
    EXPECT_FALSE(roof.getComponent<game::CastlePiece>());
    EXPECT_FALSE(world.scene().find("/Castles/Castle/TargetPoint")->activeSelf());
    station->WorkThis(false);
    game_rig::runFor(world, 3.f);
    EXPECT_EQ(turret->fireCount(), 0);
    EXPECT_EQ(turret->state, game::BallisticWeapon::State::Searching);
}

}  // namespace

namespace {

using nlohmann::json;

// The same round from a scene file through the command line: the station built in the editor
// starts its turret through its bound work event, by name, and the level is won.
TEST(CastleSiegeScenario, ASceneFileRoundEndsInTheWin) {
    const testing_support::ScenarioRun run("turret_siege.json",
                                           {"--seconds", "30", "--stop-on", "game_finished"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(json::parse(run.result.out)["result"], "won");

    json frames = run.dump();
    const json& last = frames.is_array() ? frames.back() : frames;
    std::map<std::string, json> fields;
    int thrown = 0;
    for (const json& o : last["objects"])
        for (const json& c : o["components"]) {
            fields[o["path"].get<std::string>() + ":" + c["type"].get<std::string>()] = c["fields"];
            if (o["name"] == "ThrownPickup" && c["type"] == "Collectable") {
                ++thrown;
                EXPECT_EQ(c["fields"]["collectResource"],
                          json({{"asset", "assets/resources/stone.json"}}));
            }
        }
    EXPECT_EQ(fields["/Castles/Castle:Health"]["_hitPoints"], 0);
    EXPECT_EQ(fields["/Castles/Castle:CastleController"]["piecesCounter"], 3);
    EXPECT_EQ(fields["/Castles:CastleManager"]["totalCastleHP"], 0);
    EXPECT_EQ(thrown, 3);
    // Four shots, the last in the air as the castle fell; the allowance reopened the station.
    EXPECT_EQ(fields["/Station/Turret:Turret"]["_fireCount"], 4);
    EXPECT_EQ(fields["/Station/Turret:Turret"]["paused"], true);
    EXPECT_EQ(fields["/Station:WeaponController"]["isFire"], false);

    int wins = 0;
    for (const std::string& line : run.traceLines()) {
        EXPECT_EQ(line.find("\"severity\":\"error\""), std::string::npos) << line;
        const json e = json::parse(line);
        if (e["type"] == "analytics" && e["event"] == "game_finished") {
            EXPECT_EQ(e["complete"], true);
            ++wins;
        }
    }
    EXPECT_EQ(wins, 1);
}

}  // namespace
