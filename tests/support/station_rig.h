#pragma once

// A level with the game manager, the real player prefab and stations built in code, for the
// station tests. The trigger volume is driven by hand: `stayFor` calls the station's stay hook
// after every frame, as one physics step per frame would.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type_builder.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"
#include "game/resources/game_settings_data.h"
#include "game/resources/resource_component.h"
#include "game/resources/resource_data.h"
#include "game/resources/stack_controller.h"
#include "game/stations/area_component.h"
#include "support/test_support.h"

namespace station_rig {

// Bound to a station's events, it records each call in one shared journal.
class EventProbe : public engine::Component {
  public:
    std::vector<std::string>* journal = nullptr;
    void onBuild() { journal->push_back("build"); }
    void onWork() { journal->push_back("work"); }
    void onStop() { journal->push_back("stop"); }
};

inline const engine::TypeRegistration<EventProbe> probeRegistration(
    "StationEventProbe", [](engine::TypeBuilder<EventProbe>& t) {
        t.base<engine::Component>()
            .method<&EventProbe::onBuild>("onBuild")
            .method<&EventProbe::onWork>("onWork")
            .method<&EventProbe::onStop>("onStop");
    });

inline game::Stack record(const std::shared_ptr<game::ResourceData>& kind, int required,
                          int received = 0) {
    game::Stack r(kind, received);
    r._resourceName = kind->resourceName;
    r.setResourceBuildRequiredCount(required);
    return r;
}

struct StationRig : ::testing::Test {
    testing_support::LogCapture log;
    std::vector<std::string> journal;  // before the world, whose teardown may still write here
    engine::World world;
    std::shared_ptr<game::ResourceData> wood =
        engine::AssetCache::of(world).get<game::ResourceData>("assets/resources/wood.json");
    std::shared_ptr<game::ResourceData> stone =
        engine::AssetCache::of(world).get<game::ResourceData>("assets/resources/stone.json");
    game::StackController* stack = nullptr;
    engine::Collider* playerCollider = nullptr;

    void SetUp() override {
        engine::Scene& s = world.scene();
        auto& managers = s.createObject("Managers");
        auto& gm = managers.addComponent<game::GameManager>();
        gm.gameSettings =
            engine::AssetCache::of(world).get<game::GameSettingsData>("assets/settings.json");
        auto& player = engine::instantiate(
            world.scene(),
            *engine::AssetCache::of(world).get<engine::Prefab>("prefabs/player.json"));
        gm.playerController.reset(player.getComponent<game::PlayerController>());
        stack = player.getComponent<game::StackController>();
        playerCollider = player.getComponent<engine::Collider>();
        world.frame(0.f);
    }
    // A station that reaches a missing reference logs it; none of these set-ups may.
    void TearDown() override {
        for (const std::string& e : log.errors()) ADD_FAILURE() << e;
    }

    // Puts `n` items of a kind on the player's back, as a pickup would.
    void carry(const std::shared_ptr<game::ResourceData>& kind, int n) {
        for (int i = 0; i < n; ++i) {
            auto& item =
                engine::instantiate(world.scene(), kind->resourceModel,
                                    stack->transform().position(), glm::quat(1.f, 0.f, 0.f, 0.f));
            auto* resource = item.getComponent<game::ResourceComponent>();
            resource->set_thisResource(kind);
            resource->stackControlSet(*stack);
            resource->sendToPlayer(stack->stackCounter);
            stack->addResource(kind, 1, item);
        }
    }

    int carried(const std::shared_ptr<game::ResourceData>& kind) const {
        return game::Stack::find(stack->_stack, kind->resourceName)->resourceCount();
    }

    // Every object of the scene with this name that is not about to be destroyed.
    int countLive(const std::string& name) {
        int n = 0;
        for (const auto& o : world.scene().objects())
            n += o->name == name && !o->isDestroyPending() ? 1 : 0;
        return n;
    }

    struct Parts {
        engine::GameObject* root = nullptr;
        engine::GameObject* model = nullptr;
        engine::GameObject* blueprint = nullptr;
        engine::GameObject* panel = nullptr;
        engine::GameObject* rows = nullptr;
        engine::GameObject* area = nullptr;
        engine::Animator* worker = nullptr;
    };
    Parts parts;

    // A station of type S wired as its prefab wires it, with the probe on its three events;
    // `setUp` runs before the station is created (its Initialization runs then).
    template <class S>
    S& addStation(const std::function<void(S&)>& setUp) {
        engine::Scene& s = world.scene();
        S* station = nullptr;
        {
            engine::Scene::Construction building(s);
            parts.root = &s.createObject("Station");
            engine::Transform& root = parts.root->transform();
            root.setPosition({4.f, 0.f, 6.f});
            parts.model = &s.createObject("Model", &root);
            parts.model->setActive(false);
            parts.blueprint = &s.createObject("Blueprint", &root);
            parts.panel = &s.createObject("Panel", &root);
            parts.panel->setActive(false);
            parts.rows = &s.createObject("Rows", &parts.panel->transform());
            parts.area = &s.createObject("Area", &root);
            parts.area->addComponent<game::AreaComponent>();
            auto& workerObject = s.createObject("Worker", &root);
            parts.worker = &workerObject.addComponent<engine::Animator>();
            parts.worker->controller =
                engine::AssetCache::of(world).get<engine::AnimatorController>(
                    "assets/anim/worker.json");
            auto& container = s.createObject("StackContainer", &root);

            station = &parts.root->addComponent<S>();
            station->stackContainer = &container.transform();
            station->modelContainer = &parts.model->transform();
            station->modelBlueprintContainer = &parts.blueprint->transform();
            station->areaVisual = parts.area;
            station->resourceRequiredUIContainer = parts.panel;
            station->resourceTextContainer = parts.rows;
            station->resourceTextPrefab.prefab = engine::AssetCache::of(world).get<engine::Prefab>(
                "prefabs/stations/requirement_row.json");
            station->buildEffect.prefab = engine::AssetCache::of(world).get<engine::Prefab>(
                "prefabs/stations/build_effect.json");
            station->_workerAnimator = parts.worker;
            auto& probe = parts.root->addComponent<EventProbe>();
            probe.journal = &journal;
            station->_buildEvent.add(probe, "onBuild");
            station->_workEvent.add(probe, "onWork");
            station->_stopEvent.add(probe, "onStop");
            station->isActive = true;
            setUp(*station);
        }
        s.activate(*parts.root);
        return *station;
    }

    // The texts of the panel's live rows, bottom row first.
    std::vector<std::string> rowTexts() const {
        std::vector<std::string> out;
        for (engine::Transform* row : parts.rows->transform().children())
            if (!row->gameObject().isDestroyPending())
                out.push_back(row->getChild(0)->gameObject().getComponent<engine::UIText>()->text);
        return out;
    }
    std::vector<float> rowHeights() const {
        std::vector<float> out;
        for (engine::Transform* row : parts.rows->transform().children())
            if (!row->gameObject().isDestroyPending()) out.push_back(row->localPosition().y);
        return out;
    }

    // Frames of 1/60 s with the player standing in the station's area.
    template <class S>
    void stayFor(S& station, float seconds) {
        const float until = world.clock().time + seconds - 1.f / 120.f;
        while (world.clock().time < until) {
            world.frame(1.f / 60.f);
            station.onTriggerStay(*playerCollider);
        }
    }
    // Frames of 1/60 s with nobody in the area.
    void idleFor(float seconds) {
        const float until = world.clock().time + seconds - 1.f / 120.f;
        while (world.clock().time < until) world.frame(1.f / 60.f);
    }
};

}  // namespace station_rig
