/*
 * Exercises the Health component in a running world: damage, healing, regeneration, respawn, the
 * slider bar and the colour flash, and at the end projectile hits. HealthRig wires the objects
 * while the scene is under construction, activates them, subscribes to the two events and runs one
 * frame, so each test starts with a started component. A test then calls Health directly, advances
 * time with runFor or single frames, and reads back hit points, slider, model colour and the event
 * journal. Settings must go in through the configure callback when they have to be in place before
 * activation. The projectile test builds its own world because it needs a physics body and
 * collider on the target.
 */
#include "game/player/health.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_widgets.h"
#include "support/game_rig.h"

namespace {

using game::Health;
using game_rig::runFor;
using game_rig::setField;

// The target of the respawn event.
class RespawnProbe : public engine::Component {
  public:
    int respawns = 0;
    void Respawned() { ++respawns; }
};
// The rig binds the respawn event by the string "Respawned", so the method has to be registered
// under exactly that name.
const engine::TypeRegistration<RespawnProbe> probeType("RespawnProbe",
                                                       [](engine::TypeBuilder<RespawnProbe>& t) {
                                                           t.base<engine::Component>();
                                                           t.method<&RespawnProbe::Respawned>(
                                                               "Respawned");
                                                       });

// Red is the weakest channel and blue the strongest, so a flash towards red or white shows up as a
// clear rise in r from 0.2.
const engine::Color kModelColor{0.2f, 0.4f, 0.8f, 1.f};

// A character with a health bar, a model renderer and a heal effect, built before it goes live.
struct HealthRig {
    engine::World world;
    game::GameManager* gm = nullptr;
    engine::GameObject* player = nullptr;
    Health* health = nullptr;
    engine::GameObject* bar = nullptr;
    engine::UISlider* slider = nullptr;
    engine::MeshRenderer* model = nullptr;
    engine::GameObject* healEffect = nullptr;
    RespawnProbe* probe = nullptr;
    // Events in the order they were raised, each damage entry with the hit points and death flag
    // read at that moment, such as "damage:70" or "damage:0:dead".
    std::vector<std::string> journal;

