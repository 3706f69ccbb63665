#include "game/stations/fed_station.h"

#include <algorithm>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/io/instantiate.h"
#include "engine/routine/routines.h"
#include "engine/tween/tween.h"
#include "game/core/better_wait_for_seconds.h"
#include "game/core/game_context.h"
#include "game/resources/stack_controller.h"
#include "game/stations/hand_over.h"
#include "game/stations/requirement_panel.h"

namespace game {

namespace {
// Met when every record has exactly what it needs.
bool complete(const std::vector<Stack>& records) {
    return std::all_of(records.begin(), records.end(), [](const Stack& r) {
        return r.resourceCount() == r.resourceBuildRequiredCount();
    });
}
}  // namespace

void FedStation::Initialization() {
    if (!isBuild)
        prepareResourceUIForBuild();
    else if (isActive)
        BuildThis(true);
}

void FedStation::awake() { Initialization(); }

void FedStation::start() {
    _playerStackController.reset(GameContext::playerStack(gameObject().scene()));
}

void FedStation::playerStays(StackController& player) {
    if (isActive && !isFire && !isBuild) startHandOvers(player, false);
    if (isWait && isActive && !isFire && isBuild) startHandOvers(player, true);
}

void FedStation::build(bool isStart) {
    isBuild = true;
    modelBlueprintContainer->gameObject().setActive(false);
    modelContainer->gameObject().setActive(true);
    if (!isStart) {
        spawnBuildEffect();
        raiseBuildEventOnce();
    }
}

void FedStation::WorkThis(bool isStart) {
    isWork = true;
    modelContainer->gameObject().setActive(true);
    if (!isStart) {
        spawnBuildEffect();
        raiseBuildEventOnce();
    }
    _workEvent.raise();
    resourceRequiredUIContainer->setActive(false);
    isFire = true;
    if (_useWorkerAnimator) WorkerSet("Work");
    resetWorkStacks();
}

void FedStation::startFire() { isFire = true; }

void FedStation::stopFire() {
    isFire = false;
    prepareResourceUIForWork();
}

void FedStation::stopFireAndWork(bool) {
    isActive = false;
    isFire = false;
    isWork = false;
    _stopEvent.raise();
}

void FedStation::WorkerSet(const std::string& animation) {
    if (animation == "Work") {
        _workerAnimator->setTrigger("Work");
        engine::Tween::delayedCall(gameObject(), kWorkerIdleAfter, [this] {
            WorkerSet("Idle");
        }).setOwner(*this);
    } else if (animation == "Idle") {
        _workerAnimator->setTrigger("Idle");
    }
}

void FedStation::prepareResourceUIForBuild() {
    RequirementPanel::show(*resourceRequiredUIContainer, *resourceTextContainer, resourceTextPrefab,
                           _stackBuild, kBuildRowSpacing);
}

void FedStation::prepareResourceUIForWork() {
    RequirementPanel::show(*resourceRequiredUIContainer, *resourceTextContainer, resourceTextPrefab,
                           _stackWork, kWorkRowSpacing);
}

// They all start in the same step, so a station that needs several kinds takes each at once.
void FedStation::startHandOvers(StackController& player, bool forWork) {
    std::vector<Stack>& records = forWork ? _stackWork : _stackBuild;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Stack& wanted = records[i];
        const auto found =
            std::find_if(player._stack.begin(), player._stack.end(),
                         [&](const Stack& r) { return r._resourceName == wanted._resourceName; });
        // The level gives the player a record for every kind; without one nothing can move.
        if (found == player._stack.end()) continue;
        if (found->resourceCount() >= 1 && wanted.resourceBuildRequiredCount() >= 1 &&
            wanted.resourceCount() < wanted.resourceBuildRequiredCount())
            buildCoroutine = engine::Routines::start(
                *this,
                waitAndSend(engine::Ref<StackController>(player),
                            static_cast<std::size_t>(found - player._stack.begin()), i, forWork));
    }
}

engine::Routine FedStation::waitAndSend(engine::Ref<StackController> player,
                                        std::size_t playerRecord, std::size_t stationRecord,
                                        bool forWork) {
    isWait = false;
    co_await BetterWaitForSeconds::WaitRealtime(world(), kHandOverWait);
    sendResources(player, playerRecord, stationRecord, forWork);
    isWait = true;
}

// Moves matching carried items until the record is met (or after one item in one-by-one mode).
// Completing the set builds or starts work.
void FedStation::sendResources(const engine::Ref<StackController>& player, std::size_t playerRecord,
                               std::size_t stationRecord, bool forWork) {
    StackController* carrier = _playerStackController.get();
    StackController* owner = player.get();
    std::vector<Stack>& records = forWork ? _stackWork : _stackBuild;
    // The player (or a record) may be gone by the time the wait ends: then nothing moves.
    if (!carrier || !owner || playerRecord >= owner->_stack.size() ||
        stationRecord >= records.size())
        return;
    Stack& wanted = records[stationRecord];
    const auto met = [&wanted] {
        return wanted.resourceCount() >= wanted.resourceBuildRequiredCount();
    };
    // A second hand-over of the same kind may find the record met by the first.
    if (met()) return;
    const auto give = [&](ResourceComponent& item) {
        wanted.setResourceCount(wanted.resourceCount() + 1);
        sendItem(item);
        if (forWork) {
            prepareResourceUIForWork();
            if (complete(_stackWork)) {
                WorkThis(false);
                return false;
            }
        } else {
            prepareResourceUIForBuild();
            if (complete(_stackBuild)) {
                BuildThis(false);
                return false;
            }
        }
        return !isOneByOne && !met();
    };
    // Passed by reference: its captures would not fit in std::function's own storage, and every
    // hand-over would reach the heap.
    HandOver::takeCarried(*carrier, wanted._resourceData.get(), owner->_stack[playerRecord],
                          std::ref(give));
}

void FedStation::spawnBuildEffect() {
    if (buildEffect)
        engine::instantiate(gameObject().scene(), buildEffect, transform().position(),
                            glm::quat(1.f, 0.f, 0.f, 0.f), nullptr);
}

void FedStation::raiseBuildEventOnce() {
    if (_buildEventWorked) return;
    _buildEvent.raise();
    _buildEventWorked = true;
}

void FedStation::resetWorkStacks() {
    for (Stack& record : _stackWork) record.setResourceCount(0);
}

}  // namespace game
