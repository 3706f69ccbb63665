/*
 * Sets up one battlefield twice, each version laid out by its constructor and advanced one frame
 * at a time by frame(). Both take positions, item curves and launches from the same free functions
 * and draw launches from a generator seeded with 7, so a change to those functions reaches both.
 * In the engine version components do the work as the world steps; the bare version keeps shots
 * and items in parallel arrays, spends frame time in fixed physics steps, then moves the items
 * once.
 */
#pragma once

// The stress content of a late siege: 600 castle pieces resting in stacks, 500 projectiles in
// flight, 40 trigger areas and 500 items on curved flights, physics at 50 Hz. GameSiege builds it
// from the game's own components in a generated scene; BareSiege runs the same content by bare
// Bullet calls and plain arrays, the floor no engine can go under. Both lay everything out alike
// and do the same work a frame.
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/castles/castle_piece.h"
#include "siege_content.h"

namespace stress {

constexpr int kStacks = 100;
constexpr int kStackHeight = 6;  // 600 pieces
constexpr int kProjectiles = 500;
constexpr int kAreas = 40;
constexpr int kItems = 500;
constexpr float kFrameTime = 1.f / 60.f;
// Read only by BareSiege; GameSiege leaves stepping to the engine's World, so the two compare
// fairly only while that also steps at 50 Hz.
constexpr float kPhysicsStep = 0.02f;
constexpr float kFlightSeconds = 1.2f;

// Where everything stands, shared by both runs so they do the same work.
inline glm::vec3 stackBase(int stack) {
    // Ten columns by ten rows, 6 apart: stack 37 is column 7, row 3, so x = -27 + 42 = 15 and z =
    // -27 + 18 = -9.
    return {-27.f + 6.f * static_cast<float>(stack % 10), 0.f,
            -27.f + 6.f * static_cast<float>(stack / 10)};
}
inline glm::vec3 areaCentre(int area) {
    // Offset by 3 from the stacks on x and z, which keeps the 3-wide areas clear of the pieces. At
    // height 4, a centre at y = 2 puts the underside on the ground.
    return {-24.f + 6.f * static_cast<float>(area % 8), 2.f,
            -24.f + 12.f * static_cast<float>(area / 8)};
}
constexpr glm::vec3 kAreaSize{3.f, 4.f, 3.f};
constexpr float kPieceSize = 1.f;
constexpr float kShotRadius = 0.3f;

// A launch from the edge of the field over the castles, the same sequence in both runs.
inline siege::Launch nextLaunch(engine::Random& random) {
    // Braces evaluate left to right, so the four draws come in a fixed order; adding or reordering
    // one changes the launches that follow.
    return {{random.range(-28.f, 28.f), 0.5f, -30.f},
            {random.range(-3.f, 3.f), random.range(8.f, 12.f), random.range(12.f, 20.f)}};
}

// An item's flight: a hop from its pick-up spot to its drop spot and back again.
inline engine::BezierPoints itemCurve(int item, bool back) {
    const glm::vec3 a(-25.f + 0.1f * static_cast<float>(item), 0.5f, 28.f);
    const glm::vec3 b = a + glm::vec3(0.f, 0.f, -4.f);
    const glm::vec3 from = back ? b : a, to = back ? a : b;
    // Raising both inner control points by 3 lifts the middle of the hop to 0.5 + 0.75 * 3 = 2.75.
    return {from, from + glm::vec3(0.f, 3.f, 0.f), to + glm::vec3(0.f, 3.f, 0.f), to};
}
inline glm::vec3 bezier(const engine::BezierPoints& p, float t) {
    const float u = 1.f - t;
    return u * u * u * p[0] + 3.f * u * u * t * p[1] + 3.f * u * t * t * p[2] + t * t * t * p[3];
}

// ---- the game's components -----------------------------------------------------------------

// Sends its item to and fro along its curve, as stations hand items to the stack and back.
class ItemFlight : public engine::Component {
  public:
    int item = 0;
    bool back = false;

    void start() override { fly(); }
    // Starts one leg; its completion callback flips the direction and starts the next. The
    // callback holds a bare this, so the component has to outlive its tween.
    void fly() {
        engine::Tween::moveLocalBezier(gameObject(), itemCurve(item, back), kFlightSeconds)
            .setOnComplete([this] {
                back = !back;
                fly();
            });
    }
};

struct GameSiege {
    engine::World world;

