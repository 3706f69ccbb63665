#pragma once

// What the siege benchmarks build from the game's own components: the managers of a level,
// castle volumes, shots in flight and the turret play that keeps them flying.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/core/game_manager.h"
#include "game/player/health.h"
#include "game/resources/game_settings_data.h"
#include "game/utilities/set_physics_layers_matrix.h"
#include "game/weapons/ballistic_motion.h"
#include "game/weapons/bullet.h"

namespace siege {

// Where a shot leaves from and how hard it is thrown.
struct Launch {
    glm::vec3 from, velocity;
};
using LaunchRule = Launch (*)(engine::Random&);

// Plays the turrets: a shot that has come down is launched again by its rule, so the number in
// flight stays constant without creating objects.
class Relauncher : public engine::Component {
  public:
    LaunchRule rule = nullptr;
    std::vector<engine::Ref<game::BallisticMotion>> shots;
    engine::Random random{7};

    void launch(game::BallisticMotion& m) {
        const Launch l = rule(random);
        m.Initialize(l.from, 9.81f, 1.f);
        m.AddImpulse(l.velocity);
    }
    void fixedUpdate() override {
        for (auto& s : shots)
            if (game::BallisticMotion* m = s.get(); m && m->transform().position().y < 0.f)
                launch(*m);
    }
};

// The game manager with its settings, the layer matrix and the folder shots belong to.
inline void addManagers(engine::Scene& scene) {
    auto& managers = scene.createObject("Managers");
    managers.addComponent<game::GameManager>().gameSettings =
        std::make_shared<game::GameSettingsData>();
    scene.createObject("Physics").addComponent<game::SetPhysicsLayersMatrix>();
    scene.createObject("Projectiles").tag = "Projectiles";
}

// A castle volume: a box trigger with a health. Shots aim at the player, so every contact takes
// the health's mismatch path and the shots fly on.
inline engine::GameObject& addCastleVolume(engine::Scene& scene, const glm::vec3& at,
                                           const glm::vec3& size) {
    auto& castle = scene.createObject("Castle");
    castle.tag = "Castle";
    castle.transform().setPosition(at);
    auto& volume = castle.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = size;
    castle.addComponent<game::Health>().useHPBar = false;
    return castle;
}

// The launcher and its shots: trigger spheres launched by `rule`, shot i already `i % spread`
// steps into its flight so the field is full from the start.
inline Relauncher& addShots(engine::Scene& scene, LaunchRule rule, int count, float radius,
                            int spread) {
    auto& launcher = scene.createObject("Launcher").addComponent<Relauncher>();
    launcher.rule = rule;
    launcher.shots.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto& shot = scene.createObject("Shot");
        shot.layer = game::SetPhysicsLayersMatrix::kLayer;
        auto& motion = shot.addComponent<game::BallisticMotion>();
        shot.addComponent<game::Bullet>().Initialize(10, "Player");
        auto& sphere = shot.addComponent<engine::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = radius;
        launcher.launch(motion);
        for (int k = 0; k < i % spread; ++k) motion.fixedUpdate();
        launcher.shots.emplace_back(&motion);
    }
    return launcher;
}

}  // namespace siege
