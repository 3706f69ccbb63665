/*
 * Tests a station that produces items onto a grid, hands them to a player standing in it, and may
 * first have to be paid for. addCentre() builds and starts one with the settings a test overrides;
 * Initialization() then starts production in the tests that need it, while a completed payment
 * starts it by itself. stayFor() runs time with the player inside and idleFor() without, so a
 * test's result depends on how its durations compare with the production delay and the hand-over
 * wait. The player's stack and the event journal come from the shared rig.
 */
#include <gtest/gtest.h>

#include "engine/core/mathf.h"
#include "engine/io/asset_cache.h"
#include "engine/tween/tween.h"
#include "game/stations/resource_controller.h"
#include "support/expect_near.h"
#include "support/game_rig.h"
#include "support/station_rig.h"

namespace {

using game::ResourceController;

// A resource centre wired as its prefab wires it, beside the rig's player.
struct ResourceCentreTest : station_rig::StationRig {
    // These pointers are null until addCentre() has run, and label() goes through centre, so a
    // test has to call addCentre() first.
    ResourceController* centre = nullptr;
    engine::GameObject* model = nullptr;
    engine::GameObject* bar = nullptr;
    engine::GameObject* icon = nullptr;
    engine::GameObject* stackText = nullptr;
    engine::GameObject* buildText = nullptr;
    engine::GameObject* stackPoint = nullptr;

    ResourceController& addCentre(const std::function<void(ResourceController&)>& setUp) {
        engine::Scene& s = world.scene();
        engine::GameObject* root = nullptr;
        {
            // The scope closes before activate(), so the references, the event binding and the
            // test's own settings are all in place when the centre starts.
            engine::Scene::Construction building(s);
            root = &s.createObject("Centre");
            root->tag = "ResourceCenter";
            root->transform().setPosition({-4.f, 0.f, 6.f});
            stackPoint = &s.createObject("StackPoint", &root->transform());
            stackPoint->transform().setLocalPosition({0.f, 0.f, -3.f});
            model = &s.createObject("Model", &root->transform());
            auto& area = s.createObject("Area", &root->transform());
            area.addComponent<game::AreaComponent>();
            bar = &s.createObject("ProgressBar", &root->transform());
            auto& fill = s.createObject("Fill", &bar->transform());
            icon = &s.createObject("Icon", &root->transform());
            stackText = &s.createObject("StackText", &root->transform());
            buildText = &s.createObject("BuildText", &root->transform());
            auto& probe = root->addComponent<station_rig::EventProbe>();
            probe.journal = &journal;

            centre = &root->addComponent<ResourceController>();
            centre->productResource = wood;
            centre->buildResource = stone;
            centre->stackPoint = &stackPoint->transform();
            centre->modelContainer = &model->transform();
            centre->areaVisual = &area;
            centre->spawnProgressBarContainer = bar;
            centre->spawnProgressBar = &fill.addComponent<engine::UIImage>();
            centre->spawnIconContainer = icon;
            centre->spawnIcon = &icon->addComponent<engine::SpriteRenderer>();
            centre->spawnStackTextContainer = stackText;
            centre->spawnStackText = &stackText->addComponent<engine::UIText>();
            centre->buildTextContainer = buildText;
            centre->buildText = &buildText->addComponent<engine::UIText>();
            centre->buildEffect.prefab = engine::AssetCache::of(world).get<engine::Prefab>(
                "prefabs/stations/build_effect.json");
            centre->_buildEvent.add(probe, "onBuild");
            centre->isActive = true;
            centre->spawnDelay = 0.2f;
            // Runs after the defaults above, so a test can replace any of them, such as the 0.2 s
            // delay.
            setUp(*centre);
        }
        s.activate(*root);
        world.frame(1.f / 60.f);  // the centre starts
        return *centre;
    }

    // A built centre whose grid holds five items, produced one every 0.2 s and then full.
    ResourceController& fullCentreOfFive(bool oneByOne = false) {
        // Width 1 with the default depth of 5 gives 1 x 5 = 5 grid places, few enough to name
        // every item in an expectation.
        ResourceController& c = addCentre([&](ResourceController& r) {
            game_rig::setField(r, "_unitWidth", 1);
            r.isOneByOne = oneByOne;
        });
        c.Initialization();
        // Five items at 0.2 s each need 1.0 s; the rest is margin, and the full grid prevents a
        // sixth.
        idleFor(1.2f);
        EXPECT_EQ(c.spawnCount, 5);
        return c;
    }