    // Runs the callback on Health before the component goes live, so start already sees settings
    // such as autoHide or the regeneration fields.
    template <class Configure>
    explicit HealthRig(Configure configure) {
        engine::Scene& scene = world.scene();
        {
            // The scope closes before activateAll, so bar, model, heal effect and respawn target
            // are all assigned by the time the components wake.
            engine::Scene::Construction building(scene);
            gm = &game_rig::addGameManager(scene);
            player = &scene.createObject("Player");
            player->tag = "Player";
            bar = &scene.createObject("HPBar", &player->transform());
            slider = &bar->addComponent<engine::UISlider>();
            engine::GameObject& body = scene.createObject("Body", &player->transform());
            model = &body.addComponent<engine::MeshRenderer>();
            model->color = kModelColor;
            healEffect = &scene.createObject("HealEffect", &player->transform());
            // Starts inactive, so finding it active later shows that healing switched it on.
            healEffect->setActive(false);
            probe = &player->addComponent<RespawnProbe>();
            health = &player->addComponent<Health>();
            health->hpBarContainer = bar;
            health->hpBarSlider = slider;
            health->modelSkinnedMeshRenderer = model;
            health->healEffect = healEffect;
            health->_respawnEvent.add(*probe, "Respawned");
            configure(*health);
        }
        scene.activateAll();
        // The handler queries Health from inside the event. The journal therefore also proves that
        // hit points and IsDead are already updated when the event is raised.
        health->OnTakeDamage.subscribe(this, [this] {
            journal.push_back(std::string("damage:") + std::to_string(health->GetHealth()) +
                              (health->IsDead() ? ":dead" : ""));
        });
        health->OnDeath.subscribe(this, [this] { journal.push_back("death"); });
        world.frame(1.f / 60.f);  // start
    }
    HealthRig() : HealthRig([](Health&) {}) {}
};

// A new rig per case keeps damage from adding up. A hit of 150 on 100 hit points ends at 0, not at
// -50, and the damage entry with the dead flag comes before the death entry.
TEST(Health, DamageRaisesTakeDamageThenDeathInOneCall) {
    struct Case {
        int damage;
        int hitPoints;
        std::vector<std::string> journal;
    };
    const Case cases[] = {
        {30, 70, {"damage:70"}},
        {150, 0, {"damage:0:dead", "death"}},
        {100, 0, {"damage:0:dead", "death"}},
        // No upper clamp: a negative damage raises the hit points past the maximum.
        {-20, 120, {"damage:120"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("damage " + std::to_string(c.damage));
        HealthRig rig;
        rig.health->TakeDamage(c.damage);
        EXPECT_EQ(rig.health->GetHealth(), c.hitPoints);
        EXPECT_EQ(rig.health->IsDead(), c.hitPoints == 0);
        EXPECT_EQ(rig.journal, c.journal);
    }
}

// AddHealth applies no game limits, only those of int: 100 + INT_MAX would overflow by 100 and has
// to stop at INT_MAX, and -100 + INT_MIN has to stop at INT_MIN.
TEST(Health, AddHealthIsUnclampedButNeverWraps) {
    struct Case {
        int start;
        int added;
        int expect;
    };
    const Case cases[] = {
        {100, 50, 150},            // past the maximum: no clamp
        {10, -30, -20},            // below zero too
        {100, INT_MAX, INT_MAX},   // saturates instead of wrapping negative
        {-100, INT_MIN, INT_MIN},  // and instead of wrapping positive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.added));
        HealthRig rig;
        // Writes the field directly: going through TakeDamage would put an entry in the journal
        // and could not produce a negative start, since damage stops at 0.
        setField(*rig.health, "_hitPoints", c.start);
        rig.health->AddHealth(c.added);
        EXPECT_EQ(rig.health->GetHealth(), c.expect);
        EXPECT_TRUE(rig.journal.empty());  // healing is not damage
    }
}

// Being dead does not block further damage events. Subscribers to OnDeath must therefore cope with
// a second call for an owner that is already at 0. The second hit also covers the overload with
// two vectors, which has to raise the same events.
TEST(Health, DamageOnTheDeadRaisesBothEventsAgain) {
    HealthRig rig;
    rig.health->TakeDamage(150);
    rig.health->TakeDamage(5, glm::vec3(1.f), glm::vec3(0.f, 0.f, 1.f));
    EXPECT_EQ(rig.journal,
              (std::vector<std::string>{"damage:0:dead", "death", "damage:0:dead", "death"}));
}

TEST(Health, BarSlidesToTheNewValueInOneSecond) {
    HealthRig rig;
    // Without any damage yet, these values show that start fills the slider's range and value from
    // the hit points.
    EXPECT_FLOAT_EQ(rig.slider->maxValue, 100.f);
    EXPECT_FLOAT_EQ(rig.slider->value, 100.f);
    EXPECT_TRUE(rig.bar->activeSelf());

    rig.health->TakeDamage(30);
    EXPECT_FLOAT_EQ(rig.slider->value, 100.f);  // the bar moves in the tween stage, not in the call
    runFor(rig.world, 0.5f);
    // easeOutQuart at half time gives 1 - 0.5^4 = 0.9375, so the bar stands near 100 - 30 * 0.9375
    // = 71.9, inside the 70 to 80 window. A linear slide would still be at 85.
    EXPECT_LT(rig.slider->value, 80.f);  // easeOutQuart: most of the way after half the time
    EXPECT_GT(rig.slider->value, 70.f);
    runFor(rig.world, 0.5f);
    EXPECT_FLOAT_EQ(rig.slider->value, 70.f);
}

TEST(Health, AutoHideHidesTheBarAfterTheSlideAndTheDelay) {
    HealthRig rig([](Health& h) {
        h.autoHide = true;
        h.autoHideTime = 1.f;
    });
    // With autoHide set, the bar is already hidden after start and comes back when damage arrives.
    EXPECT_FALSE(rig.bar->activeSelf());
    rig.health->TakeDamage(10);
    rig.world.frame(1.f / 60.f);
    EXPECT_TRUE(rig.bar->activeSelf());
    // About 1.82 s have passed since the hit here, short of the 2 s total. The next 0.3 s bring it
    // to about 2.12 s, past the hide check.
    runFor(rig.world, 1.8f);  // 1 s slide, then 1 s before the hide check
    EXPECT_TRUE(rig.bar->activeSelf());
    runFor(rig.world, 0.3f);
    EXPECT_FALSE(rig.bar->activeSelf());
}

// Checks that a hit during a flash leaves the running flash alone, so the colour it returns to is
// still the model's own.
TEST(Health, DamageFlashDoesNotRestartWhileItRuns) {
    HealthRig rig([](Health& h) {
        h.autoBlink = true;
        h.blinkColor = engine::Color{1.f, 0.f, 0.f, 1.f};
    });
    rig.health->TakeDamage(10);
    rig.world.frame(1.f / 60.f);
    EXPECT_TRUE(rig.health->blinking());
    // Short enough to stop while the flash is under way, which the raised red value below confirms
    // before the second hit lands.
    runFor(rig.world, 0.05f);
    const engine::Color midway = rig.model->color;
    EXPECT_GT(midway.r, kModelColor.r);
    // A second hit mid-flash: a restarted flash would start from the half-red colour and come
    // back to it, leaving the model tinted for good.
    rig.health->TakeDamage(10);
    runFor(rig.world, 0.3f);
    EXPECT_FALSE(rig.health->blinking());
    // Red rises and blue falls in a red flash, so checking both channels catches a tint left over
    // in either direction.
    EXPECT_NEAR(rig.model->color.r, kModelColor.r, 1e-5f);
    EXPECT_NEAR(rig.model->color.b, kModelColor.b, 1e-5f);
}

TEST(Health, RegenerationRateReadsHitPointsPerSecond) {
    HealthRig rig;
    // The raw value is limited to 0..1 and then mapped linearly onto 0.1 to 20 points per second:
    // 0.5 gives 0.1 + 0.5 * 19.9 = 10.05, while 2 reads as 1 and -1 as 0.
    for (auto [raw, perSecond] :
         {std::pair{0.f, 0.1f}, {0.5f, 10.05f}, {1.f, 20.f}, {2.f, 20.f}, {-1.f, 0.1f}}) {
        rig.health->setHealthRegenerationRate(raw);
        EXPECT_NEAR(rig.health->healthRegenerationRate(), perSecond, 1e-5f) << raw;
    }
}

TEST(Health, RegeneratesWholePointsAfterTheDelayDuringGameStart) {
    HealthRig rig([](Health& h) {
        h.autoRegenerate = true;
        // A raw rate of 0.5 means 10.05 hit points per second, which the timings below rely on.
        setField(h, "_healthRegenerationRate", 0.5);
        setField(h, "regenerationDelay", 1.0);
    });
    rig.gm->StartGame();
    rig.health->TakeDamage(30);
    EXPECT_FALSE(rig.healEffect->activeSelf());
    // Still inside the 1 s delay, so not a single point may have come back.
    runFor(rig.world, 0.95f);
    EXPECT_EQ(rig.health->GetHealth(), 70);

    // The first 0.05 s use up the rest of the delay, and the following second restores about 10
    // points, from 70 to 80. The tolerance of 1 allows for whole points and frame boundaries.
    runFor(rig.world, 0.05f + 1.f);  // one second of regeneration
    EXPECT_NEAR(rig.health->GetHealth(), 80, 1);
    EXPECT_FLOAT_EQ(rig.slider->value,
                    static_cast<float>(rig.health->GetHealth()));  // the bar follows at once
    EXPECT_TRUE(rig.healEffect->activeSelf());
    EXPECT_LT(rig.health->regeneratedFraction(), 1.f);

    // Hit points rise one at a time, never in jumps.
    int last = rig.health->GetHealth();
    // At 10.05 points per second a frame of 1/60 s earns about 0.17 points, so a rise of more than
    // one per frame would mean that points were handed out in a batch.
    for (int i = 0; i < 60; ++i) {
        rig.world.frame(1.f / 60.f);
        EXPECT_LE(rig.health->GetHealth() - last, 1);
        last = rig.health->GetHealth();
    }

    // The 30 lost points need about 3 s at this rate. About 2 s of regeneration have run by now,
    // so 2.5 s more leaves a wide margin.
    runFor(rig.world, 2.5f);
    EXPECT_EQ(rig.health->GetHealth(), 100);
    // Reaching the maximum ends the cycle: bar and heal effect go off and lastDamageTime falls
    // back to -1.
    EXPECT_FALSE(rig.bar->activeSelf());
    EXPECT_FALSE(rig.healEffect->activeSelf());
    EXPECT_FLOAT_EQ(rig.health->lastDamageTime(), -1.f);
}

// Each block keeps regeneration switched on and changes one blocking condition: game not started,
// game won, or hit points at 0.
TEST(Health, NoRegenerationOutsideGameStartOrAtZero) {
    const auto regenerating = [](Health& h) {
        h.autoRegenerate = true;
        setField(h, "_healthRegenerationRate", 0.5);
    };
    {
        SCOPED_TRACE("start panel");
        HealthRig rig(regenerating);
        rig.health->TakeDamage(30);
        runFor(rig.world, 3.f);
        EXPECT_EQ(rig.health->GetHealth(), 70);
    }
    {
        SCOPED_TRACE("won");
        HealthRig rig(regenerating);
        rig.gm->StartGame();
        rig.health->TakeDamage(30);
        rig.gm->WinGame();
        runFor(rig.world, 3.f);
        EXPECT_EQ(rig.health->GetHealth(), 70);
    }
    {
        SCOPED_TRACE("dead");
        HealthRig rig(regenerating);
        // The game is running in this block, so zero hit points are the one thing left to hold
        // regeneration back.
        rig.gm->StartGame();
        rig.health->TakeDamage(100);
        runFor(rig.world, 3.f);
        EXPECT_EQ(rig.health->GetHealth(), 0);
    }
}

TEST(Health, DamageDuringRegenerationRestartsTheQuietTime) {
    HealthRig rig([](Health& h) {
        h.autoRegenerate = true;
        setField(h, "_healthRegenerationRate", 0.5);
        setField(h, "regenerationDelay", 1.0);
    });
    rig.gm->StartGame();
    rig.health->TakeDamage(30);
    // One second of delay plus half a second of regeneration gives about 5 points, so healed is
    // near 75.
    runFor(rig.world, 1.5f);
    const int healed = rig.health->GetHealth();
    // Stops the test here if nothing was healed, since the checks below would then say nothing
    // about interrupting regeneration.
    ASSERT_GT(healed, 70);
    rig.health->TakeDamage(10);
    EXPECT_FLOAT_EQ(rig.health->regeneratedFraction(), 0.f);
    EXPECT_FALSE(rig.healEffect->activeSelf());
    // Shorter than the 1 s delay counted from the second hit. Counted from the first hit the delay
    // would be long over, and the hit points would rise above healed - 10.
    runFor(rig.world, 0.9f);
    EXPECT_EQ(rig.health->GetHealth(), healed - 10);
}

TEST(Health, NegativeHealIsRefused) {
    HealthRig rig;
    rig.health->TakeDamage(30);
    // Caught by hand because both the message and the parameter name are checked. FAIL leaves the
    // test if no exception comes.
    try {
        rig.health->Heal(-1);
        FAIL() << "Heal(-1) was accepted";
    } catch (const game::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Healed amount must be greater or equal to 0");
        EXPECT_EQ(e.paramName(), "amount");
    }
    EXPECT_EQ(rig.health->GetHealth(), 70);
    EXPECT_TRUE(rig.healEffect->activeSelf());  // switched on before the check, as designed

    // 70 + 500 stops at 100, unlike AddHealth, which goes past the maximum.
    rig.health->Heal(500);
    EXPECT_EQ(rig.health->GetHealth(), 100);  // clamped to the maximum
}

TEST(Health, RespawnsAfterRespawnTimeWithAWhiteDoubleFlash) {
    HealthRig rig([](Health& h) {
        h.autoBlink = true;
        h.autoRespawn = false;  // respawning depends on respawnTime alone
        setField(h, "respawnTime", 3.0);
    });
    rig.health->TakeDamage(150);
    runFor(rig.world, 2.9f);
    EXPECT_EQ(rig.health->GetHealth(), 0);
    EXPECT_EQ(rig.probe->respawns, 0);
    // The extra frame covers rounding in the summed frame times, which could otherwise leave the
    // counter just short of 3 s.
    runFor(rig.world, 0.1f + 1.f / 60.f);
    EXPECT_EQ(rig.health->GetHealth(), 100);
    EXPECT_EQ(rig.probe->respawns, 1);
    EXPECT_FLOAT_EQ(rig.health->respawnTimeCounter(), 0.f);

    // Two round trips of 0.4 s legs: white at 0.4 s and 1.2 s, the model's colour at 0.8 s and 1.6
    // s.
    runFor(rig.world, 0.4f);
    // Loose bounds, because the frames need not land exactly on the turning points of the flash.
    EXPECT_GT(rig.model->color.r, 0.9f);
    EXPECT_TRUE(rig.health->blinking());
    runFor(rig.world, 0.4f);
    EXPECT_LT(rig.model->color.r, 0.4f);
    runFor(rig.world, 0.4f);
    EXPECT_GT(rig.model->color.r, 0.9f);
    // Brings the total to 1.65 s after the respawn check, just past the end of the second round
    // trip at 1.6 s.
    runFor(rig.world, 0.45f);
    EXPECT_FALSE(rig.health->blinking());
    EXPECT_NEAR(rig.model->color.r, kModelColor.r, 1e-5f);
    EXPECT_EQ(rig.probe->respawns, 1);
}

// Leaves respawnTime at its default, with which 5 s pass and the respawn event is not raised.
TEST(Health, WithoutRespawnTimeTheOwnerStaysDead) {
    HealthRig rig;
    rig.health->TakeDamage(150);
    runFor(rig.world, 5.f);
    EXPECT_EQ(rig.health->GetHealth(), 0);
    EXPECT_EQ(rig.probe->respawns, 0);
}

}  // namespace

#include "engine/io/asset_cache.h"
#include "engine/io/instantiate.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/weapons/bullet.h"

namespace {

// A target with a solid body meets the game's projectile prefab flying through it.
TEST(Health, ProjectilesDamageOnlyTheirTargetTagAndOnlyTheLiving) {
    // Each case fires one shot of 25 damage: a hit takes 100 to 75 and uses up the shot, while in
    // the other two cases the shot must come out on the far side intact.
    struct Case {
        const char* name;
        const char* targetTag;
        int startHitPoints;
        int expectHitPoints;
        bool consumed;
    };
    const Case cases[] = {
        {"matching tag", "Castle", 100, 75, true},
        {"other tag passes through", "Player", 100, 100, false},
        {"matching tag at 0 passes through", "Castle", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        engine::Scene& scene = world.scene();
        Health* health = nullptr;
        {
            engine::Scene::Construction building(scene);
            game_rig::addGameManager(scene);
            engine::GameObject& castle = scene.createObject("Castle");
            castle.tag = "Castle";
            auto& body = castle.addComponent<engine::Rigidbody>();
            // Kinematic, so neither gravity nor the shot can push the target off the path.
            body.isKinematic = true;
            castle.addComponent<engine::BoxCollider>().size = glm::vec3(2.f);
            health = &castle.addComponent<Health>();
            // This scene has no bar or slider to assign, so the bar is switched off before the
            // component starts.
            health->useHPBar = false;
            setField(*health, "_hitPoints", c.startHitPoints);
        }
        scene.activateAll();
        int damageEvents = 0;
        // The address of the counter serves as the subscriber key, as this test has no object of
        // its own to pass.
        health->OnTakeDamage.subscribe(&damageEvents, [&] { ++damageEvents; });
        world.frame(1.f / 60.f);

        auto prefab = engine::AssetCache::of(world).get<engine::Prefab>("prefabs/projectile.json");
        engine::GameObject& shot = engine::instantiate(world.scene(), *prefab);
        shot.getComponent<game::Bullet>()->Initialize(25, c.targetTag);
        // Turns false once the shot is destroyed, which ends the loop below and tells consumed
        // shots from those that passed through.
        engine::Ref<engine::GameObject> alive(&shot);
        for (int i = 0; i <= 20 && alive; ++i) {
            // Places the shot by hand from x = -5 to 5 in steps of 0.5. The box reaches from -1 to
            // 1, so several of the positions lie inside it and the target cannot be skipped
            // between two frames.
            alive->transform().setPosition({-5.f + 0.5f * static_cast<float>(i), 0.f, 0.f});
            world.frame(1.f / 60.f);
        }
        EXPECT_EQ(health->GetHealth(), c.expectHitPoints);
        EXPECT_EQ(damageEvents, c.consumed ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(alive), !c.consumed);
    }
}

}  // namespace
