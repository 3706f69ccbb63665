#pragma once

// Units and targets built in code for the unit AI tests: a unit with the game's animation
// controller, vision on the target layer, a navigation agent walking straight (no mesh is baked)
// and a trigger capsule.

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/ai/ai_vision.h"
#include "game/ai/entity_status.h"

namespace unit_rig {

constexpr int kUnitLayer = 10;
constexpr int kTargetLayer = 11;
constexpr float kDt = 1.f / 60.f;

// Adds everything a unit carries except its controller, which the test picks.
inline engine::GameObject& unitBody(
    engine::World& world, const std::string& name,
    const std::string& controllerAsset = "assets/anim/unit_melee.json") {
    engine::GameObject& o = world.scene().createObject(name);
    o.layer = kUnitLayer;
    auto& vision = o.addComponent<game::AISystem::AIVision>();
    vision.visionRadius = 12.f;
    vision.visionAngle = 360.f;
    vision.attackRange = 2.f;
    vision.targetMask.bits = 1u << kTargetLayer;
    o.addComponent<game::AISystem::EntityStatus>();
    auto& animator = o.addComponent<engine::Animator>();
    animator.controller =
        engine::AssetCache::of(world).get<engine::AnimatorController>(controllerAsset);
    // As in the unit prefabs, the pose moves a model child, not the object the agent walks.
    animator.model = &world.scene().createObject("Model", &o.transform()).transform();
    o.addComponent<engine::NavAgent>().speed = 2.f;
    auto& body = o.addComponent<engine::CapsuleCollider>();
    body.isTrigger = true;
    return o;
}

// Something a unit may pick: a status and a sphere on the target layer.
inline engine::GameObject& target(engine::World& world, const std::string& name, glm::vec3 at) {
    engine::GameObject& o = world.scene().createObject(name);
    o.layer = kTargetLayer;
    o.transform().setPosition(at);
    o.addComponent<game::AISystem::EntityStatus>();
    o.addComponent<engine::SphereCollider>().isTrigger = true;
    return o;
}

}  // namespace unit_rig
