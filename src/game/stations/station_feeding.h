#pragma once

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/io/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/routine/routines.h"
#include "engine/tween/tween.h"
#include "game/cameras/camera_focus.h"
#include "game/core/better_wait_for_seconds.h"
#include "game/core/game_manager.h"
#include "game/core/tag_manager.h"
#include "game/player/player_controller.h"
#include "game/resources/resource_component.h"
#include "game/resources/stack_controller.h"
#include "game/stations/area_component.h"
#include "game/stations/requirement_panel.h"

namespace game {

// What weapon stations and tech buildings share: the requirement panel, taking the player's
// carried items one hand-over every 0.1 s of real time while the player stands in the area, the
// build and work steps, the worker figure and the end-of-level stop. The station supplies
// `sendItem` (where a taken item flies), `BuildThis` and `WorkThis`.
template <class Station>
class StationFeeding {
  public:
    static constexpr float kHandOverWait = 0.1f;
    static constexpr float kWorkerIdleAfter = 2.0f;
    static constexpr float kBuildRowSpacing = 0.5f;
    static constexpr float kWorkRowSpacing = 1.0f;
    static constexpr float kFocusHold = 1.0f;

    static void initialize(Station& s) {
        if (!s.isBuild)
            prepareResourceUIForBuild(s);
        else if (s.isActive)
            s.BuildThis(true);
    }

    static void findPlayerStack(Station& s) {
        GameManager* gm = GameManager::Instance();
        PlayerController* player = gm ? gm->playerController.get() : nullptr;
        s._playerStackController.reset(player ? player->template getComponent<StackController>()
                                              : nullptr);
    }

    static void enter(Station& s, engine::Collider& other) {
        if (other.gameObject().getComponent<StackController>())
            if (AreaComponent* area = areaOf(s))
                area->Initialization(AreaComponent::ActionType::Enter);
    }

    static void stay(Station& s, engine::Collider& other) {
        if (!s.isWait) return;
        StackController* player = playerStackOf(other);
        if (s.isActive && !s.isFire && !s.isBuild && player) startHandOvers(s, *player, false);
        if (s.isWait && s.isActive && !s.isFire && s.isBuild && player)
            startHandOvers(s, *player, true);
    }

    static void exit(Station& s, engine::Collider& other) {
        StackController* stack = other.gameObject().getComponent<StackController>();
        if (!s.isWait && playerStackOf(other)) {
            // The pending hand-over is left to run: it still takes its items when its wait ends.
            s.isWait = true;
            stack->remapStackList();
        } else if (stack) {
            if (engine::GameObject* full = stack->fullUIContainer.get()) full->setActive(false);
            stack->remapStackList();
        }
        if (stack)
            if (AreaComponent* area = areaOf(s))
                area->Initialization(AreaComponent::ActionType::Exit);
    }

    // The build steps both kinds of station share: built flag, models, effect and build event.
    static void build(Station& s, bool isStart) {
        s.isBuild = true;
        s.modelBlueprintContainer->gameObject().setActive(false);
        s.modelContainer->gameObject().setActive(true);
        if (!isStart) {
            spawnBuildEffect(s);
            raiseBuildEventOnce(s);
        }
    }

    static void work(Station& s, bool isStart) {
        s.isWork = true;
        s.modelContainer->gameObject().setActive(true);
        if (!isStart) {
            spawnBuildEffect(s);
            raiseBuildEventOnce(s);
        }
        s._workEvent.raise();
        s.resourceRequiredUIContainer->setActive(false);
        s.isFire = true;
        if (s._useWorkerAnimator) WorkerSet(s, "Work");
        resetWorkStacks(s);
    }

    static void stopFire(Station& s) {
        s.isFire = false;
        prepareResourceUIForWork(s);
    }

    static void stopFireAndWork(Station& s) {
        s.isActive = false;
        s.isFire = false;
        s.isWork = false;
        s._stopEvent.raise();
    }

    static void showForBuildThis(Station& s) {
        s.gameObject().setActive(true);
        if (s.onBuildFocusCam) CameraFocus::cameraFocus(s.gameObject(), kFocusHold);
    }

    static void WorkerSet(Station& s, const std::string& animation) {
        if (animation == "Work") {
            s._workerAnimator->setTrigger("Work");
            engine::Tween::delayedCall(s.gameObject(), kWorkerIdleAfter,
                                       [&s] { WorkerSet(s, "Idle"); });
        } else if (animation == "Idle") {
            s._workerAnimator->setTrigger("Idle");
        }
    }

