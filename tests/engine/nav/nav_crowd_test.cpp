#include "engine/nav/nav_crowd.h"

#include <DetourCrowd.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation_module.h"
#include "engine/physics/box_collider.h"

using engine::NavCrowd;

namespace {

constexpr float kDt = 1.f / 60.f;
const NavCrowd::AgentShape kShape{0.4f, 2.f, 2.4f, 8.f};

// The mesh of a 20 x 20 floor (top at y = 0) with a wall along x = 3, for crowds made by hand.
struct CrowdMesh {
    engine::World world;
    const engine::NavMesh* mesh = nullptr;

    CrowdMesh() {
        box({0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
        box({3.f, 1.f, 0.f}, {0.4f, 2.f, 8.f});
        engine::NavigationModule& nav = *world.module<engine::NavigationModule>();
        nav.bake(world.scene());
        mesh = nav.mesh();
    }
    void box(const glm::vec3& centre, const glm::vec3& size) {
        engine::GameObject& o = world.scene().createObject("Box");
        o.transform().setPosition(centre);
        o.addComponent<engine::BoxCollider>().size = size;
    }
};

struct Layout {
    const char* name;
    std::function<std::vector<int>(NavCrowd&, const engine::NavMesh&)> place;
    bool comesToRest;
};

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

glm::vec3 onMesh(const engine::NavMesh& mesh, const glm::vec3& p) {
    glm::vec3 out;
    EXPECT_TRUE(mesh.nearestPoint(p, out));
    return out;
}

// Steps the crowd until it rests, at most `frames` times.
bool settle(NavCrowd& crowd, int frames) {
    for (int i = 0; i < frames && !crowd.atRest(); ++i) crowd.update(kDt);
    return crowd.atRest();
}

class RestingCrowd : public ::testing::TestWithParam<Layout> {};

// A resting crowd skips its steps; whenever it rests, a step taken anyway must move nobody, or
// the skip would have changed the game.
TEST_P(RestingCrowd, WheneverItRestsAStepTakenAnywayMovesNobody) {
    CrowdMesh scene;
    ASSERT_NE(scene.mesh, nullptr);
    NavCrowd crowd(*scene.mesh);
    const std::vector<int> slots = GetParam().place(crowd, *scene.mesh);
    int restingFrames = 0;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        if (!crowd.atRest()) {
            crowd.update(kDt);
            continue;
        }
        ++restingFrames;
        std::vector<glm::vec3> before;
        for (int s : slots) before.push_back(crowd.position(s));
        // A shape changed and changed back: the crowd no longer counts as rested and steps.
        crowd.reshape(slots.front(), {1.f, 2.f, 1.f, 1.f});
        crowd.reshape(slots.front(), kShape);
        ASSERT_FALSE(crowd.atRest());
        crowd.update(kDt);
        for (std::size_t i = 0; i < slots.size(); ++i) {
            ASSERT_EQ(crowd.position(slots[i]), before[i]) << "agent " << i << ", frame " << frame;
            ASSERT_EQ(crowd.velocity(slots[i]), glm::vec3(0.f)) << "agent " << i;
        }
    }
    EXPECT_EQ(restingFrames > 0, GetParam().comesToRest);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RestingCrowd,
    ::testing::Values(
        Layout{"standing apart",
               [](NavCrowd& c, const engine::NavMesh& m) {
                   return std::vector<int>{c.add(onMesh(m, {-4.f, 0.f, 0.f}), kShape),
                                           c.add(onMesh(m, {0.f, 0.f, 4.f}), kShape)};
               },
               true},
        Layout{"shoulder to shoulder",
               [](NavCrowd& c, const engine::NavMesh& m) {
                   std::vector<int> slots;
                   for (int i = 0; i < 5; ++i)
                       slots.push_back(c.add(
                           onMesh(m, {-4.f + 0.85f * static_cast<float>(i), 0.f, -3.f}), kShape));
                   return slots;
               },
               true},
        Layout{"put on the edge of the mesh by the wall",
               [](NavCrowd& c, const engine::NavMesh& m) {
                   return std::vector<int>{c.add(onMesh(m, {2.9f, 0.f, 0.5f}), kShape)};
               },
               // Every step nudges an agent on an edge a little along it.
               false},
        Layout{"halted on the way past the wall",
               [](NavCrowd& c, const engine::NavMesh& m) {
                   std::vector<int> slots;
                   for (float z : {-1.f, 0.f, 1.f}) {
                       const int s = c.add(onMesh(m, {1.f, 0.f, z}), kShape);
                       c.moveTo(s, onMesh(m, {6.f, 0.f, z}));
                       slots.push_back(s);
                   }
                   for (int i = 0; i < 90; ++i) c.update(kDt);
                   for (int s : slots) c.halt(s);
                   return slots;
               },
               true}),
    [](const ::testing::TestParamInfo<Layout>& info) {
        std::string name;
        for (const char* ch = info.param.name; *ch; ++ch)
            if (*ch != ' ') name += *ch;
        return name;
    });

// The crowd and a plain Detour crowd that samples avoidance for every agent, given the same
// agents and the same orders; the plain one steps whenever the crowd does.
class Lockstep {
  public:
    explicit Lockstep(const engine::NavMesh& mesh)
        : mesh_(mesh), crowd_(mesh), sampled_(dtAllocCrowd(), &dtFreeCrowd) {
        EXPECT_TRUE(
            sampled_->init(NavCrowd::kMaxAgents, NavCrowd::kMaxAgentRadius, &mesh.detour()));
        *sampled_->getEditableFilter(0) = mesh.filter();
    }
    int add(const glm::vec3& p) {
        const glm::vec3 at = onMesh(mesh_, p);
        const int slot = crowd_.add(at, kShape);
        dtCrowdAgentParams params = crowd_.detourAgent(slot).params;
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        EXPECT_EQ(sampled_->addAgent(&at.x, &params), slot);
        return slot;
    }
    void moveTo(int slot, const glm::vec3& p) {
        glm::vec3 goal;
        dtPolyRef poly = 0;
        ASSERT_TRUE(mesh_.nearestPoint(p, goal, &poly));
        ASSERT_TRUE(crowd_.moveTo(slot, goal));
        sampled_->requestMoveTarget(slot, poly, &goal.x);
    }
    void halt(int slot) {
        crowd_.halt(slot);
        sampled_->resetMoveTarget(slot);
    }
    // Steps both; false at the first agent that stands or moves differently in the two.
    bool step(int slots, int frame) {
        const bool skipped = crowd_.atRest();
        crowd_.update(kDt);
        if (!skipped) sampled_->update(kDt, nullptr);
        for (int s = 0; s < slots; ++s) {
            const dtCrowdAgent& a = crowd_.detourAgent(s);
            const dtCrowdAgent& b = *sampled_->getAgent(s);
            for (int k = 0; k < 3; ++k)
                if (a.npos[k] != b.npos[k] || a.vel[k] != b.vel[k]) {
                    ADD_FAILURE() << "agent " << s << " differs at frame " << frame;
                    return false;
                }
        }
        return true;
    }

