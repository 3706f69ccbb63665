/*
 * Runs turrets and an archer from search through launch to cool-down, and checks when they fire,
 * where they aim and how they work with their weapon station. The fixture supplies a built
 * station, the parent object for projectiles and helpers that add weapons and targets, step the
 * world and read serialized fields. A typical test adds a target, sets an allowance with
 * setFireMaxCount, calls startFire and steps one frame; the shot's impulse is then read before
 * flight changes it. Settings are passed as fractions of a working range, so tests that need an
 * exact speed convert it back first.
 */
#include "game/weapons/turret.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/io/asset_cache.h"
#include "game/stations/weapon_controller.h"
#include "game/weapons/archer.h"
#include "game/weapons/ballistic_motion.h"
#include "game/weapons/ballistic_solver.h"
#include "game/weapons/bullet.h"
#include "game/weapons/target.h"
#include "support/game_rig.h"
#include "support/station_rig.h"

namespace turret_test {
namespace {

using game::BallisticWeapon;
using game::Turret;
using game::WeaponController;
using station_rig::record;

constexpr float kStep = 0.02f;  // one physics step per frame keeps flights easy to count

// Maps a working value back to the stored fraction of a setting with range low..high.
float fraction(float value, float low, float high) { return (value - low) / (high - low); }

// Turrets from the game's prefab next to a weapon station built in code, aiming at targets
// tagged "Castle".
struct TurretTest : station_rig::StationRig {
    WeaponController* station = nullptr;

    void SetUp() override {
        StationRig::SetUp();
        world.scene().createObject("Projectiles").tag = "Projectiles";
        // The station counts as already built, so the tests can work it at once. Its three wood
        // are what the row text "0/3" refers to later.
        station = &addStation<WeaponController>([&](WeaponController& s) {
            s.isBuild = true;
            s._stackWork = {record(wood, 3)};
        });
    }

