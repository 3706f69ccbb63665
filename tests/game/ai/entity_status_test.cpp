/*
 * Drives one unit's EntityStatus directly and checks its health arithmetic, its death event and
 * the damage it deals. SetUp subscribes a counting listener on the same object and runs a
 * zero-length frame, so the tests start from a unit that has already been through a frame. Tests
 * then write fields or call takeDamage, and step the world when the death event is due.
 */
#include "game/ai/entity_status.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "support/game_rig.h"

namespace {

using game::AISystem::EntityStatus;

struct DeathListener : engine::Component {
    int deaths = 0;
    void heard() { ++deaths; }
};

struct EntityStatusTest : ::testing::Test {
    engine::World world;
    engine::GameObject& unit = world.scene().createObject("Unit");
    EntityStatus& status = unit.addComponent<EntityStatus>();
    DeathListener& listener = unit.addComponent<DeathListener>();

    void SetUp() override {
        status.onDeath.subscribe<&DeathListener::heard>(&listener);
        world.frame(0.f);
    }
};

TEST_F(EntityStatusTest, DamageLowersHealthUnclampedAndInvulnerabilityIgnoresIt) {
    struct Case {
        float health;
        bool invulnerable;
        float damage;
        float after;
        bool dead;
    };
    const Case cases[] = {
        {100.f, false, 13.f, 87.f, false},
        {13.f, false, 13.f, 0.f, true},  // exactly 0 counts as dead
        {5.f, false, 13.f, -8.f, true},
        {5.f, true, 13.f, 5.f, false},
    };
    // One status serves every row with no frame between them: it is dead at -8 after the third
    // row, yet alive again once the fourth sets health to 5.
    for (const Case& c : cases) {
        status.health = c.health;
        status.isInvulnerable = c.invulnerable;
        status.takeDamage(c.damage);
        EXPECT_FLOAT_EQ(status.health, c.after);
        EXPECT_EQ(status.isDead(), c.dead);
    }
}

TEST_F(EntityStatusTest, DeathIsRaisedOnceAtTheNextUpdate) {
    status.takeDamage(100.f);
    EXPECT_EQ(listener.deaths, 0);  // damage itself raises nothing
    world.frame(1.f / 60.f);
    EXPECT_EQ(listener.deaths, 1);
    EXPECT_EQ(game_rig::getField(status, "_deadLock"), true);

    // A listener that joins after the death must hear nothing, and more damage to the dead unit
    // must not raise the event again in the five frames that follow.
    DeathListener& late = unit.addComponent<DeathListener>();
    status.onDeath.subscribe<&DeathListener::heard>(&late);
    status.takeDamage(10.f);
    testing_support::runFrames(world, 5);
    EXPECT_EQ(listener.deaths, 1);
    EXPECT_EQ(late.deaths, 0);
}

TEST_F(EntityStatusTest, DealDamageAddsTheLastBonusAnswer) {
    EXPECT_FLOAT_EQ(status.dealDamage(nullptr), 13.f);
    engine::Transform* asked = nullptr;
    status.getAdditionalDamage.subscribe(this, [&](engine::Transform* t) {
        asked = t;
        return 100.f;
    });
    // Both subscribers are called, as `asked` shows, but only the later answer counts: 13 + 2 =
    // 15, not 13 + 100 + 2 = 115.
    status.getAdditionalDamage.subscribe(&listener, [](engine::Transform*) { return 2.f; });
    EXPECT_FLOAT_EQ(status.dealDamage(&unit.transform()), 15.f);
    EXPECT_EQ(asked, &unit.transform());
}

}  // namespace
