/*
 * Puts hand-built castles under one castle manager and checks what damage does to them: pickups
 * dropped, pieces knocked off, the summed health bar, the win and the collapse. Damage enters
 * through Health::TakeDamage, and its effects are read back from the controller, the manager, the
 * bar, the scene and the log, often before another frame runs. The fixture collects the listed
 * castles as they are built and passes them to the manager in go(), so castles come first and go()
 * second. The last test runs a manager in a world that has no game manager.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/ui_widgets.h"
#include "game/castles/castle_controller.h"
#include "game/castles/castle_manager.h"
#include "game/castles/castle_piece.h"
#include "game/core/game_manager.h"
#include "game/core/game_states.h"
#include "game/core/ui_controller.h"
#include "game/player/health.h"
#include "game/resources/collectable.h"
#include "game/resources/game_settings_data.h"
#include "game/resources/resource_data.h"
#include "support/game_rig.h"
#include "support/test_support.h"

namespace {

using game::GameStates;
using game::StateValue;

// A castle as a level lays it out: breakable and collapse pieces, the spawn and target points,
// the unit container and the destruction effect, under the castle manager.
struct CastleRig {
    engine::GameObject* root = nullptr;
    game::Health* health = nullptr;
    game::CastleController* controller = nullptr;
    std::vector<engine::GameObject*> pieces;
    std::vector<engine::GameObject*> collapse;
    engine::GameObject* targetPoint = nullptr;
    engine::GameObject* units = nullptr;
    engine::GameObject* effect = nullptr;
};

// The log capture is declared before the world, so it is built first and outlives it, and covers
// messages from the world's setup and teardown.
struct CastleTest : ::testing::Test {
    testing_support::LogCapture log;
    engine::World world;
    game::GameManager* gm = nullptr;
    engine::UISlider* bar = nullptr;
    game::CastleManager* manager = nullptr;
    std::shared_ptr<game::ResourceData> stone = std::make_shared<game::ResourceData>();

    // Leaves an empty Castles object for buildCastle() to hang castles under and for go() to put
    // the manager on; both find it by its path.
    void SetUp() override {
        engine::Scene& s = world.scene();
        gm = &game_rig::addGameManager(s);
        auto& canvas = s.createObject("Canvas");
        auto& ui = canvas.addComponent<game::UIController>();
        bar = &s.createObject("HPBar", &canvas.transform()).addComponent<engine::UISlider>();
        ui.HPBarSlider.reset(bar);
        ui.UIStart.reset(&s.createObject("UIStart", &canvas.transform()));
        ui.UIPlay.reset(&s.createObject("UIPlay", &canvas.transform()));
        ui.UILose.reset(&s.createObject("UILose", &canvas.transform()));
        ui.UIWin.reset(&s.createObject("UIWin", &canvas.transform()));
        gm->uiController.reset(&ui);
        s.createObject("Castles");
    }

    // Built in one piece, so the castle's parts exist before any of them wakes.
    CastleRig buildCastle(const std::string& name, int hitPoints, int pieceCount, bool listed,
                          int dropCount) {
        engine::Scene& s = world.scene();
        engine::Scene::Construction building(s);
        CastleRig c;
        c.root = &s.createObject(name, &s.find("/Castles")->transform());
        c.root->tag = "Castle";
        // The new root already counts as a child, so the first castle stands at x = 10 and the
        // second at x = 20, well clear of each other's 4-wide boxes.
        c.root->transform().setPosition(
            {10.f * static_cast<float>(s.find("/Castles")->transform().childCount()), 0.f, 20.f});
        c.root->addComponent<engine::BoxCollider>().size = {4.f, 6.f, 4.f};
        c.health = &c.root->addComponent<game::Health>();
        // The bar is compared with the manager's sum over castles, so a single castle's health
        // must stay off it.
        c.health->useHPBar = false;
        game_rig::setField(*c.health, "_hitPoints", hitPoints);
        game_rig::setField(*c.health, "_maxHitPoints", hitPoints);
        c.controller = &c.root->addComponent<game::CastleController>();
        c.controller->dropResource = stone;
        c.controller->dropResourceObject.prefab =
            engine::AssetCache::of(world).get<engine::Prefab>("prefabs/thrown_pickup.json");
        c.controller->dropResourceCount = dropCount;
        for (int i = 0; i < pieceCount; ++i) {
            c.pieces.push_back(&s.createObject("Piece" + std::to_string(i), &c.root->transform()));
            c.controller->pieces.emplace_back(c.pieces.back());
        }
        // Two pieces at x = -1 and x = 1, 8 up. Kinematic and without gravity, they hang there
        // until the collapse releases them.
        for (int i = 0; i < 2; ++i) {
            auto& rubble = s.createObject("Rubble" + std::to_string(i), &c.root->transform());
            rubble.transform().setLocalPosition({static_cast<float>(i) * 2.f - 1.f, 8.f, 0.f});
            auto& body = rubble.addComponent<engine::Rigidbody>();
            body.isKinematic = true;
            body.useGravity = false;
            rubble.addComponent<engine::MeshCollider>().mesh = engine::MeshSource::named("cube");
            c.collapse.push_back(&rubble);
            c.controller->piecesDestroy.emplace_back(&rubble);
        }
        auto& spawn = s.createObject("SpawnPoint", &c.root->transform());
        spawn.transform().setLocalPosition({0.f, 3.f, -3.f});
        c.controller->spawnPoint.reset(&spawn.transform());
        c.targetPoint = &s.createObject("TargetPoint", &c.root->transform());
        c.controller->targetPoint.reset(&c.targetPoint->transform());
        c.units = &s.createObject("AIContainer", &c.root->transform());
        s.createObject("Guard", &c.units->transform());
        c.controller->AIContainer.reset(&c.units->transform());
        c.effect = &s.createObject("DestroyedEffect", &c.root->transform());
        c.effect->setActive(false);
        c.controller->castleDestroyedEffect.reset(c.effect);
        // Only noted here: the manager gets a copy of the list in go(), so a castle added after
        // that is not counted.
        if (listed) listedCastles.emplace_back(c.controller);
        return c;
    }
    CastleRig addCastle(const std::string& name, int hitPoints, int pieceCount, bool listed = true,
                        int dropCount = 1) {
        CastleRig c = buildCastle(name, hitPoints, pieceCount, listed, dropCount);
        world.scene().activate(*c.root);
        return c;
    }

    // The manager goes on the castles' parent once every castle exists, as a level file has it.
    void go() {
        manager = &world.scene().find("/Castles")->addComponent<game::CastleManager>();
        manager->castles = listedCastles;
        // A frame of no length lets the manager start without any game time passing.
        world.frame(0.f);
    }

    // Counts live pickups of the fixture's own resource, matched by pointer rather than by
    // content; those already marked for destruction are left out.
    int pickups() {
        int n = 0;
        for (auto& o : world.scene().objects())
            if (o->isAlive() && !o->isDestroyPending())
                if (auto* c = o->getComponent<game::Collectable>();
                    c && c->collectResource == stone)
                    ++n;
        return n;
    }
    // The state may be unset, so it is tested before it is read; no state counts as not won.
    bool won() const {
        return gm->currentState() && *gm->currentState() == StateValue::of(GameStates::GameWin);
    }
    // A destroyed object stays reachable until its frame ends, so a pending one counts as gone
    // too. This lets a test check right after a hit, without running a frame.
    static bool gone(const engine::Ref<engine::GameObject>& o) {
        return !o || o->isDestroyPending();
    }

    std::vector<engine::Ref<game::CastleController>> listedCastles;
};

TEST_F(CastleTest, EveryHitDropsItsPickupsAndKnocksOffTheNextPieceInOrder) {
    struct Case {
        const char* name;
        int pieces, dropCount, hits;
        int pickups, piecesLeft;
    };
    // Pickups are hits times the drop count, with a count below 1 giving none; pieces left are the
    // pieces minus the hits, down to 0. Two hits at two pickups each give 4.
    const Case cases[] = {
        {"five hits, more pieces than hits", 7, 1, 5, 5, 2},
        {"five hits, fewer pieces", 3, 1, 5, 5, 0},
        {"no pieces at all", 0, 1, 3, 3, 0},
        {"two pickups a hit", 2, 2, 2, 4, 0},
        {"a count of 0 drops nothing", 2, 0, 2, 0, 0},
        {"a negative count drops nothing", 2, -3, 1, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // 100 hit points outlast every case: five hits deal 1 + 8 + 15 + 22 + 29 = 75, so no
        // castle collapses and blurs the counts.
        CastleRig c = addCastle(k.name, 100, k.pieces, true, k.dropCount);
        go();
        // References rather than the raw pointers in c.pieces, because they turn empty once a
        // piece is destroyed and can still be asked.
        std::vector<engine::Ref<engine::GameObject>> pieces(c.pieces.begin(), c.pieces.end());
        // The loop does not clear away earlier cases' pickups, so only the increase is compared.
        const int before = pickups();
        for (int hit = 0; hit < k.hits; ++hit) {
            // Whatever the damage, each hit does the same.
            c.health->TakeDamage(1 + hit * 7);
            // After the second hit (hit = 1) pieces 0 and 1 are gone and piece 2 onwards still
            // stands.
            for (int i = 0; i < k.pieces; ++i) EXPECT_EQ(gone(pieces[i]), i <= hit) << i;
            world.frame(1.f / 60.f);
        }
        EXPECT_EQ(pickups() - before, k.pickups);
        EXPECT_EQ(c.controller->piecesBrokenOff(), std::min(k.hits, k.pieces));
        int left = 0;
        for (auto& p : pieces) left += p ? 1 : 0;
        EXPECT_EQ(left, k.piecesLeft);
        EXPECT_EQ(manager->getTotalCastleHP(), c.health->GetHealth());
        // Takes only the manager component off, since the next case looks up the Castles object
        // again. The list is cleared too, or the next manager would be given this destroyed
        // castle.
        world.scene().destroy(*manager);
        world.scene().destroy(*c.root);
        listedCastles.clear();
        world.frame(0.f);
    }
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(CastleTest, DroppedPickupsCarryTheKindAndAreThrownOut) {
    CastleRig c = addCastle("Castle", 100, 1, true, 3);
    go();
    c.health->TakeDamage(10);
    std::vector<engine::GameObject*> thrown;
    // No frame has run since the hit, so the pickups still sit exactly on the spawn point; the
    // blast shows only once frames pass.
    for (auto& o : world.scene().objects())
        if (o->getComponent<game::Collectable>()) thrown.push_back(o.get());
    ASSERT_EQ(thrown.size(), 3u);
    const glm::vec3 spawn = c.controller->spawnPoint->position();
    for (auto* p : thrown) {
        EXPECT_FALSE(p->getComponent<game::Collectable>()->modelSnapSurfece);
        EXPECT_NEAR(glm::length(p->transform().position() - spawn), 0.f, 1e-4f);
    }
    testing_support::runFrames(world, 6);
    // The blast centre sits half a unit behind the spawn point, so they fly towards -z.
    for (auto* p : thrown) EXPECT_LT(p->transform().position().z, spawn.z - 0.05f);
}

TEST_F(CastleTest, TheBarSumsOnlyListedCastlesAndTheLevelIsWonWhenAllAreDown) {
    CastleRig a = addCastle("A", 100, 2);
    CastleRig b = addCastle("B", 50, 2);
    CastleRig stray = addCastle("Stray", 80, 2, false);
    go();
    EXPECT_EQ(bar->maxValue, 150.f);
    EXPECT_EQ(bar->value, 150.f);
    EXPECT_EQ(manager->getTotalCastleHP(), 150);

    // No frame runs between the hits and the checks here: the recount and the win happen inside
    // TakeDamage.
    a.health->TakeDamage(30);
    EXPECT_EQ(bar->value, 120.f);
    EXPECT_EQ(manager->getTotalCastleHP(), 120);

    // The unlisted castle's hits make the manager recount, but it is not part of the count; its
    // fall does not win.
    stray.health->TakeDamage(80);
    EXPECT_EQ(bar->value, 120.f);
    EXPECT_EQ(manager->getTotalCastleHP(), 120);
    EXPECT_FALSE(won());

    // A has taken 30 + 70 = 100 and is down, leaving B's 50 to hold off the win.
    a.health->TakeDamage(70);
    EXPECT_EQ(bar->value, 50.f);
    EXPECT_FALSE(won());
    b.health->TakeDamage(49);
    EXPECT_FALSE(won());
    b.health->TakeDamage(1);
    EXPECT_EQ(bar->value, 0.f);
    EXPECT_EQ(bar->maxValue, 150.f);
    EXPECT_TRUE(won());
    EXPECT_EQ(log.countInfo("Game Win State!"), 1);
}

TEST_F(CastleTest, HitPointsPastWhatAnIntHoldsStopAtTheLargestInsteadOfWinning) {
    // A total that wrapped round to a negative one won the level on the first recount.
    CastleRig a = addCastle("A", std::numeric_limits<int>::max(), 2);
    addCastle("B", 120, 2);
    go();
    EXPECT_EQ(manager->getTotalCastleHP(), std::numeric_limits<int>::max());
    // The true sum is still 119 past the largest int, so one point of damage must not show in the
    // total.
    a.health->TakeDamage(1);
    EXPECT_EQ(manager->getTotalCastleHP(), std::numeric_limits<int>::max());
    EXPECT_FALSE(won());
}

TEST_F(CastleTest, TheWinIsDeclaredBeforeTheLastCastleCollapses) {
    CastleRig c = addCastle("Castle", 20, 1);
    go();
    engine::Ref<engine::GameObject> target(c.targetPoint);
    // Starts as true, so the check below also fails if the win line is never logged.
    bool collapsedAtWin = true;
    // Runs inside TakeDamage at the moment the win is logged. The target point is switched off by
    // the collapse, so its state then tells which came first. The listener must be removed before
    // the test ends, as it captures locals by reference.
    const int listener = engine::Log::addListener([&](engine::LogSeverity, std::string_view line) {
        if (line == "Game Win State!") collapsedAtWin = !target->activeSelf();
    });
    c.health->TakeDamage(20);
    engine::Log::removeListener(listener);
    EXPECT_TRUE(won());
    EXPECT_FALSE(collapsedAtWin);
    // The fatal hit still dropped its pickup and knocked its piece off; the collapse followed.
    EXPECT_EQ(pickups(), 1);
    EXPECT_EQ(c.controller->piecesBrokenOff(), 1);
    EXPECT_FALSE(target->activeSelf());
}

TEST_F(CastleTest, TheCollapseReleasesTheRubbleAndRemovesTheCastlesUnits) {
    CastleRig c = addCastle("Castle", 10, 0);
    // Keeps one castle standing so that the level is not won, and shows that the fall leaves a
    // neighbour's health alone.
    CastleRig other = addCastle("Other", 10, 0);
    c.controller->useAddForceToPieces = true;
    c.controller->_addedForce = 300.f;
    c.controller->_addedForceRadius = 10.f;
    // At the rubble's height between the two pieces, so the blast throws them apart.
    auto& blast = world.scene().createObject("Blast", &c.root->transform());
    blast.transform().setLocalPosition({0.f, 8.f, 0.f});
    c.controller->_addedForcePosition.reset(&blast.transform());
    go();
    engine::Ref<engine::GameObject> units(c.units);
    const glm::vec3 start0 = c.collapse[0]->transform().position();

    c.health->TakeDamage(10);
    EXPECT_FALSE(won());  // the other castle still stands
    // Everything checked before the next frame is already done when TakeDamage returns. As a
    // trigger the box no longer stops what hits it.
    EXPECT_TRUE(c.root->getComponent<engine::BoxCollider>()->isTrigger);
    EXPECT_FALSE(c.controller->enabled());
    EXPECT_FALSE(c.health->enabled());
    EXPECT_FALSE(c.targetPoint->activeSelf());
    EXPECT_TRUE(c.effect->activeSelf());
    for (auto* piece : c.collapse) {
        auto* body = piece->getComponent<engine::Rigidbody>();
        EXPECT_TRUE(body->useGravity);
        EXPECT_FALSE(body->isKinematic);
        ASSERT_TRUE(piece->getComponent<game::CastlePiece>());
    }
    testing_support::runFrames(world, 1);
    EXPECT_FALSE(units);

    // The blast throws the left piece left while both fall.
    game_rig::runFor(world, 0.5f);
    const glm::vec3 moved = c.collapse[0]->transform().position();
    EXPECT_LT(moved.y, start0.y - 0.3f);
    EXPECT_LT(moved.x, start0.x - 0.05f);

    // Frozen after two seconds: no body, no collider, no piece component; the rubble stays.
    game_rig::runFor(world, 1.6f);
    for (auto* piece : c.collapse) {
        EXPECT_FALSE(piece->getComponent<engine::Rigidbody>());
        EXPECT_FALSE(piece->getComponent<engine::MeshCollider>());
        EXPECT_FALSE(piece->getComponent<game::CastlePiece>());
    }
    const glm::vec3 frozen = c.collapse[0]->transform().position();
    // Compared exactly afterwards: with its body gone nothing moves the piece, not even slightly.
    game_rig::runFor(world, 0.5f);
    EXPECT_EQ(c.collapse[0]->transform().position(), frozen);

    // Nothing the fallen castle's health does reaches the controller any more.
    EXPECT_EQ(other.health->GetHealth(), 10);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(CastleTest, WithoutAutoDestroyTheRubbleKeepsItsPhysics) {
    CastleRig c = addCastle("Castle", 10, 0);
    c.controller->useAutoDestroyPiece = false;
    go();
    c.health->TakeDamage(10);
    // Three seconds is well past the two after which rubble would otherwise freeze.
    game_rig::runFor(world, 3.f);
    for (auto* piece : c.collapse) {
        EXPECT_FALSE(piece->getComponent<game::CastlePiece>());
        EXPECT_TRUE(piece->getComponent<engine::Rigidbody>());
    }
    EXPECT_LT(c.collapse[0]->transform().position().y, 0.f);  // no ground: it keeps falling
}

}  // namespace

namespace {

// A level file without a game manager is a set-up fault: it is reported, and nothing crashes.
TEST(CastleWithoutGameManager, TheMissingManagerIsReportedNotFatal) {
    // Uses no fixture, because CastleTest's SetUp adds a game manager.
    testing_support::LogCapture log;
    engine::World world;
    auto& manager = world.scene().createObject("Castles").addComponent<game::CastleManager>();
    world.frame(1.f / 60.f);
    EXPECT_TRUE(log.hasError("CastleManager")) << "the empty castle bar is reported";
    manager.checkCastleTotalHP();  // a total of 0 would win, but there is nobody to tell
    world.frame(1.f / 60.f);
}

}  // namespace
