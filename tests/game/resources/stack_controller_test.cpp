/*
 * Exercises the carried stack as a whole: laying items out in columns, closing gaps after stations
 * took some, the wait bar and full indicator, resetting, and dropping the load on death. StackRig
 * builds a bare carrier by hand for the layout and UI tests, while FieldWithStack uses the real
 * player prefab for the death test. Items go through the same steps in both: set the kind and the
 * stack, send, then add to the records. The records, the item list and the layout counters are
 * separate state, and the tests check that they agree after each operation.
 */
#include "game/resources/stack_controller.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/instantiate.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_widgets.h"
#include "game/player/health.h"
#include "game/player/player_controller.h"
#include "game/resources/collectable.h"
#include "game/resources/full_ui.h"
#include "game/resources/resource_component.h"
#include "game/resources/resource_data.h"
#include "support/game_rig.h"

namespace {

using game::StackController;
using game_rig::runFor;

// A carrier with three columns on its back, a wait bar and a full indicator, and a station that
// takes items away.
struct StackRig {
    engine::World world;
    std::shared_ptr<game::ResourceData> wood = std::make_shared<game::ResourceData>();
    std::shared_ptr<game::GameSettingsData> settings = std::make_shared<game::GameSettingsData>();
    engine::GameObject* player = nullptr;
    StackController* stack = nullptr;
    std::vector<engine::Transform*> columns;
    engine::GameObject* waitBar = nullptr;
    engine::UIImage* waitFill = nullptr;
    engine::GameObject* full = nullptr;
    engine::Transform* station = nullptr;
    // The index of an item is also the number in its name. Pointers stay here after a station
    // destroys the item, so a taken item may be used only until it lands.
    std::vector<engine::GameObject*> items;

    explicit StackRig(float heightOffset = 0.1f, int columnCount = 3) {
        wood->resourceName = "Wood";
        settings->resourceHeightOffset = heightOffset;
        engine::Scene& scene = world.scene();
        {
            // The stack component is added before the objects it refers to exist. The wiring is
            // therefore done inside this scope, and activateAll comes after it, because the stack
            // already needs its wait bar when it starts in order to hide it.
            engine::Scene::Construction building(scene);
            game_rig::addGameManager(scene, settings);
            player = &scene.createObject("Player");
            player->tag = "Player";
            player->transform().setPosition({3.f, 0.f, -2.f});
            stack = &player->addComponent<StackController>();
            engine::GameObject& container =
                scene.createObject("StackContainer", &player->transform());
            container.transform().setLocalPosition({0.f, 1.f, -0.5f});
            for (int i = 0; i < columnCount; ++i) {
                engine::GameObject& column =
                    scene.createObject("Column" + std::to_string(i), &container.transform());
                column.transform().setLocalPosition({0.4f * static_cast<float>(i - 1), 0.f, 0.f});
                columns.push_back(&column.transform());
            }
            waitBar = &scene.createObject("WaitBar", &player->transform());
            waitFill =
                &scene.createObject("Fill", &waitBar->transform()).addComponent<engine::UIImage>();
            full = &scene.createObject("FullUI", &player->transform());
            full->addComponent<game::FullUI>();
            full->setActive(false);
            station = &scene.createObject("Station").transform();
            station->setPosition({10.f, 0.f, 10.f});

            stack->stackContainer = &container.transform();
            stack->waiterProgressBarContainer = waitBar;
            stack->waiterProgressBar = waitFill;
            stack->fullUIContainer = full;
            game::Stack record;
            // The name is what Stack::find searches by, so take and woodCount depend on this
            // record being present under exactly this name.
            record._resourceName = "Wood";
            record._resourceData = wood;
            record.setResourceMaxCount(99);
            stack->_stack.push_back(record);
        }
        scene.activateAll();
        world.frame(1.f / 60.f);
    }

    // An item arriving the way a resource centre or a pickup hands it over.
    engine::GameObject& give() {
        engine::GameObject& item =
            world.scene().createObject("Wood" + std::to_string(items.size()));
        item.transform().setPosition({0.f, 0.f, 5.f});
        auto& resource = item.addComponent<game::ResourceComponent>();
        resource.resourseSet(wood);
        resource.stackControlSet(*stack);
        // The kind and the stack must be set before this call, since the item flies to a column of
        // that stack. It comes before addResource, so the count passed does not yet include this
        // item.
        resource.sendToPlayer(stack->stackCounter);
        stack->addResource(wood, 1, item);
        items.push_back(&item);
        return item;
    }