    static void prepareResourceUIForBuild(Station& s) {
        RequirementPanel::show(*s.resourceRequiredUIContainer, *s.resourceTextContainer,
                               s.resourceTextPrefab, s._stackBuild, kBuildRowSpacing);
    }
    static void prepareResourceUIForWork(Station& s) {
        RequirementPanel::show(*s.resourceRequiredUIContainer, *s.resourceTextContainer,
                               s.resourceTextPrefab, s._stackWork, kWorkRowSpacing);
    }

    static bool complete(const std::vector<Stack>& records) {
        return std::all_of(records.begin(), records.end(), [](const Stack& r) {
            return r.resourceCount() == r.resourceBuildRequiredCount();
        });
    }

  private:
    static AreaComponent* areaOf(Station& s) {
        engine::GameObject* area = s.areaVisual.get();
        return area ? area->getComponent<AreaComponent>() : nullptr;
    }

    // The collider's stack when the collider is the player's; null otherwise.
    static StackController* playerStackOf(engine::Collider& other) {
        engine::GameObject& o = other.gameObject();
        return o.tag == TagManager::PLAYER_TAG ? o.getComponent<StackController>() : nullptr;
    }

    // One hand-over per record that still needs items the player has; they all start in the
    // same step, so a station that needs several kinds takes each kind at once.
    static void startHandOvers(Station& s, StackController& player, bool forWork) {
        std::vector<Stack>& records = forWork ? s._stackWork : s._stackBuild;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const Stack& wanted = records[i];
            const auto found = std::find_if(
                player._stack.begin(), player._stack.end(),
                [&](const Stack& r) { return r._resourceName == wanted._resourceName; });
            // The level gives the player a record for every kind; without one nothing can move.
            if (found == player._stack.end()) continue;
            if (found->resourceCount() >= 1 && wanted.resourceBuildRequiredCount() >= 1 &&
                wanted.resourceCount() < wanted.resourceBuildRequiredCount())
                s.buildCoroutine = engine::Routines::start(
                    s, waitAndSend(s, engine::Ref<StackController>(player),
                                   static_cast<std::size_t>(found - player._stack.begin()), i,
                                   forWork));
        }
    }

    static engine::Routine waitAndSend(Station& s, engine::Ref<StackController> player,
                                       std::size_t playerRecord, std::size_t stationRecord,
                                       bool forWork) {
        s.isWait = false;
        co_await BetterWaitForSeconds::WaitRealtime(kHandOverWait);
        sendResources(s, player, playerRecord, stationRecord, forWork);
        s.isWait = true;
    }

    // Walks a snapshot of the carried items, oldest first, moving matching ones until the record
    // is met (or after one item in one-by-one mode). Completing the set builds or starts work.
    static void sendResources(Station& s, const engine::Ref<StackController>& player,
                              std::size_t playerRecord, std::size_t stationRecord, bool forWork) {
        StackController* carrier = s._playerStackController.get();
        StackController* owner = player.get();
        std::vector<Stack>& records = forWork ? s._stackWork : s._stackBuild;
        // The player (or a record) may be gone by the time the wait ends: then nothing moves.
        if (!carrier || !owner || playerRecord >= owner->_stack.size() ||
            stationRecord >= records.size())
            return;
        const std::vector<engine::Ref<engine::GameObject>> snapshot = carrier->_addedResources;
        for (const auto& ref : snapshot) {
            engine::GameObject* item = ref.get();
            ResourceComponent* resource = item ? item->getComponent<ResourceComponent>() : nullptr;
            Stack& wanted = records[stationRecord];
            if (!resource || resource->_thisResource() != wanted._resourceData) continue;
            if (wanted.resourceCount() >= wanted.resourceBuildRequiredCount()) return;
            auto& carried = carrier->_addedResources;
            if (auto at = std::find(carried.begin(), carried.end(), ref); at != carried.end())
                carried.erase(at);
            Stack& given = owner->_stack[playerRecord];
            given.setResourceCount(given.resourceCount() - 1);
            wanted.setResourceCount(wanted.resourceCount() + 1);
            s.sendItem(*item);
            if (forWork) {
                prepareResourceUIForWork(s);
                if (complete(s._stackWork)) return s.WorkThis(false);
            } else {
                prepareResourceUIForBuild(s);
                if (complete(s._stackBuild)) return s.BuildThis(false);
            }
            if (s.isOneByOne) return;
        }
    }

    static void spawnBuildEffect(Station& s) {
        if (s.buildEffect)
            engine::instantiate(s.buildEffect, s.transform().position(),
                                glm::quat(1.f, 0.f, 0.f, 0.f), nullptr);
    }

    static void raiseBuildEventOnce(Station& s) {
        if (s._buildEventWorked) return;
        s._buildEvent.raise();
        s._buildEventWorked = true;
    }

    static void resetWorkStacks(Station& s) {
        for (Stack& record : s._stackWork) record.setResourceCount(0);
    }
};

}  // namespace game
