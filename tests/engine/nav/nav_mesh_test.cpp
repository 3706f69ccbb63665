#include "engine/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/nav/navigation_module.h"
#include "engine/physics/box_collider.h"
#include "support/test_support.h"

using engine::NavAgent;

namespace {

// A 20 x 20 floor with its top at y = 0, and boxes standing on it.
struct NavScene : ::testing::Test {
    engine::World world;
    engine::NavigationModule& nav = *world.module<engine::NavigationModule>();

    NavScene() { box("Ground", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f}); }

    void box(const std::string& name, const glm::vec3& centre, const glm::vec3& size) {
        engine::GameObject& o = world.scene().createObject(name);
        o.transform().setPosition(centre);
        o.addComponent<engine::BoxCollider>().size = size;
    }
    NavAgent& agent(const glm::vec3& at, const std::string& name = "Unit") {
        engine::GameObject& o = world.scene().createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<NavAgent>();
    }
};

TEST_F(NavScene, TheFloorIsBakedWalkableAndTheWallsTopIsNot) {
    box("Wall", {0.f, 1.f, 0.f}, {0.4f, 2.f, 8.f});
    nav.bake(world.scene());
    ASSERT_NE(nav.mesh(), nullptr) << nav.bakeError();
    glm::vec3 onMesh;
    ASSERT_TRUE(nav.mesh()->nearestPoint({3.f, 0.f, 3.f}, onMesh));
    EXPECT_NEAR(onMesh.y, 0.f, 0.06f);
    EXPECT_NEAR(onMesh.x, 3.f, 1e-3f);
    // Nothing walkable up on the wall: the nearest ground is beside it, at floor height.
    ASSERT_TRUE(nav.mesh()->nearestPoint({0.f, 2.f, 0.f}, onMesh));
    EXPECT_LT(onMesh.y, 0.2f);
    // 0.2 is half the wall's thickness; the mesh must end more than another 0.4 beyond its face,
    // which leaves room for an agent's body.
    EXPECT_GT(std::abs(onMesh.x), 0.2f + 0.4f);
}

TEST_F(NavScene, AnAgentSentBehindAWallWalksRoundItWithoutCrossingItsFootprint) {
    box("Wall", {0.f, 1.f, 0.f}, {0.4f, 2.f, 8.f});
    NavAgent& unit = agent({-4.f, 0.f, 0.f});
    nav.bake(world.scene());
    ASSERT_TRUE(unit.isOnNavMesh());
    ASSERT_TRUE(unit.setDestination({4.f, 0.f, 0.f}));
    // The wall ends at z = 4 and z = -4, so a farthest |z| above 4 proves that the agent went
    // round an end and not through the middle.
    float farthestRound = 0.f;
    // With a radius of 0.5 the margin is 0.45: no frame may find the centre with |x| below 0.65
    // and |z| below 4.45 together. The factor 0.9 allows for slight cutting of the corner.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        world.frame(1.f / 60.f);
        const glm::vec3 p = unit.transform().position();
        // The agent's body (not just its centre) stays off the wall.
        ASSERT_FALSE(std::abs(p.x) < 0.2f + unit.radius * 0.9f &&
                     std::abs(p.z) < 4.f + unit.radius * 0.9f)
            << "inside the wall at frame " << frame << ": " << p.x << ", " << p.z;
        farthestRound = std::max(farthestRound, std::abs(p.z));
    }
    const glm::vec3 end = unit.transform().position();
    EXPECT_NEAR(end.x, 4.f, 0.1f);
    EXPECT_NEAR(end.z, 0.f, 0.1f);
    EXPECT_GT(farthestRound, 4.f);
    EXPECT_LT(glm::length(unit.velocity()), 0.05f);
}

TEST_F(NavScene, TwentyAgentsThroughOneGapAllArriveWithoutOverlapping) {
    // A wall across the floor at z = 0 with one gap, 2 units wide, in the middle.
    box("WallLeft", {-5.5f, 1.f, 0.f}, {9.f, 2.f, 0.4f});
    // The walls cover x from -10 to -1 and from 1 to 10, right up to the floor's edges, so the gap
    // is the only way through.
    box("WallRight", {5.5f, 1.f, 0.f}, {9.f, 2.f, 0.4f});
    std::vector<NavAgent*> units;
    // Two rows of ten, 1.3 apart along x and 1.5 along z: wider than two radii, so that nobody
    // overlaps at the start and spoils the closest distance.
    for (int i = 0; i < 20; ++i)
        units.push_back(&agent({-6.f + 1.3f * static_cast<float>(i % 10), 0.f,
                                -4.f - 1.5f * static_cast<float>(i / 10)}));
    nav.bake(world.scene());
    // Five columns and four rows of goals: unit 7 gets column 2 and row 1, which is x = 0, z = 5.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(units[i]->isOnNavMesh());
        // Each to its own spot in a block beyond the gap.
        ASSERT_TRUE(units[i]->setDestination({-4.8f + 2.4f * static_cast<float>(i % 5), 0.f,
                                              3.f + 2.f * static_cast<float>(i / 5)}));
    }
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        world.frame(1.f / 60.f);
        for (std::size_t a = 0; a < units.size(); ++a)
            for (std::size_t b = a + 1; b < units.size(); ++b) {
                const glm::vec3 d =
                    units[a]->transform().position() - units[b]->transform().position();
                // Distance in the floor plane only, over every pair in every frame, so even a
                // brief overlap on the way lowers the minimum.
                closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
            }
    }
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 p = units[i]->transform().position();
        // Neighbours on spots close by hold each other a little off them.
        EXPECT_LT(glm::length(p - units[i]->destination()), units[i]->radius) << "unit " << i;
        EXPECT_GT(p.z, 0.f) << "unit " << i;
    }
    // Two radii of 0.5 each: a little give for the crowd's pushing, no real overlap.
    EXPECT_GT(closest, 0.85f);
}