    // What a station does with an item it takes: out of the records and the list, then sent.
    void take(engine::GameObject& item) {
        game::Stack* record = game::Stack::find(stack->_stack, "Wood");
        record->setResourceCount(record->resourceCount() - 1);
        std::erase_if(stack->_addedResources,
                      [&](const engine::Ref<engine::GameObject>& r) { return r.get() == &item; });
        // The item moves under the station at once and is destroyed when it lands there.
        item.getComponent<game::ResourceComponent>()->sendToStation(*station);
    }

    // Gives -1 for an item whose parent is not one of the columns, such as one already sent to the
    // station.
    int columnOf(const engine::GameObject& item) const {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (item.transform().parent() == columns[i]) return static_cast<int>(i);
        return -1;
    }
    int woodCount() const { return game::Stack::find(stack->_stack, "Wood")->resourceCount(); }
};

TEST(StackController, ColumnsFillBottomUpAndWrapToTheFirst) {
    StackRig rig(0.1f);
    // Sixteen is three columns of five plus one, the smallest number that shows the return to the
    // first column.
    for (int i = 0; i < 16; ++i) rig.give();
    runFor(rig.world, 0.5f);  // every flight has landed

    struct Expect {
        int item, column, level;
    };
    const Expect table[] = {{0, 0, 0},  {1, 0, 1},  {2, 0, 2},  {3, 0, 3}, {4, 0, 4},  {5, 1, 0},
                            {6, 1, 1},  {7, 1, 2},  {8, 1, 3},  {9, 1, 4}, {10, 2, 0}, {11, 2, 1},
                            {12, 2, 2}, {13, 2, 3}, {14, 2, 4}, {15, 0, 0}};
    for (const Expect& e : table) {
        SCOPED_TRACE("item " + std::to_string(e.item));
        const engine::GameObject& item = *rig.items[static_cast<std::size_t>(e.item)];
        EXPECT_EQ(rig.columnOf(item), e.column);
        // Scale height 1 and a gap of 0.1 per level: level 3 sits at 3.3.
        EXPECT_NEAR(item.transform().localPosition().y, 1.1f * static_cast<float>(e.level), 1e-4f);
        EXPECT_NEAR(item.transform().localPosition().x, 0.f, 1e-4f);
    }
    EXPECT_EQ(rig.stack->stackCounter, 16);
    // The counters name the next free place, not the last one used: item 15 took level 0 of column
    // 0, so item 16 would go to level 1 there.
    EXPECT_EQ(rig.stack->_activeStackContainer, 0);
    EXPECT_EQ(rig.stack->_activeStackOffsetter, 1);
    EXPECT_EQ(rig.woodCount(), 16);
    EXPECT_EQ(rig.stack->_addedResources.size(), 16u);
}

TEST(StackController, ZeroHeightNeverMovesOnFromTheFirstColumn) {
    StackRig rig(0.f);
    // No level can count as the top of a column here, so seven items pile up in column 0 at
    // heights 0 to 6, with no gap between unit items.
    rig.stack->maxStackHeightCount = 0;
    for (int i = 0; i < 7; ++i) rig.give();
    runFor(rig.world, 0.5f);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(rig.columnOf(*rig.items[static_cast<std::size_t>(i)]), 0);
        EXPECT_NEAR(rig.items[static_cast<std::size_t>(i)]->transform().localPosition().y,
                    static_cast<float>(i), 1e-4f);
    }
}

