/*
 * Checks how an item moves: its curved flight onto a player's stack or into a station, where it
 * lands, and the grow, rise and turn of a newly produced one. The fixture builds a world with
 * shared settings and a three-column stack. A test adjusts the settings, makes an item, sends it
 * and steps time with advance, then compares its transform with the curve the item recorded.
 * Player sends follow the stack's current column and level, so giveToPlayer sends before it
 * counts. Stations destroy what lands on them, so those tests hold a Ref to the item.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "game/core/game_manager.h"
#include "game/resources/game_settings_data.h"
#include "game/resources/resource_component.h"
#include "game/resources/resource_data.h"
#include "game/resources/resource_go_manager.h"
#include "game/resources/stack_controller.h"
#include "support/expect_near.h"
#include "support/test_support.h"

namespace {

using game::ResourceComponent;
using testing_support::expectNear;

constexpr float kFlight = ResourceComponent::kMoveTime;

// Computes the expected point independently of the tween code. At t = 0.5 the four weights are
// 1/8, 3/8, 3/8 and 1/8.
glm::vec3 cubicBezier(const ResourceComponent::Curve& c, float t) {
    const float u = 1.f - t;
    return u * u * u * c.p0 + 3.f * u * u * t * c.p1 + 3.f * u * t * t * c.p2 + t * t * t * c.p3;
}

// q and -q are the same rotation, and a full turn can end on either, so the sign of w is ignored.
// The tolerance lets through about half a degree of leftover turn.
bool isIdentity(const glm::quat& q) { return std::abs(std::abs(q.w) - 1.f) < 1e-5f; }

// Stations as the items see them: a resource centre lands items on its `stackPoint`, weapon
// stations and tech buildings on their `stackContainer`.
struct CentreStandIn {
    // These types exist in this test alone, so the send methods must accept the station as a
    // template argument and find the target by this exact member name.
    engine::Ref<engine::Transform> stackPoint;
};
struct StationStandIn {
    engine::Ref<engine::Transform> stackContainer;
};

// A level with the game manager and its settings, and a player whose stack has three columns
// on a turned, raised back, so that local and world placements differ.
struct ItemMotionTest : ::testing::Test {
    engine::World world;
    // The GameManager gets this same object, so values a test changes after SetUp still reach the
    // items it makes later.
    std::shared_ptr<game::GameSettingsData> settings = std::make_shared<game::GameSettingsData>();
    game::StackController* stack = nullptr;
    std::vector<engine::Transform*> columns;

    void SetUp() override {
        engine::Scene& s = world.scene();
        auto& managers = s.createObject("Managers");
        managers.addComponent<game::GameManager>().gameSettings = settings;
        auto& player = s.createObject("Player");
        player.transform().setPosition({10.f, 0.f, 4.f});
        player.transform().setEulerAngles({0.f, 90.f, 0.f});
        auto& container = s.createObject("StackContainer", &player.transform());
        container.transform().setLocalPosition({0.f, 1.f, -0.6f});
        for (int i = 0; i < 3; ++i) {
            auto& col = s.createObject("Column" + std::to_string(i), &container.transform());
            // The columns stand side by side at local x = -0.7, 0 and 0.7, in the order in which
            // they fill.
            col.transform().setLocalPosition({0.7f * static_cast<float>(i - 1), 0.f, 0.f});
            columns.push_back(&col.transform());
        }
        stack = &player.addComponent<game::StackController>();
        stack->stackContainer = &container.transform();
        // A frame of zero length lets the new objects run once without any time passing.
        world.frame(0.f);
    }

    // The item is tied to the stack but neither sent nor counted yet. Its Model child is the part
    // the appearance test watches, as child 0.
    ResourceComponent& makeItem(const glm::vec3& at,
                                const glm::vec3& eulerDegrees = glm::vec3(0.f)) {
        auto& o = world.scene().createObject("Item");
        o.transform().setPosition(at);
        o.transform().setEulerAngles(eulerDegrees);
        world.scene().createObject("Model", &o.transform());
        auto& item = o.addComponent<ResourceComponent>();
        item.stackControlSet(*stack);
        return item;
    }

    // What a pickup or a resource centre does: the send, then the count.
    void giveToPlayer(ResourceComponent& item) {
        item.sendToPlayer(stack->stackCounter);
        stack->addResource(nullptr, 1, item.gameObject());
    }

    // Steps whole frames, rounding up. The small margin keeps the rounding error of the summed t
    // from adding a frame: 0.2 s at 0.05 s is four frames, not five.
    void advance(float seconds, float dt = 0.05f) {
        for (float t = 0.f; t < seconds - 1e-4f; t += dt) world.frame(dt);
    }
};

TEST_F(ItemMotionTest, ThirdItemOfAColumnFliesItsCurveAndLandsUprightAtItsLevel) {
    settings->resourceStackedScale = glm::vec3(0.5f);
    settings->resourceHeightOffset = 0.2f;
    // Setting the level by hand avoids sending two items first. Only the send runs in this test,
    // so nothing else moves the counters.
    stack->_activeStackOffsetter = 2;  // two items already in column 0
    stack->stackCounter = 2;

    ResourceComponent& item = makeItem({3.f, 0.5f, -2.f}, {30.f, 45.f, 10.f});
    const glm::vec3 startWorld = item.transform().position();
    item.sendToPlayer(stack->stackCounter);

    ASSERT_EQ(item.transform().parent(), columns[0]);
    expectNear(item.transform().position(), startWorld);  // reparented in place
    EXPECT_FLOAT_EQ(item.transform().localScale().y, 0.5f);
    const ResourceComponent::Curve& c = item.lastCurve();
    // The control points are in the column's local space, so the flight stays attached to the
    // player's back even if the player moves or turns meanwhile.
    expectNear(c.p0, columns[0]->inverseTransformPoint(startWorld));
    expectNear(c.p1, c.p0 + glm::vec3(0.f, 5.f, 0.f));  // L × s + 4 = 2 × 0.5 + 4
    expectNear(c.p2, {0.f, 2.f, 0.f});
    expectNear(c.p3, {0.f, 1.4f, 0.f});  // L × s + g × L = 1 + 0.4

    // Halfway in time is halfway along the curve (easeInOutCirc passes 0.5 at 0.5), and the
    // item is still turned as it was.
    advance(kFlight / 2.f);
    // For the height, p0 is 0.5 - 1 = -0.5 and p1 is 4.5, so halfway gives -0.0625 + 1.6875 + 0.75
    // + 0.175 = 2.55, well above the landing height of 1.4.
    expectNear(item.transform().localPosition(), cubicBezier(c, 0.5f), 1e-3f);
    EXPECT_FALSE(isIdentity(item.transform().localRotation()));

    advance(kFlight / 2.f);
    expectNear(item.transform().localPosition(), {0.f, 1.4f, 0.f});
    EXPECT_TRUE(isIdentity(item.transform().localRotation()));
    advance(1.f);
    EXPECT_TRUE(item.gameObject().isAlive());  // the player keeps it
    EXPECT_EQ(item.transform().parent(), columns[0]);
}

TEST_F(ItemMotionTest, ConsecutiveItemsFillTheColumnsBottomUpThenWrap) {
    settings->resourceHeightOffset = 0.1f;  // unit items: level n sits at 1.1 n
    // Two per column and three columns make six places, so the seventh item goes back to column 0,
    // level 0, and shares the place of the first.
    stack->maxStackHeightCount = 2;
    std::vector<ResourceComponent*> items;
    for (int i = 0; i < 7; ++i) {
        items.push_back(&makeItem({static_cast<float>(i), 0.f, 0.f}));
        giveToPlayer(*items.back());
    }
    advance(kFlight + 0.05f);
    struct Place {
        int column;
        float height;
    };
    const Place expected[] = {{0, 0.f}, {0, 1.1f}, {1, 0.f}, {1, 1.1f},
                              {2, 0.f}, {2, 1.1f}, {0, 0.f}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(items[static_cast<std::size_t>(i)]->transform().parent(),
                  columns[static_cast<std::size_t>(expected[i].column)]);
        expectNear(items[static_cast<std::size_t>(i)]->transform().localPosition(),
                   {0.f, expected[i].height, 0.f});
    }
    // The first item of a new column starts its hop 4 above where it was.
    const auto& c = items[2]->lastCurve();
    // This item was sent with a count of 2, yet its hop is 0 + 4 and not 2 + 4: the height follows
    // the level within the column, not the total carried.
    expectNear(c.p1 - c.p0, {0.f, 4.f, 0.f});
    EXPECT_EQ(stack->stackCounter, 7);
}

TEST_F(ItemMotionTest, StationSendsLandOnTheHolderOriginAndDestroyTheItem) {
    settings->resourceStackedScale = glm::vec3(0.8f);
    auto& holder = world.scene().createObject("StationStack");
    holder.transform().setPosition({-5.f, 2.f, 7.f});
    holder.transform().setEulerAngles({0.f, -30.f, 0.f});
    // The scale of 2 tells the two possible orders apart. Resizing to 0.8 and then reparenting
    // keeps a world size of 0.8; resizing after the reparenting would give 1.6.
    holder.transform().setLocalScale(glm::vec3(2.f));
    CentreStandIn centre{&holder.transform()};
    StationStandIn station{&holder.transform()};

    struct SendCase {
        const char* name;
        std::function<void(ResourceComponent&)> send;
    };
    const SendCase sends[] = {
        {"resource centre", [&](ResourceComponent& i) { i.sendToBuild(centre); }},
        {"weapon station", [&](ResourceComponent& i) { i.sendToWeapon(station); }},
        {"tech building", [&](ResourceComponent& i) { i.sendToTechBuild(station); }},
    };
    for (const SendCase& s : sends) {
        SCOPED_TRACE(s.name);
        ResourceComponent& item = makeItem({1.f, 0.f, 1.f}, {0.f, 20.f, 0.f});
        // The Ref turns false once the object is destroyed, whereas the item reference must not be
        // used after landing.
        engine::Ref<engine::GameObject> obj(&item.gameObject());
        s.send(item);

        EXPECT_EQ(item.transform().parent(), &holder.transform());
        expectNear(item.transform().position(), {1.f, 0.f, 1.f});
        // Resized first, then reparented keeping the world scale.
        expectNear(item.transform().lossyScale(), glm::vec3(0.8f));
        const auto& c = item.lastCurve();
        expectNear(c.p0, holder.transform().inverseTransformPoint({1.f, 0.f, 1.f}));
        // The hop is measured in the holder's units, so at scale 2 these 4 units are 8 in the
        // world.
        expectNear(c.p1, c.p0 + glm::vec3(0.f, 4.f, 0.f));
        expectNear(c.p2, {0.f, 2.f, 0.f});
        expectNear(c.p3, {0.f, 0.f, 0.f});

        // Seven frames leave the item one frame short of landing, and the eighth, at 0.4 s, must
        // remove it.
        advance(kFlight - 0.05f);
        ASSERT_TRUE(obj);
        advance(0.05f);
        EXPECT_FALSE(obj);  // gone 0.4 s after the send
    }
}

// The second send comes halfway through the first flight. The item must be gone 0.2 + 0.4 = 0.6 s
// after the first send; waiting for the earlier flight to end would take 0.8 s.
TEST_F(ItemMotionTest, ALaterSendDoesNotWaitForTheEarlierFlight) {
    auto& holder = world.scene().createObject("StationStack");
    holder.transform().setPosition({0.f, 0.f, 8.f});
    StationStandIn station{&holder.transform()};
    ResourceComponent& item = makeItem({2.f, 0.f, 0.f});
    engine::Ref<engine::GameObject> obj(&item.gameObject());
    giveToPlayer(item);
    advance(0.2f);
    item.sendToWeapon(station);
    EXPECT_EQ(item.transform().parent(), &holder.transform());
    advance(kFlight);
    EXPECT_FALSE(obj);
}

// Appearance animation of a produced item: settings and switches against what the model does.
struct AppearCase {
    const char* name;
    // The first two are both needed for anything to run: one is the global setting, the other
    // belongs to the item. The last three then choose the single effects.
    bool useAnimation, isAnimationControl, scaleAnim, moveAnim, rotateAnim;
    glm::vec3 halfwayScale;
    float halfwayHeight;
    float halfwayTurnDegrees;  // about the model's up axis
};

TEST_F(ItemMotionTest, AppearanceAnimationFollowsTheSettings) {
    // This is the length of one leg in seconds, so rising and coming back take 1 s together.
    settings->showAnimSpeed = 0.5f;
    const glm::vec3 grown(1.f), shrunk(0.f);
    const AppearCase cases[] = {
        {"all off by the master switch", false, true, true, true, true, shrunk, 0.f, 0.f},
        {"all off for a pickup's item", true, false, true, true, true, shrunk, 0.f, 0.f},
        {"grow only", true, true, true, false, false, {0.5f, 0.5f, 0.5f}, 0.f, 0.f},
        {"rise only, scale untouched", true, true, false, true, false, shrunk, 0.5f, 0.f},
        {"turn only", true, true, false, false, true, shrunk, 0.f, 180.f},
    };
    for (const AppearCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings->useAnimation = c.useAnimation;
        settings->scaleAnim = c.scaleAnim;
        settings->moveAnim = c.moveAnim;
        settings->rotateAnim = c.rotateAnim;
        ResourceComponent& item = makeItem({0.f, 0.f, 0.f});
        // The item's switch and the model's zero scale are set before the manager is added, so it
        // finds them in place. Rows without growth therefore expect the scale to stay 0.
        item.isAnimationControl = c.isAnimationControl;
        engine::Transform& model = *item.transform().getChild(0);
        model.setLocalScale(shrunk);  // as a resource centre does before adding the manager
        item.gameObject().addComponent<game::ResourceGOManager>();
        // The accessor is static, so it must name the item of the newest manager, here straight
        // after adding it and before a frame runs.
        EXPECT_EQ(game::ResourceGOManager::ResourceComponent(), &item);

        advance(0.25f);  // half of one leg
        expectNear(model.localScale(), c.halfwayScale, 1e-3f);
        EXPECT_NEAR(model.localPosition().y, c.halfwayHeight, 1e-3f);
        const float turned = glm::degrees(glm::angle(model.localRotation()));
        EXPECT_NEAR(turned, c.halfwayTurnDegrees, 0.5f);

        advance(0.25f);  // end of the first leg: up at 1, turned all the way round
        const bool runs = c.useAnimation && c.isAnimationControl;
        if (runs && c.moveAnim) {
            EXPECT_NEAR(model.localPosition().y, 1.f, 1e-3f);
        }
        // One frame more than the return leg needs, which brings the total to 1.05 s.
        advance(0.55f);  // back down after the return leg, once only
        EXPECT_NEAR(model.localPosition().y, 0.f, 1e-3f);
        EXPECT_TRUE(isIdentity(model.localRotation()));
        if (runs && c.scaleAnim) expectNear(model.localScale(), grown);
        // A repeating animation would have the model near the top again by now, so a height of 0
        // shows that it ran once.
        advance(0.5f);
        EXPECT_NEAR(model.localPosition().y, 0.f, 1e-3f);
        // Removes the item before the next row, so that a single animated item exists at a time.
        world.scene().destroy(item.gameObject());
        world.frame(0.f);
    }
}

// Each setter is read back through a getter of the other naming style or both, so two separate
// fields behind the accessors would show up.
TEST_F(ItemMotionTest, KindAccessorsReadAndWriteTheSameField) {
    ResourceComponent& item = makeItem({0.f, 0.f, 0.f});
    auto wood = std::make_shared<game::ResourceData>();
    item.resourseSet(wood);
    EXPECT_EQ(item.resourceGet(), wood);
    EXPECT_EQ(item._thisResource(), wood);
    auto stone = std::make_shared<game::ResourceData>();
    item.set_thisResource(stone);
    EXPECT_EQ(item.resourceGet(), stone);
}

}  // namespace