    GameSiege() {
        engine::Scene& scene = world.scene();
        siege::addManagers(scene);

        auto& ground = scene.createObject("Ground");
        ground.transform().setPosition({0.f, -0.5f, 0.f});
        ground.addComponent<engine::BoxCollider>().size = {80.f, 1.f, 80.f};

        for (int s = 0; s < kStacks; ++s)
            for (int h = 0; h < kStackHeight; ++h) {
                auto& piece = scene.createObject("Piece");
                // Centres at 0.5, 1.5 and so on to 5.5 make the unit cubes meet face to face, so
                // the stacks start without gaps or overlap.
                piece.transform().setPosition(stackBase(s) +
                                              glm::vec3(0.f, 0.5f + static_cast<float>(h), 0.f));
                piece.addComponent<engine::BoxCollider>().size = glm::vec3(kPieceSize);
                piece.addComponent<engine::Rigidbody>();
                piece.addComponent<game::CastlePiece>().autoDestroy = false;
            }

        for (int a = 0; a < kAreas; ++a) siege::addCastleVolume(scene, areaCentre(a), kAreaSize);
        // The 100 staggers the shots: shot 250 begins 50 steps into its flight. BareSiege repeats
        // the number in its own loop, and the two have to match.
        siege::addShots(scene, nextLaunch, kProjectiles, kShotRadius, 100);

        for (int i = 0; i < kItems; ++i) {
            auto& item = scene.createObject("Item");
            item.transform().setPosition(itemCurve(i, false)[0]);
            // The number is set after addComponent returns, so this relies on start() running
            // later; otherwise every item would fly curve 0.
            item.addComponent<ItemFlight>().item = i;
        }
    }
    void frame() { world.frame(kFrameTime); }
};

// ---- the floor: bare Bullet and plain arrays ---------------------------------------------------

struct BareSiege {
    // Members are constructed from the top down, and the world takes pointers to the four above
    // it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(40.f, 0.5f, 40.f)};
    btBoxShape pieceShape{btVector3(0.5f, 0.5f, 0.5f) * kPieceSize};
    btBoxShape areaShape{engine::bt::toBt(0.5f * kAreaSize)};
    btSphereShape shotShape{kShotRadius};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btCollisionObject*> shots;
    // Indexed by shot. Speed is not stored: it is the gap between shotPos and shotLast, while
    // shotImpulse holds a launch velocity until the next step uses it.
    std::vector<glm::vec3> shotPos, shotLast, shotImpulse;
    std::vector<float> itemTime;
    std::vector<char> itemBack;
    std::vector<glm::vec3> itemPos;
    engine::Random random{7};
    float accumulator = 0.f;
    long overlaps = 0;

    btCollisionObject& addObject(btCollisionShape& shape, const glm::vec3& at, bool trigger) {
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& o = *objects.back();
        o.setCollisionShape(&shape);
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), engine::bt::toBt(at)));
        // Bullet still finds contacts for such an object, so they can be counted, but the solver
        // pushes nothing apart.
        if (trigger)
            o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        return o;
    }

    BareSiege() {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        world.addCollisionObject(&addObject(groundShape, {0.f, -0.5f, 0.f}, false));
        btVector3 inertia;
        pieceShape.calculateLocalInertia(1.f, inertia);
        for (int s = 0; s < kStacks; ++s)
            for (int h = 0; h < kStackHeight; ++h) {
                btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &pieceShape, inertia);
                info.m_startWorldTransform.setOrigin(engine::bt::toBt(
                    stackBase(s) + glm::vec3(0.f, 0.5f + static_cast<float>(h), 0.f)));
                bodies.push_back(std::make_unique<btRigidBody>(info));
                world.addRigidBody(bodies.back().get());
            }
        for (int a = 0; a < kAreas; ++a)
            world.addCollisionObject(&addObject(areaShape, areaCentre(a), true));
        for (int i = 0; i < kProjectiles; ++i) {
            btCollisionObject& o = addObject(shotShape, glm::vec3(0.f), true);
            world.addCollisionObject(&o);
            shots.push_back(&o);
            shotPos.emplace_back(0.f);
            shotLast.emplace_back(0.f);
            shotImpulse.emplace_back(0.f);
            launch(i);
            // A throw of 8 upward is below y = 0 after about 84 steps, so some shots can start
            // underground; the first physics step relaunches them.
            for (int k = 0; k < i % 100; ++k) moveShot(i);
        }
        for (int i = 0; i < kItems; ++i) {
            itemTime.push_back(0.f);
            itemBack.push_back(0);
            itemPos.push_back(itemCurve(i, false)[0]);
        }
    }

    void launch(int i) {
        const siege::Launch l = nextLaunch(random);
        shotPos[i] = shotLast[i] = l.from;
        shotImpulse[i] = l.velocity;
    }
    void moveShot(int i) {
        const glm::vec3 p = shotPos[i];
        // Verlet step. From y = 0.5 with 10 upward, the first gives 0.5 + 0.2 - 0.003924 =
        // 0.696076; the next adds that 0.196076 gap again, less 0.003924.
        const glm::vec3 n = p + (p - shotLast[i]) + shotImpulse[i] * kPhysicsStep +
                            glm::vec3(0.f, -9.81f, 0.f) * (kPhysicsStep * kPhysicsStep);
        shotLast[i] = p;
        shotPos[i] = n;
        // The impulse now lives in the position gap; left here it would be added again on every
        // step.
        shotImpulse[i] = glm::vec3(0.f);
    }

    void frame() {
        accumulator += kFrameTime;
        // The first frame, 16.7 ms, takes no step; the second reaches 33.3 ms, takes one and
        // carries 13.3 ms over.
        while (accumulator >= kPhysicsStep) {
            accumulator -= kPhysicsStep;
            for (int i = 0; i < kProjectiles; ++i) {
                if (shotPos[i].y < 0.f) launch(i);
                moveShot(i);
                shots[i]->setWorldTransform(
                    btTransform(btQuaternion::getIdentity(), engine::bt::toBt(shotPos[i])));
            }
            // Zero substeps makes Bullet take one step of exactly this length, leaving the
            // accumulator above as the only clock.
            world.stepSimulation(kPhysicsStep, 0, kPhysicsStep);
            // What triggers would report: every pair whose shapes touch.
            for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
                overlaps += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0;
        }
        for (int i = 0; i < kItems; ++i) {
            itemTime[i] += kFrameTime;
            if (itemTime[i] >= kFlightSeconds) {
                // Subtracting instead of zeroing keeps the overshoot, so legs do not drift longer.
                itemTime[i] -= kFlightSeconds;
                itemBack[i] = !itemBack[i];
            }
            itemPos[i] = bezier(itemCurve(i, itemBack[i] != 0), itemTime[i] / kFlightSeconds);
        }
    }
};

}  // namespace stress
