/*
 * Checks how pickups build their model, are collected by walking into them, and end up as items on
 * the player's stack. The fixture assembles a player with two stack records, wood and stone, and
 * shares one settings object with the GameManager, so a test can change the listed kinds before it
 * places a pickup. Pickups need a frame to start before the player arrives, and collection happens
 * when the player enters their trigger, which is why the tests move the player in steps with
 * walkTo. The last tests cover items that come from a producer or a converter.
 */
#include "game/resources/collectable.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/instantiate.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/core/game_manager.h"
#include "game/core/tag_manager.h"
#include "game/player/player_controller.h"
#include "game/resources/convert_collectable.h"
#include "game/resources/full_ui.h"
#include "game/resources/game_settings_data.h"
#include "game/resources/resource_component.h"
#include "game/resources/resource_data.h"
#include "game/resources/stack_controller.h"
#include "support/test_support.h"

namespace {
using game::Collectable;

// Length of one frame in these tests. Waits that are a multiple of it take a whole number of
// frames, such as 5 frames for 0.1 s.
constexpr float kStep = 0.02f;

// A level with the real resource kinds and pickup prefabs, every appearance animation switched
// on, and a player (kinematic body moved by its transform) carrying at most 2 wood and 5 stone.
struct CollectableTest : ::testing::Test {
    // Has to stay ahead of wood and stone: members are initialised in order of declaration, and
    // those two are loaded through this world's asset cache.
    engine::World world;
    std::shared_ptr<game::GameSettingsData> settings = std::make_shared<game::GameSettingsData>();
    std::shared_ptr<game::ResourceData> wood =
        engine::AssetCache::of(world).get<game::ResourceData>("assets/resources/wood.json");
    std::shared_ptr<game::ResourceData> stone =
        engine::AssetCache::of(world).get<game::ResourceData>("assets/resources/stone.json");
    engine::GameObject* player = nullptr;
    game::StackController* stack = nullptr;
    engine::GameObject* fullUI = nullptr;
    engine::Transform* column0 = nullptr;

    void SetUp() override {
        settings->gameResources = {wood, stone};
        // With the animations on, a collected item that still plays one would show a changed scale
        // or position, which the walking test looks for.
        settings->useAnimation = settings->scaleAnim = settings->moveAnim = settings->rotateAnim =
            true;
        engine::Scene& s = world.scene();
        auto& gm = s.createObject("Managers").addComponent<game::GameManager>();
        // The object is shared, not copied, so later changes to settings->gameResources reach the
        // game through the manager.
        gm.gameSettings = settings;

        // Built whole before it goes live, so its components find each other when they wake.
        std::optional<engine::Scene::Construction> building(std::in_place, s);
        player = &s.createObject("Player");
        player->tag = game::TagManager::PLAYER_TAG;
        // Far from the places where tests put pickups, so nothing is collected before a test moves
        // the player.
        player->transform().setPosition({0.f, 0.f, -10.f});
        auto& body = player->addComponent<engine::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        auto& capsule = player->addComponent<engine::CapsuleCollider>();
        capsule.center = {0.f, 0.9f, 0.f};
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        auto& controller = player->addComponent<game::PlayerController>();
        auto& container = s.createObject("StackContainer", &player->transform());
        container.transform().setLocalPosition({0.f, 1.f, -0.5f});
        column0 = &s.createObject("Column0", &container.transform()).transform();
        s.createObject("Column1", &container.transform());
        fullUI = &s.createObject("FullUI", &player->transform());
        fullUI->addComponent<game::FullUI>();
        fullUI->setActive(false);
        stack = &player->addComponent<game::StackController>();
        stack->stackContainer = &container.transform();
        stack->fullUIContainer = fullUI;
        // The order of the records matters: index 0 is wood, whose items land under Column0, and
        // index 1 is stone.
        stack->_stack.resize(2);
        stack->_stack[0]._resourceName = "Wood";
        stack->_stack[0]._resourceData = wood;
        stack->_stack[0].setResourceMaxCount(2);
        stack->_stack[1]._resourceName = "Stone";
        stack->_stack[1]._resourceData = stone;
        stack->_stack[1].setResourceMaxCount(5);
        gm.playerController = &controller;
        // Ends the construction scope before the player is activated. Holding it in an optional
        // allows that without a nested block around the references above.
        building.reset();
        s.activate(*player);
    }