  private:
    const engine::NavMesh& mesh_;
    NavCrowd crowd_;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> sampled_;
};

// Orders given at a frame of a scripted run.
struct Script {
    const char* name;
    std::function<int(Lockstep&)> place;  // returns the number of agents
    std::function<void(Lockstep&, int frame)> orders;
};

void PrintTo(const Script& script, std::ostream* os) { *os << script.name; }

class SampledCrowd : public ::testing::TestWithParam<Script> {};

// Agents without a goal skip avoidance sampling, and so do walkers with nothing to avoid. Every
// walker in these scripts has a neighbour or a wall within its range all the way, so the crowd
// must walk everybody exactly as one that samples for every agent.
TEST_P(SampledCrowd, WalksEveryAgentAsACrowdThatSamplesForAll) {
    CrowdMesh scene;
    ASSERT_NE(scene.mesh, nullptr);
    Lockstep pair(*scene.mesh);
    const int slots = GetParam().place(pair);
    for (int frame = 0; frame < 60 * 8; ++frame) {
        GetParam().orders(pair, frame);
        if (!pair.step(slots, frame)) return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, SampledCrowd,
    ::testing::Values(Script{"walkers through a standing group",
                             [](Lockstep& p) {
                                 for (int i = 0; i < 6; ++i)
                                     p.add({-2.f + 0.9f * static_cast<float>(i % 3), 0.f,
                                            -0.5f + 0.9f * static_cast<float>(i / 3)});
                                 for (float z : {-1.f, 0.f, 1.f})
                                     p.moveTo(p.add({-7.f, 0.f, z}), {1.5f, 0.f, -z});
                                 return 9;
                             },
                             [](Lockstep&, int) {}},
                      Script{"walkers past one standing on the edge by the wall",
                             [](Lockstep& p) {
                                 p.add({2.9f, 0.f, 0.5f});
                                 p.moveTo(p.add({0.f, 0.f, -6.f}), {2.f, 0.f, 6.f});
                                 p.moveTo(p.add({1.f, 0.f, 6.f}), {2.5f, 0.f, -6.f});
                                 return 3;
                             },
                             [](Lockstep&, int) {}},
                      Script{"halted on the way among walkers, then sent on",
                             [](Lockstep& p) {
                                 for (int i = 0; i < 6; ++i)
                                     p.moveTo(p.add({-6.f, 0.f, -2.5f + static_cast<float>(i)}),
                                              {6.f, 0.f, 2.5f - static_cast<float>(i)});
                                 return 6;
                             },
                             [](Lockstep& p, int frame) {
                                 // Every other agent brakes while the rest walk on through them.
                                 if (frame == 60)
                                     for (int s = 0; s < 6; s += 2) p.halt(s);
                                 if (frame == 200)
                                     for (int s = 0; s < 6; s += 2) p.moveTo(s, {-6.f, 0.f, 0.f});
                             }}),
    [](const ::testing::TestParamInfo<Script>& info) {
        std::string name;
        for (const char* ch = info.param.name; *ch; ++ch)
            if (*ch != ' ' && *ch != ',') name += *ch;
        return name;
    });

TEST(RestingCrowdTest, StillPushesApartAgentsThatCameToOverlapAndFollowsNewGoals) {
    CrowdMesh scene;
    ASSERT_NE(scene.mesh, nullptr);
    NavCrowd crowd(*scene.mesh);
    const int a = crowd.add(onMesh(*scene.mesh, {-4.f, 0.f, 0.f}), kShape);
    const int b = crowd.add(onMesh(*scene.mesh, {-3.f, 0.f, 0.f}), kShape);
    ASSERT_TRUE(settle(crowd, 60));
    const glm::vec3 restedA = crowd.position(a);

    // Grown wider than the gap: nobody has a goal, yet the two must part. Pushed agents close
    // on touching distance without quite reaching it, so they never count as rested.
    NavCrowd::AgentShape wide = kShape;
    wide.radius = 0.9f;
    crowd.reshape(b, wide);
    for (int i = 0; i < 60 * 5; ++i) crowd.update(kDt);
    const glm::vec3 gap = crowd.position(a) - crowd.position(b);
    EXPECT_NEAR(glm::length(glm::vec2(gap.x, gap.z)), 0.4f + 0.9f, 0.01f);
    EXPECT_GT(glm::length(crowd.position(a) - restedA), 0.1f);
    EXPECT_FALSE(crowd.atRest());

    ASSERT_TRUE(crowd.moveTo(a, onMesh(*scene.mesh, {-4.f, 0.f, 5.f})));
    EXPECT_FALSE(crowd.atRest());
    for (int i = 0; i < 60; ++i) crowd.update(kDt);
    EXPECT_GT(crowd.position(a).z, 1.f);
}

// Where a walker starts, what stands near it, and whether it must sample to get round it.
struct Surroundings {
    const char* name;
    glm::vec3 start;
    std::vector<glm::vec3> standing;  // agents without a goal
    bool walks;                       // the walker has a goal
    bool avoids;
};

void PrintTo(const Surroundings& s, std::ostream* os) { *os << s.name; }

class AvoidanceGate : public ::testing::TestWithParam<Surroundings> {};

// A 40 x 40 floor with a wall along x = 6: its middle lies farther than the walkers' range
// (4.8 m) from every edge of the mesh. Detour's sampling turns a walker off the velocity it
// wants even in the open (by a rounding step, now and then); with nothing within range it must
// walk exactly that velocity for its first second, and with anything within range it must sample.
TEST_P(AvoidanceGate, SamplesOnlyWithANeighbourOrAWallWithinRange) {
    engine::World world;
    for (const auto& [centre, size] :
         {std::pair{glm::vec3(0.f, -0.5f, 0.f), glm::vec3(40.f, 1.f, 40.f)},
          std::pair{glm::vec3(6.f, 1.f, 0.f), glm::vec3(0.4f, 2.f, 30.f)}}) {
        engine::GameObject& o = world.scene().createObject("Box");
        o.transform().setPosition(centre);
        o.addComponent<engine::BoxCollider>().size = size;
    }
    engine::NavigationModule& nav = *world.module<engine::NavigationModule>();
    nav.bake(world.scene());
    ASSERT_NE(nav.mesh(), nullptr);
    const engine::NavMesh& mesh = *nav.mesh();
    NavCrowd crowd(mesh);
    const Surroundings& s = GetParam();
    const int walker = crowd.add(onMesh(mesh, s.start), kShape);
    for (const glm::vec3& p : s.standing) crowd.add(onMesh(mesh, p), kShape);
    if (s.walks) {
        ASSERT_TRUE(crowd.moveTo(walker, onMesh(mesh, s.start + glm::vec3(0.f, 0.f, -12.f))));
    }
    for (int frame = 0; frame < 60; ++frame) {
        crowd.update(kDt);
        const dtCrowdAgent& a = crowd.detourAgent(walker);
        EXPECT_EQ((a.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0, s.avoids)
            << "frame " << frame;
        if (s.walks && !s.avoids) {
            for (int k = 0; k < 3; ++k) EXPECT_EQ(a.nvel[k], a.dvel[k]) << "frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AvoidanceGate,
    ::testing::Values(
        Surroundings{"alone in the open", {-8.f, 0.f, 4.f}, {}, true, false},
        Surroundings{"a neighbour within range", {-8.f, 0.f, 4.f}, {{-8.f, 0.f, 0.5f}}, true, true},
        Surroundings{
            "a neighbour beyond range", {-8.f, 0.f, 4.f}, {{-8.f, 0.f, 10.f}}, true, false},
        Surroundings{"beside a wall", {3.f, 0.f, 4.f}, {}, true, true},
        Surroundings{
            "without a goal, among others", {-8.f, 0.f, 4.f}, {{-8.f, 0.f, 3.f}}, false, false}),
    [](const ::testing::TestParamInfo<Surroundings>& info) {
        std::string name;
        for (const char* ch = info.param.name; *ch; ++ch)
            if (*ch != ' ' && *ch != ',') name += *ch;
        return name;
    });

}  // namespace