TEST_F(NavScene, WarpAndResetPathLeaveTheAgentStandingWhereItIs) {
    NavAgent& unit = agent({-4.f, 0.f, 0.f});
    nav.bake(world.scene());
    unit.setDestination({4.f, 0.f, 4.f});
    testing_support::runFrames(world, 30);
    // The agent is under way when it is warped. Staying within 1e-3 of the new spot for 120 frames
    // takes more than dropping the path: its speed must be gone as well.
    unit.warp({5.f, 3.f, -5.f});  // dropped onto the floor below
    EXPECT_FALSE(unit.hasPath());
    testing_support::runFrames(world, 120);
    EXPECT_NEAR(unit.transform().position().x, 5.f, 1e-3f);
    EXPECT_NEAR(unit.transform().position().y, 0.f, 0.03f);
    EXPECT_NEAR(unit.transform().position().z, -5.f, 1e-3f);

    unit.setDestination({-5.f, 0.f, -5.f});
    testing_support::runFrames(world, 60);
    unit.resetPath();
    testing_support::runFrames(world, 60);  // brakes to rest
    const glm::vec3 halted = unit.transform().position();
    testing_support::runFrames(world, 60);
    EXPECT_LT(glm::length(unit.transform().position() - halted), 1e-3f);
    // It was heading for x = -5; resting short of -4 shows that the reset stopped it, not its
    // arrival.
    EXPECT_GT(halted.x, -4.f);
    EXPECT_EQ(unit.remainingDistance(), 0.f);
}

TEST_F(NavScene, AnAgentWithNoSpeedStaysPut) {
    NavAgent& unit = agent({-4.f, 0.f, 0.f});
    unit.speed = 0.f;
    nav.bake(world.scene());
    ASSERT_TRUE(unit.setDestination({4.f, 0.f, 0.f}));
    testing_support::runFrames(world, 120);
    EXPECT_NEAR(unit.transform().position().x, -4.f, 1e-3f);
}

TEST_F(NavScene, TheSameSceneryIsBakedOnceAndChangedSceneryAgain) {
    box("Wall", {0.f, 1.f, 0.f}, {0.4f, 2.f, 8.f});
    auto& cache = engine::NavMeshCache::instance();
    nav.bake(world.scene());
    // Counted only after the first bake, because another test with the same floor and wall may
    // already have filled the shared cache, and then that bake adds nothing.
    const std::size_t bakes = cache.bakeCount();
    const engine::NavMesh* first = nav.mesh();
    nav.bake(world.scene());
    EXPECT_EQ(cache.bakeCount(), bakes);
    EXPECT_EQ(nav.mesh(), first);
    // Moving the wall changes the scenery that is baked, so the next bake may not reuse the cached
    // mesh.
    world.scene().find("/Wall")->transform().setPosition({2.f, 1.f, 0.f});
    nav.bake(world.scene());
    EXPECT_EQ(cache.bakeCount(), bakes + 1);
    glm::vec3 onMesh;
    ASSERT_TRUE(nav.mesh()->nearestPoint({0.f, 0.f, 0.f}, onMesh));
    EXPECT_NEAR(onMesh.x, 0.f, 1e-3f);  // where the wall stood is floor now
}

TEST_F(NavScene, ADestinationAskedForAgainAfterANewBakeLandsOnTheNewMesh) {
    NavAgent& unit = agent({-4.f, 0.f, 0.f});
    nav.bake(world.scene());
    // The same numbers are asked for twice, once on each mesh. An agent that skipped a repeated
    // destination would keep the old spot, which now lies inside the block.
    ASSERT_TRUE(unit.setDestination({4.f, 0.f, 0.f}));
    testing_support::runFrames(world, 10);
    EXPECT_NEAR(unit.destination().x, 4.f, 1e-3f);
    // A block now stands on the spot: the same spot asked for again is the floor beside it.
    box("Block", {4.f, 1.f, 0.f}, {2.f, 2.f, 2.f});
    nav.bake(world.scene());
    ASSERT_TRUE(unit.setDestination({4.f, 0.f, 0.f}));
    const glm::vec3 beside = unit.destination();
    // The block reaches 1 unit from (4, 0) along x and z, so the new spot must lie beyond that on
    // at least one axis.
    EXPECT_TRUE(std::abs(beside.x - 4.f) > 1.f || std::abs(beside.z) > 1.f)
        << beside.x << ", " << beside.z;
}