    // A copy of a pickup prefab, with its kind set right after, as every creator of pickups does.
    Collectable& placePickup(const std::string& prefab,
                             const std::shared_ptr<game::ResourceData>& kind, const glm::vec3& at,
                             bool snap = true) {
        engine::ObjectTemplate t;
        t.prefab = engine::AssetCache::of(world).get<engine::Prefab>(prefab);
        engine::GameObject& o =
            engine::instantiate(world.scene(), t, at, glm::quat(1.f, 0.f, 0.f, 0.f));
        // The kind is assigned before the next frame, because the model is built from it when the
        // pickup starts.
        Collectable& c = *o.getComponent<Collectable>();
        c.collectResource = kind;
        c.modelSnapSurfece = snap;
        return c;
    }

    // Jumps straight to the point instead of moving along a path, then runs a few frames so that
    // the physics can notice the new overlap.
    void walkTo(const glm::vec3& p, int steps = 3) {
        player->transform().setPosition(p);
        for (int i = 0; i < steps; ++i) world.frame(kStep);
    }
    void run(float seconds) {
        // The small margin keeps rounding in the summed steps from adding a frame when t ends just
        // below the requested time.
        for (float t = 0.f; t < seconds - 1e-4f; t += kStep) world.frame(kStep);
    }
    game::Stack& woodRecord() { return stack->_stack[0]; }
};

TEST_F(CollectableTest, BuildsTheModelOfItsKindWhenItStarts) {
    // A kind created here and left out of the settings, so no entry can match it.
    auto gold = std::make_shared<game::ResourceData>();
    gold->resourceName = "Gold";
    struct Case {
        const char* name;
        std::shared_ptr<game::ResourceData> kind;
        bool snap;
        float ownHeight;
        std::vector<std::shared_ptr<game::ResourceData>> gameResources;
        float containerHeight;
        int models;
    };
    // Covers the height of the model container with and without snapping, and the number of
    // models. A pickup gets one model per matching entry in the settings, so stone listed twice
    // gives two.
    const Case cases[] = {
        // Model scale height 1, own height 0.3: the container goes to 0.5 − 0.3, the model's
        // centre to 0.5 and its base onto the ground.
        {"snapped to the ground", wood, true, 0.3f, {wood, stone}, 0.2f, 1},
        {"dropped: kept at the origin", wood, false, 0.3f, {wood, stone}, 0.f, 1},
        {"every matching entry adds a model", stone, true, 0.f, {stone, wood, stone}, 0.5f, 2},
        {"a kind the settings do not list is invisible", gold, true, 0.3f, {wood, stone}, 0.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the pickup is placed, as the list is read when it starts.
        settings->gameResources = c.gameResources;
        Collectable& pickup =
            placePickup("prefabs/wood_pickup.json", c.kind, {5.f, c.ownHeight, 5.f}, c.snap);
        world.frame(kStep);
        engine::Transform& container = *pickup.modelContainerTransform();
        EXPECT_EQ(&container, pickup.transform().getChild(0));
        EXPECT_NEAR(container.localPosition().y, c.containerHeight, 1e-5f);
        ASSERT_EQ(container.childCount(), c.models);
        for (int i = 0; i < c.models; ++i) {
            engine::Transform& model = *container.getChild(i);
            EXPECT_EQ(model.gameObject().name, c.kind->resourceName);
            EXPECT_EQ(model.position(), container.position());
            // Own height plus container height: 0.3 + 0.2 = 0.5 when snapped, and 0.3 + 0 = 0.3
            // when dropped.
            EXPECT_NEAR(model.position().y, c.snap ? 0.5f : c.ownHeight, 1e-5f);
        }
        // Removed at once, so the next case can use the same spot without a leftover pickup.
        world.scene().destroyImmediate(pickup.gameObject());
    }
}

TEST_F(CollectableTest, WalkingInWithRoomTurnsThePickupIntoOneItemOnTheStack) {
    Collectable& pickup = placePickup("prefabs/wood_pickup.json", wood, {0.f, 0.f, 0.f});
    pickup.setCollectCount(3);  // still one item
    engine::Ref<engine::GameObject> pickupRef(&pickup.gameObject());
    world.frame(kStep);
    // A stop at a distance first: the pickup must survive while the player is near but not
    // touching it.
    walkTo({0.f, 0.f, -5.f});
    ASSERT_TRUE(pickupRef);

    // Starts capturing just before the pickup is entered, so errors logged during collection fail
    // the test.
    testing_support::LogCapture log;
    walkTo({0.f, 0.f, 0.3f});
    for (auto& e : log.errors()) ADD_FAILURE() << e;
    EXPECT_FALSE(pickupRef);
    EXPECT_EQ(woodRecord().resourceCount(), 1);
    // The collect count was 3, yet record, counter and item list each grow by one.
    EXPECT_EQ(stack->stackCounter, 1);
    ASSERT_EQ(stack->_addedResources.size(), 1u);
    engine::GameObject& item = *stack->_addedResources[0];
    EXPECT_EQ(item.name, "Wood");
    EXPECT_TRUE(item.activeSelf());
    EXPECT_EQ(item.transform().parent(), column0);
    auto* rc = item.getComponent<game::ResourceComponent>();
    EXPECT_EQ(rc->resourceGet(), wood);
    EXPECT_FALSE(rc->isAnimationControl);
    EXPECT_EQ(rc->playerStackController(), stack);

    // Gives the item time to reach its column, where its local position has to be exactly zero.
    run(0.5f);
    EXPECT_EQ(item.transform().localPosition(), glm::vec3(0.f));
    // No appearance animation although every switch is on: the model kept its size and place.
    engine::Transform& model = *item.transform().getChild(0);
    EXPECT_EQ(model.localScale(), glm::vec3(1.f));
    EXPECT_EQ(model.localPosition(), glm::vec3(0.f));
}

TEST_F(CollectableTest, AFullPlayerSeesTheIndicatorAndThePickupWaitsForTheNextEntry) {
    // Writes the count without any item objects, so the record is full at 2 of 2 while
    // stackCounter stays 0.
    woodRecord().setResourceCount(2);
    Collectable& pickup = placePickup("prefabs/wood_pickup.json", wood, {0.f, 0.f, 0.f});
    engine::Ref<engine::GameObject> pickupRef(&pickup.gameObject());
    world.frame(kStep);

    walkTo({0.f, 0.f, 0.f});
    EXPECT_TRUE(pickupRef);
    EXPECT_TRUE(fullUI->activeSelf());
    EXPECT_EQ(stack->stackCounter, 0);

    // Spending wood while standing on it collects nothing: only an entry is tested.
    woodRecord().setResourceCount(1);
    // The player does not move here, so the pickup sees no new entry although there is room for
    // one more.
    run(0.3f);
    EXPECT_TRUE(pickupRef);
    EXPECT_EQ(woodRecord().resourceCount(), 1);

    // Stepping out and back in makes a new entry, and the wood count goes from 1 to the maximum of
    // 2.
    walkTo({0.f, 0.f, -5.f});
    walkTo({0.f, 0.f, 0.f});
    EXPECT_FALSE(pickupRef);
    EXPECT_EQ(woodRecord().resourceCount(), 2);
}

// A full wood record must not block stone, and room for stone must not let the wood pickup
// through.
TEST_F(CollectableTest, OnlyTheRoomForItsOwnKindCounts) {
    woodRecord().setResourceCount(2);  // full of wood, room for stone
    Collectable& w = placePickup("prefabs/wood_pickup.json", wood, {0.f, 0.f, 0.f});
    Collectable& s = placePickup("prefabs/stone_pickup.json", stone, {0.4f, 0.f, 0.f});
    engine::Ref<engine::GameObject> woodRef(&w.gameObject()), stoneRef(&s.gameObject());
    world.frame(kStep);
    // Standing at 0.2, halfway between the pickups at 0 and 0.4, the player touches both in one
    // visit.
    walkTo({0.2f, 0.f, 0.f});
    EXPECT_TRUE(woodRef);
    EXPECT_FALSE(stoneRef);
    EXPECT_EQ(stack->_stack[1].resourceCount(), 1);
    EXPECT_EQ(stack->stackCounter, 1);
}

// Two visitors that each lack something: the stranger has neither tag nor stack, and the decoy
// carries the player tag but has no StackController.
TEST_F(CollectableTest, OnlyThePlayerWithAStackCollects) {
    Collectable& pickup = placePickup("prefabs/wood_pickup.json", wood, {0.f, 0.f, 0.f});
    engine::Ref<engine::GameObject> pickupRef(&pickup.gameObject());
    world.frame(kStep);
    engine::GameObject& stranger = world.scene().createObject("Stranger");
    stranger.transform().setPosition({5.f, 0.f, 0.f});
    stranger.addComponent<engine::SphereCollider>();
    engine::GameObject& taggedOnly = world.scene().createObject("Decoy");
    taggedOnly.tag = game::TagManager::PLAYER_TAG;
    taggedOnly.transform().setPosition({-5.f, 0.f, 0.f});
    taggedOnly.addComponent<engine::SphereCollider>();
    // Both spend some frames away from the pickup first, so that the move below is a real entry.
    run(0.1f);
    stranger.transform().setPosition({0.f, 0.5f, 0.f});
    taggedOnly.transform().setPosition({0.f, 0.5f, 0.2f});
    run(0.1f);
    EXPECT_TRUE(pickupRef);
    EXPECT_EQ(stack->stackCounter, 0);
}

TEST_F(CollectableTest, AnInvisiblePickupOfAnUnlistedKindIsStillCollected) {
    // Wood is taken off the list before the pickup starts, so it gets no model. Its trigger has to
    // work all the same, because collecting depends on the kind and the stack, not on what is
    // visible.
    settings->gameResources = {stone};
    Collectable& pickup = placePickup("prefabs/wood_pickup.json", wood, {0.f, 0.f, 0.f});
    engine::Ref<engine::GameObject> pickupRef(&pickup.gameObject());
    world.frame(kStep);
    EXPECT_EQ(pickup.modelContainerTransform()->childCount(), 0);
    walkTo({0.f, 0.f, 0.f});
    EXPECT_FALSE(pickupRef);
    EXPECT_EQ(woodRecord().resourceCount(), 1);
}

TEST_F(CollectableTest, TheCollectEffectAppearsOnThePlayer) {
    Collectable& pickup = placePickup("prefabs/wood_pickup.json", wood, {0.f, 0.f, 0.f});
    pickup.collectEffectPrefab.prefab =
        engine::AssetCache::of(world).get<engine::Prefab>("prefabs/hit_effect.json");
    world.frame(kStep);
    walkTo({0.f, 0.f, 0.2f});
    engine::GameObject* effect = nullptr;
    // Searches the player's children, since the effect has to be attached to the player rather
    // than left where the pickup was.
    for (engine::Transform* child : player->transform().children())
        if (child->gameObject().name == "HitEffect") effect = &child->gameObject();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), glm::vec3(0.f, 0.f, 0.2f));
}

