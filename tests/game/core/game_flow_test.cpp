#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "game/core/analytics.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/core/managers.h"
#include "game/core/tag_manager.h"
#include "game/core/ui_controller.h"
#include "game/player/player_controller.h"
#include "game/resources/stack_controller.h"
#include "game/stations/resource_controller.h"
#include "game/stations/weapon_controller.h"
#include "support/test_support.h"

namespace {

using game::GameStates;
using game::StateValue;

// The stations record the level manager's calls in one journal.
std::vector<std::string>* stationJournal = nullptr;

// A real centre whose overridable start records itself; its own set-up is skipped, since all
// these tests need of it is the progress bar that stopSpawn hides.
class JournalCentre : public game::ResourceController {
  public:
    // Does not call the base version, so starting a centre leaves this journal entry and spawns
    // nothing.
    void Initialization() override { stationJournal->push_back(name() + ".Initialization"); }
    void awake() override {}
    void start() override {}
};
// On a centre's progress bar: hiding it is what stopping the centre shows.
class BarProbe : public engine::Component {
  public:
    // The probe sits on the bar, whose own name is "ProgressBar" for every centre, so it has to be
    // told which centre it speaks for.
    std::string centre;
    void onDisable() override { stationJournal->push_back(centre + ".stopSpawn"); }
};
// Bound to a real station's stop event, it records that the level manager stopped the station.
class StopProbe : public engine::Component {
  public:
    void stopped() { stationJournal->push_back(name() + ".stopped"); }
};
// Makes the method known by name, which is how the stop event's add() call in build() refers to
// it.
const engine::TypeRegistration<StopProbe> sp("StopProbe", [](engine::TypeBuilder<StopProbe>& t) {
    t.base<engine::Component>().method<&StopProbe::stopped>("stopped");
});

// A level scene built in code: the managers object, four panels and some tagged stations.
struct GameFlowTest : ::testing::Test {
    testing_support::LogCapture log;
    testing_support::AnalyticsCapture analytics;
    std::vector<std::string> journal;  // before the world, whose teardown may still write here
    engine::World world;
    game::GameManager* gm = nullptr;
    game::UIController* ui = nullptr;
    // In the order start, play, lose, win; shown() reports the panels in the same order.
    engine::GameObject* panels[4] = {};

    // Every test gets a new fixture and so a new journal; the global pointer has to be aimed again
    // each time.
    void SetUp() override { stationJournal = &journal; }

    void build(int centres, int weapons) {
        engine::Scene& s = world.scene();
        // Held open to the end of build(), so stations, panels and managers are all in place and
        // linked before any of them wakes.
        engine::Scene::Construction building(s);
        auto& canvas = s.createObject("Canvas");
        ui = &canvas.addComponent<game::UIController>();
        const char* names[] = {"UIStart", "UIPlay", "UILose", "UIWin"};
        for (int i = 0; i < 4; ++i) panels[i] = &s.createObject(names[i], &canvas.transform());
        ui->UIStart.reset(panels[0]);
        ui->UIPlay.reset(panels[1]);
        ui->UILose.reset(panels[2]);
        ui->UIWin.reset(panels[3]);
        // Centres are created before weapons and each kind in index order, which is the order the
        // journal checks expect.
        for (int i = 0; i < centres; ++i) {
            auto& o = s.createObject("Centre" + std::to_string(i));
            o.tag = game::TagManager::RESOURCE_CENTER_TAG;
            auto& bar = s.createObject("ProgressBar", &o.transform());
            bar.addComponent<BarProbe>().centre = o.name;
            o.addComponent<JournalCentre>().spawnProgressBarContainer = &bar;
        }
        for (int i = 0; i < weapons; ++i) {
            auto& o = s.createObject("Weapon" + std::to_string(i));
            o.tag = game::TagManager::WEAPON_TAG;
            // Built but not active: it takes part in nothing until the level stops it.
            auto& station = o.addComponent<game::WeaponController>();
            station.isBuild = true;
            station._stopEvent.add(o.addComponent<StopProbe>(), "stopped");
        }
        auto& managers = s.createObject("Managers");
        gm = &managers.addComponent<game::GameManager>();
        gm->uiController.reset(ui);
        managers.addComponent<game::LevelManager>();
        managers.addComponent<game::Managers>();
        managers.addComponent<game::Analytics>();
    }
    void go() {
        world.scene().activateAll();
        // A frame of zero length lets the woken objects run their first update without game time
        // passing.
        world.frame(0.f);
    }
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (auto* p : panels) out.push_back(p->activeSelf());
        return out;
    }
    bool in(GameStates s) const {
        // The state may be unset, so it is checked before it is read.
        return gm->currentState() && *gm->currentState() == StateValue::of(s);
    }
};