    Turret& addTurret(const glm::vec3& at) {
        auto& object = engine::instantiate(
            world.scene(),
            *engine::AssetCache::of(world).get<engine::Prefab>("prefabs/weapons/turret.json"));
        object.transform().setPosition(at);
        auto& turret = *object.getComponent<Turret>();
        // Links turret to station in this direction only; the station starts its turrets just in
        // tests that also call bindToStation.
        turret.weaponController.reset(station);
        return turret;
    }
    engine::GameObject& addTarget(const std::string& name, const glm::vec3& at,
                                  bool withTarget = true) {
        // With withTarget false the object has the tag but no Target, which the search is expected
        // to pass over.
        engine::GameObject& o = world.scene().createObject(name);
        o.tag = "Castle";
        o.transform().setPosition(at);
        if (withTarget) o.addComponent<game::Target>();
        return o;
    }
    // The station's work event starts its turrets, as the station prefab binds it.
    void bindToStation(Turret& turret) {
        // The reset is bound before the start, so a turret that has used up its allowance begins
        // the new round with a cleared count.
        ASSERT_TRUE(station->_workEvent.add(turret, "resetFire"));
        ASSERT_TRUE(station->_workEvent.add(turret, "startFire"));
    }
    std::vector<game::BallisticMotion*> shots() {
        std::vector<game::BallisticMotion*> out;
        // Finds projectiles by their motion component, whatever their name or parent. Those
        // waiting for destruction are left out, so the count is of shots still in play.
        for (const auto& o : world.scene().objects())
            if (!o->isDestroyPending())
                if (auto* m = o->getComponent<game::BallisticMotion>()) out.push_back(m);
        return out;
    }
    static glm::vec3 pendingImpulse(const game::BallisticMotion& m) {
        // The impulse is read through serialization, as an array of x, y and z. Read right after
        // the firing frame, it is still the launch velocity.
        const auto j = game_rig::getField(m, "impulse");
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }
    static float field(const engine::Component& c, const std::string& name) {
        return game_rig::getField(c, name).get<float>();
    }
    void stepUntilShot(BallisticWeapon& weapon, int shotsBefore, int maxFrames = 600) {
        // The default of 600 frames is 12 s at kStep, longer than the slowest cool-down of 10 s.
        // The fatal check ends only this helper, so the calling test runs on after a failure.
        for (int i = 0; i < maxFrames && weapon.fireCount() == shotsBefore; ++i) world.frame(kStep);
        ASSERT_GT(weapon.fireCount(), shotsBefore) << "no shot";
    }
};

TEST_F(TurretTest, TwoTurretsOnOneStationEachFireTheirOwnAllowance) {
    addTarget("Castle", {4.f, 0.f, 26.f});
    Turret& first = addTurret({2.f, 0.f, 6.f});
    Turret& second = addTurret({6.f, 0.f, 6.f});
    first.setFireMaxCount(2);
    second.setFireMaxCount(5);
    // Fraction 1 is 10 shots a second, a cool-down of 0.1 s, so the 300 frames (6 s) below leave
    // ample time for both allowances.
    for (Turret* t : {&first, &second}) {
        t->setRateOfFire(1.f);
        bindToStation(*t);
    }
    world.frame(kStep);
    EXPECT_TRUE(first.paused);  // the prefab waits for its station
    EXPECT_TRUE(shots().empty());

    station->WorkThis(false);
    EXPECT_TRUE(station->isFire);
    // -1 marks that the station has not reopened yet, so the counts are taken only the first time
    // isFire goes false.
    int firstShotsWhenReopened = -1, secondShotsWhenReopened = -1;
    for (int i = 0; i < 300; ++i) {
        world.frame(kStep);
        if (!station->isFire && firstShotsWhenReopened < 0) {
            firstShotsWhenReopened = first.fireCount();
            secondShotsWhenReopened = second.fireCount();
        }
    }
    // The turret with the smaller allowance reopens the station when it is done. The other has
    // also fired 2 by then and goes on to its own 5, so reopening does not stop it.
    EXPECT_EQ(firstShotsWhenReopened, 2);
    EXPECT_EQ(secondShotsWhenReopened, 2);
    EXPECT_EQ(first.fireCount(), 2);
    EXPECT_EQ(second.fireCount(), 5);
    EXPECT_TRUE(first.paused);
    EXPECT_TRUE(second.paused);
    EXPECT_FALSE(station->isFire);
    EXPECT_TRUE(parts.panel->activeSelf());  // the work rows are shown for feeding again
    EXPECT_EQ(rowTexts(), std::vector<std::string>{"0/3"});

    // Fed again: both start over.
    station->WorkThis(false);
    game_rig::runFor(world, 2.f, kStep);
    EXPECT_EQ(first.fireCount(), 2);
    EXPECT_EQ(second.fireCount(), 5);
}

TEST_F(TurretTest, EachShotRecoilsTheGunHidesTheAmmunitionAndTriggersFire) {
    addTarget("Castle", {0.f, 0.f, 20.f});
    Turret& turret = addTurret({0.f, 0.f, 0.f});
    turret.setFireMaxCount(3);
    turret.setRateOfFire(0.f);  // one shot every 10 s, so one recoil is seen on its own
    turret.resetFire();
    turret.startFire();
    auto* gun = turret._animatorWeapon.get();
    // The loaded stone is hidden by the shot, so its active state shows whether the turret has
    // been reloaded.
    engine::GameObject& stone = *turret._animationStoneObj;
    world.frame(kStep);
    ASSERT_EQ(turret.fireCount(), 1);  // in the very frame the search finds the target
    EXPECT_EQ(turret.state, BallisticWeapon::State::Waiting);
    EXPECT_FALSE(stone.activeSelf());
    EXPECT_TRUE(gun->isInState("Fire"));
    game_rig::runFor(world, 0.5f, kStep);
    // Half a second after the shot the gun is at the far end of its recoil, squeezed to 0.7 along
    // z.
    EXPECT_NEAR(gun->transform().localScale().z, 0.7f, 1e-3f);
    // Out and back once: done a second after the shot.
    game_rig::runFor(world, 0.5f + kStep, kStep);
    EXPECT_NEAR(gun->transform().localScale().z, 1.f, 1e-3f);
    // Loaded again once the cool-down is over.
    stepUntilShot(turret, 1);
    EXPECT_EQ(turret.fireCount(), 2);
}

TEST_F(TurretTest, SettingsAreFractionsOfTheirWorkingRanges) {
    struct Case {
        const char* name;
        float stored;
        // The expected values are low + stored * (high - low), with stored held to 0..1. For the
        // rate of fire, range 0.1 to 10, a stored 0.5 gives 0.1 + 0.5 * 9.9 = 5.05.
        float velocity, gravity, rateOfFire, speed, arcPeak, turnSpeed, archerSpeed;
    };
    const Case cases[] = {
        {"all at 0", 0.f, 1.f, 0.f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
        {"half way", 0.5f, 15.5f, 10.f, 5.05f, 0.55f, 5.05f, 2.55f, 1.55f},
        {"above 1 acts as 1", 7.f, 30.f, 20.f, 10.f, 1.f, 10.f, 5.f, 3.f},
        {"below 0 acts as 0", -2.f, 1.f, 0.f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
    };
    Turret& turret = addTurret({0.f, 0.f, 0.f});
    auto& archer = world.scene().createObject("Archer").addComponent<game::Archer>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The casts give both list entries the same pointer type, which the braced list needs.
        // Both weapons then go through the same setters of the base class.
        for (BallisticWeapon* w :
             {static_cast<BallisticWeapon*>(&turret), static_cast<BallisticWeapon*>(&archer)}) {
            w->setVelocity(c.stored);
            w->setGravity(c.stored);
            w->setRateOfFire(c.stored);
            w->setSpeed(c.stored);
            w->setArcPeak(c.stored);
            w->setTurnSpeed(c.stored);
            EXPECT_FLOAT_EQ(w->velocity(), c.velocity);
            EXPECT_FLOAT_EQ(w->gravity(), c.gravity);
            EXPECT_FLOAT_EQ(w->rateOfFire(), c.rateOfFire);
            EXPECT_FLOAT_EQ(w->arcPeak(), c.arcPeak);
            EXPECT_FLOAT_EQ(w->turnSpeed(), c.turnSpeed);
            // The raw fraction is what is stored.
            EXPECT_FLOAT_EQ(field(*w, "_velocity"), c.stored);
        }
        // Speed is checked outside the loop because its upper end differs: 1 for the turret, 3 for
        // the archer. A stored 0.5 gives 0.55 and 1.55.
        EXPECT_FLOAT_EQ(turret.speed(), c.speed);
        EXPECT_FLOAT_EQ(archer.speed(), c.archerSpeed);
    }
}

TEST_F(TurretTest, AtFractionZeroItLobsAtSpeedOneAndWaitsTenSeconds) {
    addTarget("Castle", {0.f, 0.f, 0.5f});  // without gravity every target is in reach
    Turret& turret = addTurret({0.f, 0.f, 0.f});
    // Writes the stored fields directly, as loaded data would, so the values do not pass through
    // the setters.
    for (auto* name : {"_velocity", "_gravity", "_rateOfFire", "_speed", "_arcPeak", "_turnSpeed"})
        game_rig::setField(turret, name, 0.f);
    turret.setFireMaxCount(5);
    turret.startFire();
    world.frame(kStep);
    ASSERT_EQ(turret.fireCount(), 1);
    auto all = shots();
    ASSERT_EQ(all.size(), 1u);
    // Fraction 0 still means speed 1, the low end of the velocity range, while gravity really is
    // 0.
    EXPECT_NEAR(glm::length(pendingImpulse(*all[0])), 1.f, 1e-4f);
    EXPECT_FLOAT_EQ(field(*all[0], "gravity"), 0.f);
    EXPECT_FLOAT_EQ(field(*all[0], "_speedModifier"), 0.1f);
    EXPECT_NEAR(turret.cooldownEnd() - world.clock().time, 10.f, 1e-4f);
    // 9.9 s is just short of the 10 s cool-down and the next 0.2 s carries the clock past it, so
    // the second shot is pinned to that window.
    game_rig::runFor(world, 9.9f, kStep);
    EXPECT_EQ(turret.fireCount(), 1);
    game_rig::runFor(world, 0.2f, kStep);
    EXPECT_EQ(turret.fireCount(), 2);
}

TEST_F(TurretTest, NormalModeTakesTheChosenArcAndBothArcsReachTheTarget) {
    const glm::vec3 target(0.f, 0.f, 15.f);
    addTarget("Castle", target);
    float flight[2] = {};
    for (auto choice :
         {BallisticWeapon::Solition::Solition1, BallisticWeapon::Solition::Solition2}) {
        // The enum value doubles as the index into arcs and flight, so this relies on Solition1
        // being 0 and Solition2 being 1.
        const int k = static_cast<int>(choice);
        SCOPED_TRACE(k == 0 ? "Solition1" : "Solition2");
        Turret& turret = addTurret({0.f, 0.f, 0.f});
        turret.solition = choice;
        // (15 - 1) / 29 is about 0.483, which maps back to speed 15. With gravity 10 the level
        // range is 15 * 15 / 10 = 22.5, so a target 15 away can be reached by a low and a high
        // arc.
        turret.setVelocity(fraction(15.f, 1.f, 30.f));
        turret.setGravity(0.5f);
        turret.setFireMaxCount(1);
        const glm::vec3 muzzle = turret.muzzle->position();
        turret.startFire();
        world.frame(kStep);
        ASSERT_EQ(turret.fireCount(), 1);
        auto all = shots();
        ASSERT_EQ(all.size(), 1u);
        glm::vec3 arcs[2];
        // Solves the same shot again independently. The muzzle was read before the firing frame,
        // so the comparison also needs it to stay in place during that frame.
        ASSERT_EQ(game::BallisticSolver::solve_ballistic_arc(muzzle, turret.velocity(), target,
                                                             turret.gravity(), arcs[0], arcs[1]),
                  2);
        const glm::vec3 launched = pendingImpulse(*all[0]);
        EXPECT_NEAR(glm::length(launched - arcs[k]), 0.f, 1e-3f);
        EXPECT_EQ(turret.solutions.size(), 2u);

        // Flown by its own steps it passes the target (the steps fall gravity·dt·t/2 short).
        engine::Ref<engine::GameObject> shot(&all[0]->gameObject());
        float closest = 1e9f;
        for (int i = 0; i < 400 && shot; ++i) {
            world.frame(kStep);
            if (!shot) break;
            const float d = glm::length(shot->transform().position() - target);
            // Keeps the nearest approach and its time. The shot may vanish in flight, hence the
            // check of the Ref before its position is read.
            if (d < closest) {
                closest = d;
                flight[k] = static_cast<float>(i + 1) * kStep;
            }
        }
        // The first term is the shortfall of the stepped flight: after 2.8 s it is 0.5 * 10 * 0.02
        // * 2.8 = 0.28, for a limit of 0.63. The fixed 0.35 is extra slack.
        EXPECT_LT(closest, 0.5f * turret.gravity() * kStep * flight[k] + 0.35f);
        // Clears turret and shot so that the second pass again finds exactly one projectile; the
        // zero-length frame carries out the removal.
        world.scene().destroy(turret.gameObject());
        if (shot) world.scene().destroy(*shot);
        world.frame(0.f);
    }
    EXPECT_LT(flight[0], flight[1]);  // the lob takes longer
}

TEST_F(TurretTest, WithOnlyOneArcTheLobFallsBackToIt) {
    Turret& turret = addTurret({0.f, 0.f, 0.f});
    // Straight above the muzzle both angles are 90 degrees: one solution only.
    addTarget("Castle", turret.muzzle->position() + glm::vec3(0.f, 3.f, 0.f));
    turret.solition = BallisticWeapon::Solition::Solition2;
    // Speed 12 under gravity 10 rises 144 / 20 = 7.2, so the target 3 above the muzzle is within
    // reach.
    turret.setVelocity(fraction(12.f, 1.f, 30.f));
    turret.setGravity(0.5f);
    turret.setFireMaxCount(1);
    turret.startFire();
    world.frame(kStep);
    ASSERT_EQ(turret.fireCount(), 1);
    // The second slot stays zero when there is a single arc. Launching it would give no speed at
    // all, so the choice of Solition2 has to fall back to the first.
    EXPECT_EQ(turret.solutions[1], glm::vec3(0.f));
    const glm::vec3 launched = pendingImpulse(*shots().at(0));
    EXPECT_NEAR(launched.y, 12.f, 1e-3f);
    EXPECT_NEAR(std::hypot(launched.x, launched.z), 0.f, 1e-3f);
}

TEST_F(TurretTest, LateralModeLandsOnTheTargetWithItsOwnGravity) {
    Turret& turret = addTurret({0.f, 0.f, 0.f});
    turret.aimMode = BallisticWeapon::AimMode::Lateral;
    // In this mode the velocity setting is the horizontal speed: 20 units at 10 per second make a
    // flight of 2 s.
    turret.setVelocity(fraction(10.f, 1.f, 30.f));
    turret.setArcPeak(fraction(4.f, 0.1f, 10.f));
    turret.setFireMaxCount(1);
    const glm::vec3 muzzle = turret.muzzle->position();
    const glm::vec3 target = muzzle + glm::vec3(0.f, 0.f, 20.f);
    addTarget("Castle", target);
    turret.startFire();
    world.frame(kStep);
    ASSERT_EQ(turret.fireCount(), 1);
    game::BallisticMotion& shot = *shots().at(0);
    const glm::vec3 launched = pendingImpulse(shot);
    EXPECT_NEAR(launched.x, 0.f, 1e-3f);
    // The peak of 4 comes halfway, after 1 s. Rising 4 in 1 s to a standstill takes a start of 8
    // and a gravity of 8, and the shot carries that gravity with it.
    EXPECT_NEAR(launched.y, 8.f, 1e-3f);
    EXPECT_NEAR(launched.z, 10.f, 1e-3f);
    EXPECT_NEAR(field(shot, "gravity"), 8.f, 1e-3f);
    EXPECT_FLOAT_EQ(field(shot, "_speedModifier"), 1.f);

    // The steps sit gravity·dt·t/2 below the exact parabola: 0.08 after 1 s, 0.16 after 2 s.
    testing_support::runFrames(world, 50, kStep);
    EXPECT_NEAR(shot.transform().position().y, muzzle.y + 4.f - 0.08f, 1e-2f);
    testing_support::runFrames(world, 50, kStep);
    EXPECT_NEAR(glm::length(shot.transform().position() - target), 0.16f, 1e-2f);
}

TEST_F(TurretTest, ItSearchesInTheEnginesOrderAndTurnsAboutTheVerticalOnly) {
    // Not the nearest: the first active object with the tag that carries a Target.
    addTarget("NoTarget", {0.f, 0.f, 8.f}, false);
    engine::GameObject& hidden = addTarget("Hidden", {0.f, 0.f, 9.f});
    hidden.setActive(false);
    // Made before Near, so it wins the search although it is farther away. It lies along +x, a
    // quarter turn from the start, and 12 up to show any tilt.
    engine::GameObject& far = addTarget("Far", {20.f, 12.f, 0.f});
    addTarget("Near", {0.f, 0.f, 5.f});
    Turret& turret = addTurret({0.f, 0.f, 0.f});
    turret.setTurnSpeed(1.f);
    turret.setFireMaxCount(10);
    turret.startFire();
    world.frame(1.f / 60.f);
    ASSERT_EQ(turret.currentTarget(), far.getComponent<game::Target>());

    engine::Transform& pivot = turret.muzzle->parent()->gameObject().transform();
    float lastYaw = 0.f;
    for (int i = 0; i < 120; ++i) {
        const float yaw = engine::eulerDegreesFromQuat(pivot.rotation()).y;
        // Each frame at most the fraction dt·turnSpeed of the way, never tilted toward the
        // target high above.
        EXPECT_GE(yaw, lastYaw - 1e-3f);
        // At turn speed 5 and 60 frames a second a frame covers 5 / 60 of the way, 7.5 degrees of
        // the full 90. The factor 1.6 raises the limit to 12 degrees.
        EXPECT_LE(yaw - lastYaw, 90.f * (5.f / 60.f) * 1.6f);
        EXPECT_NEAR(glm::dot(pivot.up(), glm::vec3(0.f, 1.f, 0.f)), 1.f, 1e-5f);
        lastYaw = yaw;
        world.frame(1.f / 60.f);
    }
    EXPECT_NEAR(lastYaw, 90.f, 1.f);

    // Deactivated targets are no longer found; the next search takes the next one.
    far.setActive(false);
    const int before = turret.fireCount();
    stepUntilShot(turret, before);
    EXPECT_EQ(turret.currentTarget()->gameObject().name, "Near");
}

TEST_F(TurretTest, ATargetDestroyedMidCycleIsReplacedAfterTheCoolDown) {
    engine::GameObject& first = addTarget("First", {0.f, 0.f, 12.f});
    addTarget("Second", {3.f, 0.f, 12.f});
    Turret& turret = addTurret({0.f, 0.f, 0.f});
    turret.setFireMaxCount(5);
    turret.startFire();
    world.frame(kStep);
    ASSERT_EQ(turret.fireCount(), 1);
    // Taken after the firing frame, so it is the clock time from which the cool-down is measured.
    const float firedAt = world.clock().time;
    // The target goes while the turret is cooling down. The next shot must come from a new search
    // and not from the old target.
    world.scene().destroy(first);
    stepUntilShot(turret, 1);
    EXPECT_EQ(turret.currentTarget()->gameObject().name, "Second");
    // Not before the cool-down was over.
    EXPECT_GT(world.clock().time, firedAt + 1.f / turret.rateOfFire());
}

TEST_F(TurretTest, AResetWithoutAllowancePausesAtOnceAndReopensTheStation) {
    Turret& turret = addTurret({0.f, 0.f, 0.f});
    addTarget("Castle", {0.f, 0.f, 10.f});
    turret.startFire();
    EXPECT_TRUE(station->isFire);
    // With an allowance of 0 a cleared count has already reached it, so resetFire pauses the
    // turret without waiting for a frame and releases the station.
    turret.setFireMaxCount(0);
    turret.resetFire();
    EXPECT_TRUE(turret.paused);
    EXPECT_FALSE(station->isFire);
    testing_support::runFrames(world, 30, kStep);
    EXPECT_TRUE(shots().empty());

    // Writing the count runs the same test; stopTurret pauses it outright.
    turret.setFireMaxCount(2);
    turret.startFire();
    // 1 of 2 shots used leaves the turret running; a count equal to the allowance would pause it.
    turret.setFireCount(1);
    EXPECT_FALSE(turret.paused);
    turret.stopTurret();
    EXPECT_TRUE(turret.paused);
}

TEST_F(TurretTest, AnArcherShootsOnlyWhileThePlayerLivesAndAimsAboveItsTarget) {
    auto& object = engine::instantiate(
        world.scene(),
        *engine::AssetCache::of(world).get<engine::Prefab>("prefabs/weapons/archer.json"));
    auto& archer = *object.getComponent<game::Archer>();
    archer.targetTag = "Player";
    // No startFire call follows: the archer is expected to begin by itself, unlike a turret, which
    // waits for its station.
    archer.setFireMaxCount(2);
    auto* player = game::GameManager::Instance(world.scene())->playerController.get();
    player->transform().setPosition({0.f, 0.f, 12.f});
    player->setIsLive(false);
    testing_support::runFrames(world, 10, kStep);
    EXPECT_EQ(archer.fireCount(), 0);
    EXPECT_EQ(archer.state, BallisticWeapon::State::Searching);

    player->setIsLive(true);
    // The player prefab has no Target; give it one.
    player->gameObject().addComponent<game::Target>();
    // One frame is enough to find the player and shoot, since the archer was left searching and
    // not cooling down.
    world.frame(kStep);
    ASSERT_EQ(archer.fireCount(), 1);
    // The aim point lies 1 above the player's origin.
    EXPECT_NEAR(glm::length(archer.aimPoint() -
                            (player->transform().position() + glm::vec3(0.f, 1.f, 0.f))),
                0.f, 1e-4f);
    EXPECT_TRUE(archer._animatorWeapon->isInState("Fire"));
    stepUntilShot(archer, 1);
    EXPECT_TRUE(archer.paused);  // allowance used: paused, with no station to call
}

// Outside the station rig, whose teardown refuses every logged error.
TEST(TurretSetUpFault, AGunWithoutItsAnimatorIsReportedAndKeepsItsRateOfFire) {
    testing_support::LogCapture log;
    engine::World world;
    game_rig::addGameManager(world.scene());
    auto& castle = world.scene().createObject("Castle");
    castle.tag = "Castle";
    castle.transform().setPosition({0.f, 0.f, 12.f});
    castle.addComponent<game::Target>();
    auto& turret =
        *engine::instantiate(world.scene(), *engine::AssetCache::of(world).get<engine::Prefab>(
                                                "prefabs/weapons/turret.json"))
             .getComponent<Turret>();
    // Takes the gun's animator away before the first shot, so the fault shows up while firing and
    // not while loading.
    turret._animatorWeapon.reset(nullptr);
    turret.setFireMaxCount(5);
    turret.startFire();
    testing_support::runFrames(world, 30, kStep);
    // In these 0.6 s a single shot is expected: the fault must not skip the cool-down, or the
    // turret would fire again within the run.
    EXPECT_EQ(turret.fireCount(), 1);
    // Exactly one error shows that the fault is logged for the shot and not repeated every frame.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("Turret"), std::string::npos) << log.errors()[0];
}

}  // namespace
}  // namespace turret_test