TEST_F(NavScene, AnAgentOffTheMeshStandsUntilMovedOntoIt) {
    NavAgent& unit = agent({40.f, 0.f, 40.f});
    nav.bake(world.scene());
    EXPECT_FALSE(unit.isOnNavMesh());
    unit.setDestination({0.f, 0.f, 0.f});
    testing_support::runFrames(world, 30);
    // The floor ends at 10, far from 40. The position is compared exactly, because an agent off
    // the mesh must not be moved at all, not even snapped to the nearest ground.
    EXPECT_EQ(unit.transform().position(), glm::vec3(40.f, 0.f, 40.f));
    unit.transform().setPosition({5.f, 0.f, 5.f});
    testing_support::runFrames(world, 2);
    EXPECT_TRUE(unit.isOnNavMesh());
}

// Scenery the bake cannot take (kilometres out, or wider than any level) is left out with one
// line naming it, and the floor is baked as if it were not there: Recast's rasteriser crashed on
// such triangles, and a grid stretched to reach them took the bake minutes.
struct OutOfReachCase {
    const char* label;
    glm::vec3 centre;
    glm::vec3 size;
};

class BakeReach : public NavScene, public ::testing::WithParamInterface<OutOfReachCase> {};

TEST_P(BakeReach, ScenerySoFarOutIsLeftOutNamedAndTheFloorStillBakes) {
    const OutOfReachCase& c = GetParam();
    box("Far", c.centre, c.size);
    testing_support::LogCapture log;
    nav.bake(world.scene());
    ASSERT_NE(nav.mesh(), nullptr) << nav.bakeError();
    EXPECT_TRUE(log.hasError("/Far (BoxCollider) left out of the navigation mesh"));
    EXPECT_EQ(log.errors().size(), 1u);
    glm::vec3 onMesh;
    ASSERT_TRUE(nav.mesh()->nearestPoint({3.f, 0.f, 3.f}, onMesh));
    EXPECT_NEAR(onMesh.x, 3.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BakeReach,
    ::testing::Values(OutOfReachCase{"FarAlongX", {1e5f, -0.5f, 0.f}, {10.f, 1.f, 10.f}},
                      OutOfReachCase{"FarUp", {0.f, 5e5f, 0.f}, {10.f, 1.f, 10.f}},
                      OutOfReachCase{"WideAlongZ", {0.f, -0.5f, 0.f}, {4.f, 1.f, 1e6f}},
                      OutOfReachCase{"HugeEverywhere", {0.f, 0.f, 0.f}, {6000.f, 6000.f, 6000.f}}),
    [](const auto& info) { return std::string(info.param.label); });

// Settings a file may set to any float (1e38 m of headroom) bake without a cell count past what
// an int holds: any step may be climbed on the open floor, while an agent taller or wider than
// anything the bake can measure finds no ground.
TEST(NavSettings, SettingsPastAnySizeBakeAsTheLargestThereIs) {
    struct Case {
        const char* name;
        float engine::NavMeshSettings::*field;
        bool floorWalkable;
    };
    const std::vector<Case> cases = {
        {"agentHeight", &engine::NavMeshSettings::agentHeight, false},
        {"agentMaxClimb", &engine::NavMeshSettings::agentMaxClimb, true},
        {"agentRadius", &engine::NavMeshSettings::agentRadius, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        engine::GameObject& ground = world.scene().createObject("Ground");
        ground.transform().setPosition({0.f, -0.5f, 0.f});
        ground.addComponent<engine::BoxCollider>().size = {20.f, 1.f, 20.f};
        world.scene().createObject("Navigation").addComponent<engine::NavMeshSettings>().*c.field =
            3.4e38f;
        auto& nav = *world.module<engine::NavigationModule>();
        nav.bake(world.scene());
        EXPECT_EQ(nav.mesh() != nullptr, c.floorWalkable) << nav.bakeError();
    }
}

TEST_F(NavScene, SceneryWithinReachButWideBakesOnACoarserGrid) {
    // 3.9 km across: within reach, so baked, on cells wide enough to keep the grid bounded.
    box("Plain", {0.f, -0.5f, 0.f}, {3900.f, 1.f, 3900.f});
    testing_support::LogCapture log;
    nav.bake(world.scene());
    ASSERT_NE(nav.mesh(), nullptr) << nav.bakeError();
    EXPECT_TRUE(log.errors().empty());
    glm::vec3 onMesh;
    EXPECT_TRUE(nav.mesh()->nearestPoint({1500.f, 0.f, -1500.f}, onMesh));
}

}  // namespace