TEST_F(GameFlowTest, AfterCreationOnlyTheStartPanelShowsInGameAwake) {
    build(0, 0);
    go();
    EXPECT_TRUE(in(GameStates::GameAwake));
    EXPECT_FALSE(gm->IsGameStart());
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(game::GameManager::Instance(world.scene()), gm);
    EXPECT_EQ(game::Managers::Game(world), gm);
}

// The guide and the carried counter ask for the player's stack every frame; the answer is kept,
// and must follow the player when another takes its place and the stack when it is replaced.
TEST_F(GameFlowTest, TheCarriedStackIsThePlayersOwnWhoeverThePlayerIs) {
    build(0, 0);
    engine::Scene& s = world.scene();
    // Players stay switched off: only their components are asked for.
    auto player = [&](const char* name, bool withStack) {
        auto& o = s.createObject(name);
        o.setActive(false);
        auto& controller = o.addComponent<game::PlayerController>();
        if (withStack) o.addComponent<game::StackController>();
        return &controller;
    };
    auto stackOf = [](game::PlayerController* p) {
        return p->gameObject().getComponent<game::StackController>();
    };
    go();
    game::PlayerController* first = player("First", true);
    game::PlayerController* second = player("Second", false);
    EXPECT_EQ(game::Managers::CarriedStack(world), nullptr);  // no player yet
    gm->playerController.reset(first);
    EXPECT_EQ(game::Managers::CarriedStack(world), stackOf(first));
    gm->playerController.reset(second);
    EXPECT_EQ(game::Managers::CarriedStack(world), nullptr);  // a player without one
    second->gameObject().addComponent<game::StackController>();
    EXPECT_EQ(game::Managers::CarriedStack(world), stackOf(second));
    // The stack replaced on the same player.
    s.destroy(*stackOf(second));
    world.frame(0.f);
    EXPECT_EQ(game::Managers::CarriedStack(world), nullptr);
    auto& replacement = second->gameObject().addComponent<game::StackController>();
    EXPECT_EQ(game::Managers::CarriedStack(world), &replacement);
    // The first player back, then gone and a new one in its place.
    gm->playerController.reset(first);
    EXPECT_EQ(game::Managers::CarriedStack(world), stackOf(first));
    s.destroy(first->gameObject());
    world.frame(0.f);
    EXPECT_EQ(game::Managers::CarriedStack(world), nullptr);
    game::PlayerController* third = player("Third", true);
    gm->playerController.reset(third);
    EXPECT_EQ(game::Managers::CarriedStack(world), stackOf(third));
}

TEST_F(GameFlowTest, StartGameTwiceStartsCentresAndReportsTheLevelOnce) {
    build(2, 1);
    go();
    gm->StartGame();
    gm->StartGame();
    EXPECT_TRUE(gm->IsGameStart());
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false}));
    // One entry per centre although StartGame ran twice. The weapon adds nothing, since its probe
    // reports a stop and starting the level stops no station.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Centre0.Initialization", "Centre1.Initialization"}));
    // Asserted, not expected, because the next line indexes the first event.
    ASSERT_EQ(analytics.count("game_started"), 1);
    EXPECT_EQ(analytics.events[0]["level"], "-1");  // a scene built in code has build index -1
}