    std::string label() const { return centre->spawnStackText->text; }
    std::vector<std::string> itemNames(
        const std::vector<engine::Ref<engine::GameObject>>& l) const {
        std::vector<std::string> out;
        for (const auto& r : l) out.push_back(r->name);
        return out;
    }
    // Names in the order the items were taken, which is what the hand-over tests compare.
    std::vector<std::string> carriedNames() const { return itemNames(stack->_addedResources); }
    // Sets the wood limit relative to what is carried now: with 3 carried, roomFor(1) makes it 4,
    // and roomFor(0) makes the player full at once.
    void roomFor(int n) {
        game::Stack::find(stack->_stack, "Wood")->setResourceMaxCount(carried(wood) + n);
    }
};

struct GridCase {
    const char* name;
    int width, depth;
    float spread, nthOffset;
};
struct GridTest : ResourceCentreTest, ::testing::WithParamInterface<GridCase> {};

// With no noise every point is shifted by the noise at the origin, the same for all.
TEST_P(GridTest, PointsRunXOuterZInnerAroundTheStackPoint) {
    const GridCase& g = GetParam();
    ResourceController& c = addCentre([&](ResourceController& r) {
        game_rig::setField(r, "_unitWidth", g.width);
        game_rig::setField(r, "_unitDepth", g.depth);
        game_rig::setField(r, "Spread", g.spread);
        game_rig::setField(r, "_nthOffset", g.nthOffset);
    });
    const float n = engine::Mathf::perlinNoise(0.f, 0.f);
    ASSERT_EQ(c.points().size(), static_cast<std::size_t>(g.width * g.depth));
    EXPECT_EQ(c.capacity(), g.width * g.depth);
    for (int i = 0; i < c.capacity(); ++i) {
        // Depth is the inner loop, so index i splits by depth and not by width. On the 2 by 3
        // grid, i = 4 gives x = 1 and z = 1, an odd row that takes the 0.25 shift.
        const int x = i / g.depth, z = i % g.depth;
        const float shift = z % 2 == 1 ? g.nthOffset : 0.f;
        // Spread scales the whole sum, shift and noise included. For that same point x is 1.5 x (1
        // + 0.25 - 1 + n) = 0.375 + 1.5n, and z is 1.5 x (1 - 1.5 + n) = -0.75 + 1.5n.
        const glm::vec3 want =
            g.spread * glm::vec3(x + shift - g.width * 0.5f + n, 0.f, z - g.depth * 0.5f + n);
        const glm::vec3 got = c.points()[static_cast<std::size_t>(i)];
        EXPECT_NEAR(got.x, want.x, 1e-5f) << i;
        EXPECT_NEAR(got.y, 0.f, 1e-6f) << i;
        EXPECT_NEAR(got.z, want.z, 1e-5f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GridTest,
                         ::testing::Values(GridCase{"Defaults", 5, 5, 1.f, 0.f},
                                           GridCase{"SpreadTwoDoublesEveryDistance", 5, 5, 2.f,
                                                    0.f},
                                           GridCase{"OddRowsShiftAlongX", 5, 5, 1.f, 0.5f},
                                           GridCase{"ANarrowDeepGrid", 2, 3, 1.5f, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceCentreTest, NoiseMovesPointsAlongTheDiagonalOnly) {
    ResourceController& c =
        addCentre([](ResourceController& r) { game_rig::setField(r, "_noise", 0.37f); });
    // Both points have different x and z, so a lookup that swapped the axes would show up. The
    // first is sampled at -0.925 and 0.555.
    for (const glm::vec3& p : {glm::vec3(-2.5f, 0.f, 1.5f), glm::vec3(1.5f, 0.f, -0.5f)}) {
        const glm::vec3 n = c.GetNoise(p);
        EXPECT_FLOAT_EQ(n.x, n.z);
        EXPECT_FLOAT_EQ(n.y, 0.f);
        EXPECT_FLOAT_EQ(n.x, engine::Mathf::perlinNoise(p.x * 0.37f, p.z * 0.37f));
    }
}

TEST_F(ResourceCentreTest, ProducesOneNamedItemPerDelayOntoTheGridUntilFull) {
    ResourceController& c = addCentre([](ResourceController& r) { r.spawnDelay = 2.f; });
    c.Initialization();
    EXPECT_EQ(label(), "0 / 25");
    EXPECT_TRUE(bar->activeSelf());
    idleFor(1.f);
    EXPECT_NEAR(c.spawnProgressBar->fillAmount, 0.5f, 0.05f);
    EXPECT_EQ(c.spawnCount, 0);
    // Brings the total to 2.05 s, just past one delay, so exactly one item is due.
    idleFor(1.05f);
    ASSERT_EQ(c.spawnCount, 1);
    EXPECT_EQ(label(), "1 / 25");
    idleFor(2.f);
    EXPECT_EQ(itemNames(c._spawnedResources), (std::vector<std::string>{"Wood-0", "Wood-1"}));
    engine::GameObject& first = *c._spawnedResources[0];
    EXPECT_EQ(first.transform().parent(), &stackPoint->transform());
    // Grid points are offsets from the stack point, and the item's centre is raised by half its
    // model's y scale. Plain addition is enough because the stack point is neither rotated nor
    // scaled.
    const float h = wood->resourceModel.rootLocalScale().y;
    const glm::vec3 want =
        stackPoint->transform().position() + c.points()[0] + glm::vec3(0, h * 0.5f, 0);
    testing_support::expectNear(first.transform().position(), want);
}

TEST_F(ResourceCentreTest, AFullGridStopsProductionAndHidesTheBar) {
    ResourceController& c = addCentre([](ResourceController& r) { r.spawnDelay = 0.05f; });
    c.Initialization();
    // 25 items at 0.05 s take about 1.25 s, so the grid has been full for a while when the checks
    // run.
    idleFor(2.f);
    EXPECT_EQ(c.spawnCount, 25);
    EXPECT_EQ(label(), "25 / 25");
    EXPECT_FALSE(c.isActive);
    EXPECT_FALSE(bar->activeSelf());
}

TEST_F(ResourceCentreTest, StoppedMidRampTheItemUnderWayIsStillProducedAndNoMore) {
    ResourceController& c = addCentre([](ResourceController& r) { r.spawnDelay = 1.f; });
    c.Initialization();
    idleFor(0.5f);
    // Stopping hides the bar at once but leaves the running ramp alone. Its item still arrives at
    // about 1 s, and the remaining time would allow two more if production had gone on.
    c.stopSpawn();
    EXPECT_FALSE(bar->activeSelf());
    idleFor(3.f);
    EXPECT_EQ(c.spawnCount, 1);
}

TEST_F(ResourceCentreTest, AHandOverTakesWhatFitsNewestFirstAndTheNextTakesTheOldest) {
    ResourceController& c = fullCentreOfFive();
    // With room for 3 of the 5, items 4, 3 and 2 leave and Wood-0 and Wood-1 remain. The next
    // hand-over then takes Wood-0, so the order is not newest first throughout.
    roomFor(3);
    stayFor(c, 0.55f);
    EXPECT_EQ(carriedNames(), (std::vector<std::string>{"Wood-4", "Wood-3", "Wood-2"}));
    EXPECT_EQ(label(), "2 / 5");
    EXPECT_TRUE(c.isActive);  // taking items restarts a full centre
    // stopSpawn() by itself would let the item under way land on the grid, so the tween is
    // cancelled as well. The second hand-over then has only the two old items to choose from.
    c.stopSpawn();
    engine::Tween::cancel(c.gameObject());  // and no item is produced since
    roomFor(1);
    stayFor(c, 0.55f);
    EXPECT_EQ(carriedNames(), (std::vector<std::string>{"Wood-4", "Wood-3", "Wood-2", "Wood-0"}));
}

TEST_F(ResourceCentreTest, OneByOneHandsOverOneItemPerWait) {
    ResourceController& c = fullCentreOfFive(true);
    // Each stay is long enough for one wait but too short for two. Without the one-by-one setting
    // a single wait would hand over as many as fit.
    stayFor(c, 0.55f);
    EXPECT_EQ(carried(wood), 1);
    stayFor(c, 0.55f);
    EXPECT_EQ(carried(wood), 2);
}

TEST_F(ResourceCentreTest, TheWaitBarShowsEvenWithNothingToHandOver) {
    ResourceController& c = addCentre([](ResourceController&) {});
    // Initialization() is not called here, so the wait begins with no item produced.
    stayFor(c, 1.f / 60.f);
    EXPECT_TRUE(stack->waiterProgressBarContainer->activeSelf());
    stayFor(c, 0.5f);
    EXPECT_EQ(carried(wood), 0);
    EXPECT_TRUE(stack->waiterProgressBarContainer->activeSelf());  // the next wait has begun
}

TEST_F(ResourceCentreTest, AFullPlayerSeesTheFullIndicatorInsteadOfAWait) {
    ResourceController& c = fullCentreOfFive();
    roomFor(0);
    stayFor(c, 1.f / 60.f);
    // The flag is true while no wait is running: a full player has not started one.
    EXPECT_TRUE(c.isWait);
    EXPECT_TRUE(stack->fullUIContainer->activeSelf());
    c.onTriggerExit(*playerCollider);
    EXPECT_FALSE(stack->fullUIContainer->activeSelf());
}

TEST_F(ResourceCentreTest, LeavingDuringTheWaitHidesTheBarAndHandsNothingOver) {
    ResourceController& c = fullCentreOfFive();
    stayFor(c, 0.2f);
    c.onTriggerExit(*playerCollider);
    // Leaving sets the flag back to true, so a later visit can start a wait of its own.
    EXPECT_TRUE(c.isWait);
    EXPECT_FALSE(stack->waiterProgressBarContainer->activeSelf());
    idleFor(0.5f);
    EXPECT_EQ(carried(wood), 0);
    EXPECT_EQ(c.spawnCount, 5);
}

struct PaymentCase {
    const char* name;
    int carriedStone;
    int paidStone, leftStone;
    bool built;
    std::string priceLabel;  // while unbuilt
};
struct PaymentTest : ResourceCentreTest, ::testing::WithParamInterface<PaymentCase> {};

// A price of 10 in stone, paid by a player who also carries two wood.
TEST_P(PaymentTest, AllMatchingCarriedItemsPayAtOnceUpToThePrice) {
    const PaymentCase& p = GetParam();
    // Wood lies both before and after the stone in the stack, so payment has to pick by kind and
    // not just take from one end.
    carry(wood, 1);
    carry(stone, p.carriedStone);
    carry(wood, 1);
    ResourceController& c = addCentre([](ResourceController& r) {
        r.isBuilded = false;
        r.buildResoucePrice = 10;
    });
    EXPECT_EQ(c.buildText->text, "0/10");
    EXPECT_FALSE(model->activeSelf());
    stayFor(c, 0.12f);
    EXPECT_EQ(carried(stone), p.leftStone);
    EXPECT_EQ(carried(wood), 2);
    // The price field counts down while the label counts up: paying 4 of 10 leaves 6 and shows
    // 4/10. With 12 stone only 10 are taken and the price ends at 0.
    EXPECT_EQ(c.buildResoucePrice, 10 - p.paidStone);
    EXPECT_EQ(c.isBuilded, p.built);
    if (!p.built) {
        EXPECT_EQ(c.buildText->text, p.priceLabel);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PaymentTest,
                         ::testing::Values(PaymentCase{"FourOfTen", 4, 4, 0, false, "4/10"},
                                           PaymentCase{"TwelveBuildsAndKeepsTwo", 12, 10, 2, true,
                                                       ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceCentreTest,
       OncePaidTheModelGrowsTheLabelsHideProductionStartsAndTheEventIsRaisedOnce) {
    carry(stone, 3);
    ResourceController& c = addCentre([](ResourceController& r) {
        r.isBuilded = false;
        r.buildResoucePrice = 3;
    });
    EXPECT_TRUE(icon->activeSelf());
    stayFor(c, 0.12f);
    ASSERT_TRUE(c.isBuilded);
    EXPECT_EQ(journal, (std::vector<std::string>{"build"}));
    EXPECT_EQ(countLive("BuildEffect"), 1);
    EXPECT_FALSE(buildText->activeSelf());
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_TRUE(bar->activeSelf());
    // The model has only begun to grow from a small scale, so it must still be under half size;
    // full size is checked after the idle time below.
    EXPECT_LT(model->transform().localScale().x, 0.5f);
    c.onTriggerExit(*playerCollider);  // stand aside, so the first items stay on the grid
    idleFor(0.55f);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_NEAR(model->transform().localScale().x, 1.f, 1e-4f);
    EXPECT_GE(c.spawnCount, 1);
    // Standing in the finished centre again must not raise the build event a second time.
    stayFor(c, 0.5f);
    EXPECT_EQ(journal.size(), 1u);
}

}  // namespace