TEST(StackController, RemapClosesTheGapsStationsLeft) {
    struct Case {
        const char* name;
        int carried;
        std::vector<int> taken;
        // (item, column, level) of every item left, in their old order.
        std::vector<std::array<int, 3>> left;
    };
    // In the second row, items 0 to 4 stood in column 0 and items 5 and 6 in column 1. With 0 and
    // 5 gone, items 1 to 4 each drop one level and item 6 crosses over to the freed top place of
    // column 0.
    const Case cases[] = {
        {"second and fourth of five", 5, {1, 3}, {{0, 0, 0}, {2, 0, 1}, {4, 0, 2}}},
        {"across two columns", 7, {0, 5}, {{1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 0, 3}, {6, 0, 4}}},
        {"the whole first column", 8, {0, 1, 2, 3, 4}, {{5, 0, 0}, {6, 0, 1}, {7, 0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackRig rig(0.1f);
        for (int i = 0; i < c.carried; ++i) rig.give();
        runFor(rig.world, 0.5f);
        for (int i : c.taken) rig.take(*rig.items[static_cast<std::size_t>(i)]);
        rig.stack->remapStackList();  // the player leaves the station's area at once

        // No frame has run since the remap, so the items must already stand in their new places:
        // the remap sets positions directly and does not fly them there.
        for (const auto& [item, column, level] : c.left) {
            SCOPED_TRACE("item " + std::to_string(item));
            const engine::GameObject& go = *rig.items[static_cast<std::size_t>(item)];
            EXPECT_EQ(rig.columnOf(go), column);
            EXPECT_NEAR(go.transform().localPosition().y, 1.1f * static_cast<float>(level), 1e-4f);
        }
        const int left = static_cast<int>(c.left.size());
        // The stations never lowered this counter, so the remap has to work it out from the items
        // that are left.
        EXPECT_EQ(rig.stack->stackCounter, left);
        EXPECT_EQ(rig.woodCount(), left);
        // Only columns are left under the container.
        EXPECT_EQ(rig.stack->stackContainer->childCount(), 3);
        // Records and the item list are the stations' business.
        EXPECT_EQ(static_cast<int>(rig.stack->_addedResources.size()), left);

        // The next item continues the layout where the remap left it.
        engine::GameObject& next = rig.give();
        // The clock has not moved since the items were taken, so this half second covers their
        // flights to the station as well as that of the new item.
        runFor(rig.world, 0.5f);
        // Five items fill a column. With 3 left the next goes to column 0, level 3, at height 3.3;
        // with 5 left it starts column 1 at height 0.
        EXPECT_EQ(rig.columnOf(next), left / 5);
        EXPECT_NEAR(next.transform().localPosition().y, 1.1f * static_cast<float>(left % 5), 1e-4f);
        // The taken items have landed on the station and are gone.
        for (int i : c.taken)
            EXPECT_EQ(rig.world.scene().find("/Station/Wood" + std::to_string(i)), nullptr);
    }
}

TEST(StackController, FullIndicatorHidesOneSecondAfterItWasFirstShown) {
    StackRig rig;
    rig.stack->showFullUI();
    EXPECT_TRUE(rig.full->activeSelf());
    EXPECT_FLOAT_EQ(rig.full->getComponent<game::FullUI>()->lifeTime, 1.f);
    runFor(rig.world, 0.5f);
    // The checks that follow fall at 0.95 s and 1.05 s after the first call. Had this second call
    // restarted the timer, the indicator would stay until 1.5 s.
    rig.stack->showFullUI();  // already shown: the timer is not restarted
    runFor(rig.world, 0.45f);
    EXPECT_TRUE(rig.full->activeSelf());
    runFor(rig.world, 0.1f);
    EXPECT_FALSE(rig.full->activeSelf());
    // The full second is available again, so a later showing lasts as long as the first.
    EXPECT_FLOAT_EQ(rig.full->getComponent<game::FullUI>()->lifeTime, 1.f);
}

TEST(StackController, FullIndicatorShownByOtherMeansStays) {
    StackRig rig;
    // Activates the object without showFullUI, so no countdown begins. Three seconds is far longer
    // than its lifetime of one.
    rig.full->setActive(true);
    runFor(rig.world, 3.f);
    EXPECT_TRUE(rig.full->activeSelf());
}

TEST(StackController, WaitBarFillsOverTheWaitAndHidesAtTheEnd) {
    StackRig rig;
    EXPECT_FALSE(rig.waitBar->activeSelf());  // hidden when the stack starts

    // Switched off: nothing shows, but stopping still hides the bar.
    rig.stack->startWaitProgress(2.f);
    EXPECT_FALSE(rig.waitBar->activeSelf());
    // The bar is shown by hand because start did nothing while the switch was off. Stop must hide
    // it without looking at the switch.
    rig.waitBar->setActive(true);
    rig.stack->stopWaitProgress();
    EXPECT_FALSE(rig.waitBar->activeSelf());

    rig.stack->useWaitProgressBar = true;
    rig.stack->startWaitProgress(2.f);
    EXPECT_TRUE(rig.waitBar->activeSelf());
    EXPECT_NE(rig.stack->ltIDValue(), 0);
    runFor(rig.world, 1.f);
    // The fill grows evenly, so 1 s of a 2 s wait is half. The tolerance of 0.02 stands for 0.04 s
    // of the wait, enough for the rounding to whole frames.
    EXPECT_NEAR(rig.waitFill->fillAmount, 0.5f, 0.02f);
    runFor(rig.world, 1.05f);
    EXPECT_FALSE(rig.waitBar->activeSelf());
    // The fill stays at its end value after the bar is hidden, so hiding does not reset it.
    EXPECT_FLOAT_EQ(rig.waitFill->fillAmount, 1.f);
}

TEST(StackController, AnArrivingItemStopsTheWait) {
    StackRig rig;
    rig.stack->useWaitProgressBar = true;
    rig.stack->startWaitProgress(2.f);
    runFor(rig.world, 0.5f);
    // About a quarter full, 0.5 s into the 2 s wait. The value is read before the item arrives and
    // compared again later.
    const float filled = rig.waitFill->fillAmount;
    rig.give();
    EXPECT_FALSE(rig.waitBar->activeSelf());
    EXPECT_FALSE(engine::Tween::isTweening(rig.world, rig.stack->ltIDValue()));
    runFor(rig.world, 0.5f);
    // A tween that was only hidden would have gone on to about one half by now, so the unchanged
    // value shows that it was really stopped.
    EXPECT_FLOAT_EQ(rig.waitFill->fillAmount, filled);
}

TEST(StackController, ResetEmptiesRecordsItemsAndCounters) {
    StackRig rig;
    // Six items fill column 0 and put one in column 1, so both layout counters are above zero
    // before the reset and the zeros checked below mean something.
    for (int i = 0; i < 6; ++i) rig.give();
    runFor(rig.world, 0.5f);
    rig.stack->resetStack();
    // The columns are checked only after another frame, since removed items may hang under them
    // until then.
    rig.world.frame(1.f / 60.f);
    EXPECT_EQ(rig.woodCount(), 0);
    // Only the count is cleared. The record itself stays, with its name and its limit.
    EXPECT_EQ(rig.stack->_stack.front().resourceMaxCount(), 99);
    EXPECT_TRUE(rig.stack->_addedResources.empty());
    EXPECT_EQ(rig.stack->stackCounter, 0);
    EXPECT_EQ(rig.stack->_activeStackContainer, 0);
    EXPECT_EQ(rig.stack->_activeStackOffsetter, 0);
    for (engine::Transform* column : rig.columns) EXPECT_EQ(column->childCount(), 0);
}

}  // namespace

// The player prefab on open ground: the carried stack drops as pickups when the player dies.
namespace {

struct FieldWithStack : game_rig::PlayerField {
    StackController* stack = nullptr;
    std::shared_ptr<game::ResourceData> wood, stone;

    FieldWithStack() {
        // Without a player the stack and both kinds stay null, so the helpers below must not be
        // called.
        if (!player) return;
        stack = player->getComponent<StackController>();
        // The kinds come from the world's asset cache, so they can be compared by pointer with the
        // kinds the dropped pickups carry.
        wood = engine::AssetCache::of(world).get<game::ResourceData>("assets/resources/wood.json");
        stone =
            engine::AssetCache::of(world).get<game::ResourceData>("assets/resources/stone.json");
        runFor(world, 0.3f);
    }

    // An item made from its kind's model, handed over the way a resource centre does.
    void give(const std::shared_ptr<game::ResourceData>& kind) {
        engine::GameObject& item =
            engine::instantiate(world.scene(), kind->resourceModel, glm::vec3(2.f, 0.f, 2.f),
                                glm::quat(1.f, 0.f, 0.f, 0.f), nullptr);
        // The kind's model must have a ResourceComponent on its root object, because the result is
        // used without a check.
        auto* resource = item.getComponent<game::ResourceComponent>();
        resource->resourseSet(kind);
        resource->stackControlSet(*stack);
        resource->sendToPlayer(stack->stackCounter);
        stack->addResource(kind, 1, item);
    }
    int count(const std::string& kind) const {
        // The name must match a record in the prefab's stack exactly, as the found record is used
        // without a check.
        return game::Stack::find(stack->_stack, kind)->resourceCount();
    }
    std::vector<game::Collectable*> pickups() {
        return world.scene().findObjectsOfType<game::Collectable>();
    }
};

TEST(StackController, DeathDropsEveryCarriedItemAsAPickupAndEmptiesTheStack) {
    FieldWithStack f;
    f.gm->StartGame();
    f.world.frame(1.f / 60.f);
    // Walk away from the origin, where the respawn will put the player.
    f.stick->setInput({1.f, 0.f});
    runFor(f.world, 0.8f);
    f.stick->release();
    runFor(f.world, 0.2f);
    // The kinds are mixed on purpose. Dropping them grouped by kind would give the right numbers
    // but fail the check of the order further down.
    const std::vector<std::shared_ptr<game::ResourceData>> carried = {
        f.wood, f.stone, f.wood, f.wood, f.stone, f.wood, f.stone};
    for (const auto& kind : carried) f.give(kind);
    runFor(f.world, 0.5f);
    ASSERT_EQ(f.count("Wood"), 4);
    ASSERT_EQ(f.count("Stone"), 3);
    ASSERT_TRUE(f.pickups().empty());

    // Taken before the blow, because the respawn later moves the player while the drops stay
    // around this point.
    const glm::vec3 at = f.player->transform().position();
    // The hit is fatal, and the pickups must exist as soon as the call returns, since no frame
    // runs before they are listed.
    f.player->getComponent<game::Health>()->TakeDamage(150);

    const std::vector<game::Collectable*> dropped = f.pickups();
    ASSERT_EQ(dropped.size(), carried.size());
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        SCOPED_TRACE("pickup " + std::to_string(i));
        const glm::vec3 p = dropped[i]->transform().position();
        EXPECT_FLOAT_EQ(p.y, 0.f);
        // Only the horizontal distance is limited, to one unit around the place of death. The
        // height is checked separately and must be ground level.
        EXPECT_LE(glm::length(glm::vec2(p.x - at.x, p.z - at.z)), 1.f + 1e-4f);
        EXPECT_EQ(dropped[i]->collectResource, carried[i]);  // each of the carried kind, in order
        EXPECT_FALSE(dropped[i]->modelSnapSurfece);
        EXPECT_TRUE(dropped[i]->getComponent<engine::Rigidbody>());
    }
    EXPECT_EQ(f.count("Wood"), 0);
    EXPECT_EQ(f.count("Stone"), 0);
    // The limit comes from the prefab and must survive the emptying, as it does in a reset.
    EXPECT_EQ(game::Stack::find(f.stack->_stack, "Wood")->resourceMaxCount(), 15);
    EXPECT_TRUE(f.stack->_addedResources.empty());
    EXPECT_EQ(f.stack->stackCounter, 0);
    f.world.frame(1.f / 60.f);
    for (engine::Transform* column : f.stack->stackContainer->children())
        EXPECT_EQ(column->childCount(), 0);

    // The model of each pickup is its kind's, built when the pickup starts.
    EXPECT_EQ(dropped[1]->modelContainerTransform()->childCount(), 1);
    // The second item carried was stone, so the second pickup must show the stone model.
    EXPECT_EQ(dropped[1]->modelContainerTransform()->getChild(0)->gameObject().name, "Stone");

    // Back at the origin after the respawn, the player walks back over them and carries them again.
    runFor(f.world, 3.2f);
    ASSERT_TRUE(f.player->getComponent<game::PlayerController>()->IsLive());
    f.stick->setInput({1.f, 0.f});
    // Twice as long as the first walk in the same direction, so the player goes right through the
    // area of the drops and not just up to its edge.
    runFor(f.world, 1.6f);
    f.stick->release();
    runFor(f.world, 0.5f);
    // The sum is checked instead of each kind, together with the item list and the absence of
    // pickups, so that none is lost or left lying.
    EXPECT_EQ(f.count("Wood") + f.count("Stone"), 7);
    EXPECT_EQ(f.stack->_addedResources.size(), 7u);
    EXPECT_TRUE(f.pickups().empty());
}

}  // namespace