TEST_F(GameFlowTest, WinningStopsStationsInSearchOrderAndReportsSuccessOnce) {
    build(2, 2);
    go();
    gm->StartGame();
    // Drops the two Initialization entries, so the journal below holds just what winning adds.
    journal.clear();
    gm->WinGame();
    gm->WinGame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Centre0.stopSpawn", "Centre1.stopSpawn",
                                                 "Weapon0.stopped", "Weapon1.stopped"}));
    EXPECT_EQ(log.countInfo("Game Win State!"), 1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
    ASSERT_EQ(analytics.count("game_finished"), 1);
    EXPECT_EQ(analytics.events.back()["complete"], true);
    EXPECT_EQ(analytics.events.back()["score"], 100.0);
    // Still GameStart after the second WinGame: a repeated win is ignored and does not record
    // GameWin as the previous state.
    EXPECT_EQ(*gm->lastState, StateValue::of(GameStates::GameStart));
}

TEST_F(GameFlowTest, WinningStraightFromAwakeRunsOnlyTheWinHook) {
    build(1, 1);
    go();
    gm->WinGame();
    // A centre and a weapon exist, yet neither is stopped. Stations are stopped when the win
    // follows a started game, as in the test above, not when it comes straight from GameAwake.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log.countInfo("Game Win State!"), 1);
}

TEST_F(GameFlowTest, ALevelWithoutStationsRunsTheWholeFlow) {
    build(0, 0);
    go();
    gm->StartGame();
    gm->WinGame();
    EXPECT_TRUE(in(GameStates::GameWin));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(world.scene().findObjectOfType<game::LevelManager>()->resourceControllers.empty());
}

TEST_F(GameFlowTest, PanelCommandsAreExactAndCaseSensitive) {
    build(0, 0);
    go();
    // Wrong case, an empty string and an unknown word each leave the start panel showing.
    for (const char* ignored : {"awake", "START", "", "Pause"}) {
        ui->UIProcess(ignored);
        EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false})) << ignored;
    }
    // Each accepted command shows its own panel and hides the rest, so Start followed by Win
    // leaves the win panel alone.
    ui->UIProcess("Start");
    ui->UIProcess("Win");
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
    ui->UIProcess("Lose");
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(GameFlowTest, AnalyticsPassesTheBuildIndexAsTextAndScoresAsFloats) {
    build(0, 0);
    go();
    auto* as = world.scene().findObjectOfType<game::Analytics>();
    as->levelStart("Castle Hill", 3);
    as->levelSuccess("Castle Hill", 100);
    as->levelFail("Castle Hill", 0);
    // The game was never started, so these three direct calls are the only source of events and
    // the indexes below match their order.
    ASSERT_EQ(analytics.events.size(), 3u);
    EXPECT_EQ(analytics.events[0]["level"], "3");
    // The level name must appear nowhere in the event, so the whole JSON text is searched and not
    // a single field.
    EXPECT_EQ(analytics.events[0].dump().find("Castle Hill"), std::string::npos);
    EXPECT_EQ(analytics.events[1]["score"], 100.0);
    EXPECT_EQ(analytics.events[2]["complete"], false);
}

TEST_F(GameFlowTest, WithoutAGameManagerInstanceLogsAndSearchesAgainLater) {
    EXPECT_EQ(game::GameManager::Instance(world.scene()), nullptr);
    EXPECT_TRUE(log.hasError("SingletoneBase<T>: Could not found"));
    const std::size_t errorsBefore = log.errors().size();
    build(0, 0);
    go();
    EXPECT_EQ(game::GameManager::Instance(world.scene()), gm);
    EXPECT_EQ(log.errors().size(), errorsBefore);
}

TEST_F(GameFlowTest, LoadingOperationsAskForTheRightBuildIndex) {
    build(0, 0);
    go();
    std::vector<int> asked;
    world.setSceneFactory([&](int index, std::string& error) -> std::unique_ptr<engine::Scene> {
        asked.push_back(index);
        error = "not in this test";
        return nullptr;
    });
    auto* level = game::Managers::Level(world);
    level->loadNextLevel();  // nextLevelIndex left at 0
    world.frame(0.f);
    level->nextLevelIndex = 1;
    level->restartLevel();  // the active scene's own index, whatever nextLevelIndex says
    world.frame(0.f);
    EXPECT_EQ(asked, (std::vector<int>{0, -1}));
}

}  // namespace
