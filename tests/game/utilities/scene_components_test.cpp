/*
 * Runs the small scene components inside a real engine::World, so each test builds objects,
 * advances time with world.frame and then reads back transforms, gizmo shapes, key states or
 * collision settings. A first frame of length 0 lets the components start before game time passes.
 * Objects that may vanish are watched through engine::Ref, which tests false once its object is
 * destroyed. Where a test uses one world several times it removes its objects between rounds,
 * because leftovers would collide with or draw beside the next ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/keyboard.h"
#include "engine/render/gizmos.h"
#include "game/core/tag_manager.h"
#include "game/utilities/damagable.h"
#include "game/utilities/destroyer.h"
#include "game/utilities/input_helper.h"
#include "game/utilities/marker.h"
#include "game/utilities/mine_test_component.h"
#include "game/utilities/object_visual.h"
#include "game/utilities/set_physics_layers_matrix.h"
#include "support/test_support.h"

namespace {

// ---- Destroyer -------------------------------------------------------------------------------

struct DestroyerCase {
    const char* name;
    float lifeTime;
    float dt;
    float timeScale;
    int framesAlive;  // frames after frame 0 that the object survives; -1: never destroyed
};

// A positive lifetime is used up by scaled frame times, and the object goes in the frame that
// brings the sum to the lifetime or past it. Zero and negative lifetimes leave the object alone.
TEST(DestroyerTest, RemovesItsObjectWhenTheSummedFrameTimesReachTheLifetime) {
    const DestroyerCase cases[] = {
        {"default lifetime", 1.0f, 0.25f, 1.f, 3},         // gone in the 4th frame, at 1.0 s
        {"lifetime between frames", 0.6f, 0.25f, 1.f, 2},  // 0.75 s is the first frame past it
        {"scaled game time", 1.0f, 0.25f, 0.5f, 7},        // 8 frames of 0.125 game seconds
        {"zero never counts down", 0.f, 0.25f, 1.f, -1},
        {"negative never counts down", -1.f, 0.25f, 1.f, -1},
    };
    for (const DestroyerCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        world.clock().setTimeScale(c.timeScale);
        engine::GameObject& effect = world.scene().createObject("Effect");
        effect.addComponent<game::Destroyer>().lifeTime = c.lifeTime;
        // The plain reference effect must not be used after the object is destroyed, so survival
        // is asked of this handle.
        engine::Ref<engine::GameObject> ref(&effect);
        world.frame(0.f);
        // A case that never ends is watched for 40 frames, which is 10 seconds at 0.25 per frame
        // and far beyond the positive lifetimes in the table.
        const int limit = c.framesAlive < 0 ? 40 : c.framesAlive;
        for (int i = 0; i < limit; ++i) {
            world.frame(c.dt);
            ASSERT_TRUE(ref) << "destroyed early, after frame " << i + 1;
        }
        if (c.framesAlive >= 0) {
            // One more frame crosses the limit: with lifetime 0.6 and frames of 0.25 the sum goes
            // from 0.5 after two frames to 0.75 here.
            world.frame(c.dt);
            EXPECT_FALSE(ref);
        } else {
            EXPECT_FLOAT_EQ(ref->getComponent<game::Destroyer>()->lifeTime,
                            c.lifeTime);  // only goes down
        }
        world.clock().setTimeScale(1.f);
    }
}

// ---- Marker ----------------------------------------------------------------------------------

struct MarkerTest : ::testing::Test {
    engine::World world;
    engine::GameObject* marker = nullptr;
    engine::Transform* model = nullptr;

    void SetUp() override {
        marker = &world.scene().createObject("Marker");
        // With its box of size 2, the trigger reaches from 4 to 6 along z and from -1 to 1 along
        // x, well away from the walkers' starting point at z = -5.
        marker->transform().setPosition({0.f, 0.f, 5.f});
        // The arrow is parented to the marker as its first child, which is the one that bobs. Its
        // local height of 0.5 is the lower end of the movement.
        model = &world.scene().createObject("Arrow", &marker->transform()).transform();
        model->setLocalPosition({0.f, 0.5f, 0.f});
        auto& box = marker->addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = glm::vec3(2.f);
        marker->addComponent<game::Marker>();
        world.frame(0.f);
    }

    engine::GameObject& walker(const std::string& tag) {
        engine::GameObject& o = world.scene().createObject("Walker");
        o.tag = tag;
        o.transform().setPosition({0.f, 0.f, -5.f});
        o.addComponent<engine::SphereCollider>().radius = 0.5f;
        return o;
    }
    void run(float seconds) {
        // The small margin keeps round-off in the summed t from adding a frame: run(0.2f) makes
        // exactly four frames, at t = 0, 0.05, 0.1 and 0.15.
        for (float t = 0.f; t < seconds - 1e-4f; t += 0.05f) world.frame(0.05f);
    }
};

TEST_F(MarkerTest, FirstChildBobsToMoveToYAndBackForEver) {
    run(1.f);  // one leg of moveSpeed
    EXPECT_NEAR(model->localPosition().y, 2.f, 1e-3f);
    run(1.f);
    EXPECT_NEAR(model->localPosition().y, 0.5f, 1e-3f);
    // Two legs are already done, so five more make seven, and an odd count ends at the upper
    // height of 2.
    run(5.f);  // an odd number of legs later it is up again
    EXPECT_NEAR(model->localPosition().y, 2.f, 1e-3f);
    EXPECT_EQ(marker->transform().position(), glm::vec3(0.f, 0.f, 5.f));  // the root stays put
}

TEST_F(MarkerTest, GoesWhenThePlayerWalksInAndStaysForAnyoneElse) {
    // The fixture's marker pointer dangles once the player has triggered the removal, so only this
    // handle is read afterwards.
    engine::Ref<engine::GameObject> ref(marker);
    engine::GameObject& other = walker("Untagged");
    // The untagged walker stands at the very centre of the trigger, so only its tag can be what
    // keeps the marker alive.
    other.transform().setPosition({0.f, 0.f, 5.f});
    run(0.2f);
    EXPECT_TRUE(ref);

    engine::GameObject& player = walker(game::TagManager::PLAYER_TAG);
    run(0.2f);
    EXPECT_TRUE(ref);  // still outside
    // A sphere of radius 0.5 at x = 0.5 covers x from 0 to 1, which lies inside the trigger box.
    player.transform().setPosition({0.5f, 0.f, 5.f});
    run(0.1f);
    EXPECT_FALSE(ref);
}

// ---- ObjectVisual ----------------------------------------------------------------------------

std::vector<engine::GizmoShape> drawGizmos(engine::World& world) {
    // Shapes are kept only between beginCollect and endCollect, so the gizmo run has to sit
    // between them. The list is returned by value, and later passes cannot change what a test
    // already holds.
    engine::Gizmos::beginCollect();
    world.scene().runGizmos();
    engine::Gizmos::endCollect();
    return engine::Gizmos::shapes();
}

TEST(ObjectVisualTest, DrawsItsShapeOnlyInTheGizmoPass) {
    engine::World world;
    const engine::Color blue{0.f, 0.f, 1.f, 1.f};
    struct Case {
        game::GizmoType type;
        bool withBox;
        bool draws;
        engine::GizmoShape::Kind kind;
        glm::vec3 center, size;
    };
    // The object sits at (2, 1, 0) scaled by 2; its box collider is 1 × 2 × 3 around (0, 1, 0).
    const Case cases[] = {
        {game::GizmoType::Sphare,
         false,
         true,
         engine::GizmoShape::Kind::Sphere,
         {2.f, 1.f, 0.f},
         glm::vec3(3.f)},
        {game::GizmoType::Waypoint,
         false,
         true,
         engine::GizmoShape::Kind::Sphere,
         {2.f, 1.f, 0.f},
         glm::vec3(3.f)},
        {game::GizmoType::Cube,
         true,
         true,
         engine::GizmoShape::Kind::Cube,
         {2.f, 3.f, 0.f},
         {2.f, 4.f, 6.f}},
        {game::GizmoType::Cube, false, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        engine::GameObject& o = world.scene().createObject("Visual");
        o.transform().setPosition({2.f, 1.f, 0.f});
        o.transform().setLocalScale(glm::vec3(2.f));
        if (c.withBox) {
            auto& box = o.addComponent<engine::BoxCollider>();
            // Scale 2 and position (2, 1, 0) apply to the collider's local values: the centre
            // becomes (2, 1 + 2 * 1, 0) = (2, 3, 0) and the size (2, 4, 6).
            box.center = {0.f, 1.f, 0.f};
            box.size = {1.f, 2.f, 3.f};
        }
        auto& v = o.addComponent<game::ObjectVisual>();
        // Under the object's scale of 2 this radius becomes 3, the value expected on each axis of
        // a sphere's size.
        v.radius = 1.5f;
        v._color = blue;
        v._GizmoType = c.type;
        world.frame(0.f);

        const auto shapes = drawGizmos(world);
        // The assertion stops the test before shapes[0] is read from an empty list. A cube without
        // a box collider is the case that must draw nothing.
        ASSERT_EQ(shapes.size(), c.draws ? 1u : 0u);
        if (c.draws) {
            EXPECT_EQ(shapes[0].kind, c.kind);
            EXPECT_EQ(shapes[0].color, blue);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(shapes[0].center[k], c.center[k], 1e-4f);
                EXPECT_NEAR(shapes[0].size[k], c.size[k], 1e-4f);
            }
        }
        // The object has to be gone before the next case, or its shape would be counted in that
        // case's list too.
        world.scene().destroyImmediate(o);
    }
    // Outside a gizmo pass (the running game) nothing is kept.
    engine::GameObject& o = world.scene().createObject("Visual");
    o.addComponent<game::ObjectVisual>();
    // Emptying the list first means that anything found below was added by the run outside a
    // collecting pass.
    engine::Gizmos::clear();
    world.frame(0.f);
    world.scene().runGizmos();
    EXPECT_TRUE(engine::Gizmos::shapes().empty());
}

// ---- MineTest, Damagable ---------------------------------------------------------------------

TEST(InertComponentsTest, MineMeasuresWhatStaysInItsVolumeAndTouchesNothing) {
    engine::World world;
    engine::GameObject& mine = world.scene().createObject("Mine");
    auto& volume = mine.addComponent<engine::SphereCollider>();
    volume.isTrigger = true;
    volume.radius = 5.f;
    auto& m = mine.addComponent<game::MineTest>();
    engine::GameObject& visitor = world.scene().createObject("Visitor");
    // The visitor's centre is about 3.16 from the mine, inside the volume of radius 5. The
    // expected angle, atan2(2.5, 1), is about 68.2 degrees.
    visitor.transform().setPosition({3.f, 0.f, 1.f});
    visitor.addComponent<engine::SphereCollider>().radius = 0.5f;
    world.frame(0.f);
    for (int i = 0; i < 5; ++i) world.frame(0.02f);
    // Nearest point of the visitor to one unit ahead is (2.5, 0, 1).
    EXPECT_NEAR(m.lastAngle(), glm::degrees(std::atan2(2.5f, 1.f)), 0.1f);
    // Exact equality is intended: even a slight push from the mine would show.
    EXPECT_EQ(visitor.transform().position(), glm::vec3(3.f, 0.f, 1.f));
    EXPECT_TRUE(visitor.isAlive() && visitor.activeSelf());
}

TEST(InertComponentsTest, DamagableTakesHitsWithoutEffect) {
    engine::World world;
    engine::GameObject& o = world.scene().createObject("Dummy");
    // The call goes through the interface, the way code that knows only IDamagable would deal
    // damage.
    game::IDamagable& d = o.addComponent<game::Damagable>();
    d.TakeDamage(1000, {1.f, 2.f, 3.f}, {0.f, 0.f, 1.f});
    world.frame(0.f);
    EXPECT_TRUE(o.isAlive() && o.activeSelf());
}

// ---- InputHelper -----------------------------------------------------------------------------

TEST(InputHelperTest, ForwardsHeldPressedAndReleased) {
    engine::World world;
    world.frame(0.f);
    engine::Keyboard::of(world).setHeld("U", true);
    // Key states are read after a frame has run. The press counts as "down" for this one frame,
    // while "held" lasts until the release.
    world.frame(1.f / 60.f);
    EXPECT_TRUE(game::InputHelper::GetKey(world, "U"));
    EXPECT_TRUE(game::InputHelper::GetKeyDown(world, "U"));
    EXPECT_FALSE(game::InputHelper::GetKeyUp(world, "U"));
    EXPECT_FALSE(game::InputHelper::GetKey(world, "F"));
    // Nothing changes on the keyboard here, so a further frame is enough to end the "down" state.
    world.frame(1.f / 60.f);
    EXPECT_TRUE(game::InputHelper::GetKey(world, "U"));
    EXPECT_FALSE(game::InputHelper::GetKeyDown(world, "U"));
    engine::Keyboard::of(world).setHeld("U", false);
    world.frame(1.f / 60.f);
    EXPECT_FALSE(game::InputHelper::GetKey(world, "U"));
    EXPECT_TRUE(game::InputHelper::GetKeyUp(world, "U"));
}

// ---- SetPhysicsLayersMatrix ------------------------------------------------------------------

// A dynamic box dropped onto a floor: it rests on it unless both are on layer 2 and the set-up
// has run.
float dropOntoFloor(engine::World& world, int boxLayer, int floorLayer) {
    engine::GameObject& floor = world.scene().createObject("Floor");
    floor.layer = floorLayer;
    // The floor is 1 thick and centred at -0.5, which puts its top at y = 0.
    floor.transform().setPosition({0.f, -0.5f, 0.f});
    floor.addComponent<engine::BoxCollider>().size = {20.f, 1.f, 20.f};
    engine::GameObject& box = world.scene().createObject("Box");
    box.layer = boxLayer;
    box.transform().setPosition({0.f, 1.f, 0.f});
    box.addComponent<engine::BoxCollider>();
    box.addComponent<engine::Rigidbody>();
    // 90 frames are 1.5 seconds, long enough for the box either to settle on the floor or to fall
    // well below it.
    for (int i = 0; i < 90; ++i) world.frame(1.f / 60.f);
    // The height is read before both objects are destroyed, which leaves the world empty for the
    // next drop.
    const float y = box.transform().position().y;
    world.scene().destroyImmediate(box);
    world.scene().destroyImmediate(floor);
    return y;
}

TEST(SetPhysicsLayersMatrixTest, LayerTwoPassesThroughItselfOnly) {
    engine::World world;
    // This comparison must come first, because the ignored layer pair stays set in the world once
    // the component has applied it.
    EXPECT_GT(dropOntoFloor(world, 2, 2), 0.3f);  // before the set-up layer 2 collides as usual
    ASSERT_FALSE(engine::Physics::of(world).getIgnoreLayerCollision(2, 2));

    engine::GameObject& setup = world.scene().createObject("Physics");
    setup.addComponent<game::SetPhysicsLayersMatrix>();
    // No frame runs between adding the component and this check, so the setting must already be
    // applied when addComponent returns.
    EXPECT_TRUE(engine::Physics::of(world).getIgnoreLayerCollision(2, 2));
    world.scene().destroyImmediate(setup);  // the setting outlives the component

    EXPECT_LT(dropOntoFloor(world, 2, 2), -1.f);
    // Mixed pairs are tried both ways round, with layer 2 as the box and then as the floor, since
    // only the pair (2, 2) is ignored.
    EXPECT_GT(dropOntoFloor(world, 2, 0), 0.3f);
    EXPECT_GT(dropOntoFloor(world, 0, 2), 0.3f);
    EXPECT_FALSE(engine::Physics::of(world).getIgnoreLayerCollision(0, 2));
}

}  // namespace