TEST_F(CollectableTest, AProducedItemTakesThePlayersStackWhenItStarts) {
    // What a resource centre does: a copy of the kind's item template, no stack handed over.
    engine::GameObject& item = engine::instantiate(world.scene(), wood->resourceModel,
                                                   {2.f, 0.f, 2.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    auto& rc = *item.getComponent<game::ResourceComponent>();
    rc.resourseSet(wood);
    // The stack is still unset here and is filled in by the first frame. Calling sendToPlayer
    // before that frame would find no stack on the item.
    EXPECT_EQ(rc.playerStackController(), nullptr);
    world.frame(kStep);
    ASSERT_EQ(rc.playerStackController(), stack);
    // Passes the counter as it stands before addResource records the item, which is 0 for this
    // empty stack.
    rc.sendToPlayer(stack->stackCounter);
    stack->addResource(wood, 1, item);
    run(0.5f);
    EXPECT_EQ(item.transform().parent(), column0);
    EXPECT_EQ(item.transform().localPosition(), glm::vec3(0.f));
    EXPECT_EQ(woodRecord().resourceCount(), 1);
}

TEST_F(CollectableTest, AConverterTurnsIntoAPickupAfterItsWaitThenShrinksAway) {
    engine::GameObject& crate = world.scene().createObject("Crate");
    crate.transform().setPosition({3.f, 0.f, 3.f});
    auto& converter = crate.addComponent<game::ConvertCollectable>();
    engine::ObjectTemplate t;
    t.prefab = engine::AssetCache::of(world).get<engine::Prefab>("prefabs/stone_pickup.json");
    // The prefab is a stone pickup but the kind is wood. The kind passed here has to win, as the
    // check on collectResource shows.
    converter.Initialize(wood, t);
    engine::Ref<engine::GameObject> crateRef(&crate);
    // Searches the scene again on each call, so the pickup shows up as soon as it is created.
    auto pickups = [&] { return world.scene().findObjectsOfType<Collectable>(); };

    // A frame of zero length lets the converter start without using up any of its wait.
    world.frame(0.f);
    // The two runs bracket the wait: nothing after 1.96 s, one pickup after 2.02 s.
    run(1.96f);
    EXPECT_TRUE(pickups().empty());
    run(0.06f);
    ASSERT_EQ(pickups().size(), 1u);
    Collectable& made = *pickups()[0];
    EXPECT_EQ(made.collectResource, wood);
    EXPECT_EQ(made.transform().position(), glm::vec3(3.f, 0.f, 3.f));
    EXPECT_TRUE(made.modelSnapSurfece);  // as its template says
    EXPECT_LE(converter.waitTime, 0.f);

    // The crate outlives the conversion while it shrinks: after 0.46 s it is below a fifth of its
    // size but still there, and 0.06 s later it is gone.
    run(0.46f);
    ASSERT_TRUE(crateRef);
    EXPECT_LT(crate.transform().localScale().x, 0.2f);
    run(0.06f);
    EXPECT_FALSE(crateRef);
    EXPECT_EQ(pickups().size(), 1u);  // converted once only
}

}  // namespace
