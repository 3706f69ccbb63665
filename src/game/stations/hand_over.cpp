/*
 * Static steps a station goes through when something enters its area: the collider is narrowed to
 * the player's stack, the marker is animated, and carried items are taken one by one while a
 * callback decides where each goes and when to stop. The only state kept between calls is a spare
 * vector that saves takeCarried an allocation.
 */
#include "game/stations/hand_over.h"

#include <algorithm>
#include <vector>

#include "engine/physics/collider.h"
#include "game/cameras/camera_focus.h"
#include "game/core/tag_manager.h"
#include "game/resources/resource_component.h"
#include "game/resources/stack.h"
#include "game/resources/stack_controller.h"

namespace game {

StackController* HandOver::playerStackOf(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    return o.tag == TagManager::PLAYER_TAG ? o.getComponent<StackController>() : nullptr;
}

void HandOver::showArea(const engine::Ref<engine::GameObject>& areaVisual,
                        AreaComponent::ActionType action) {
    engine::GameObject* marker = areaVisual.get();
    if (AreaComponent* area = marker ? marker->getComponent<AreaComponent>() : nullptr)
        area->Initialization(action);
}

void HandOver::takeCarried(StackController& carrier, const ResourceData* kind, Stack& given,
                           const std::function<bool(ResourceComponent& item)>& take) {
    // The snapshot's storage is kept for the next hand-over (a nested one makes its own).
    static std::vector<engine::Ref<engine::GameObject>> spare;
    // The move leaves spare empty, so a take callback that calls takeCarried again fills its own
    // list and not this one.
    std::vector<engine::Ref<engine::GameObject>> snapshot = std::move(spare);
    snapshot.assign(carrier._addedResources.begin(), carrier._addedResources.end());
    for (const auto& ref : snapshot) {
        engine::GameObject* item = ref.get();
        ResourceComponent* resource = item ? item->getComponent<ResourceComponent>() : nullptr;
        if (!resource || resource->_thisResource().get() != kind) continue;
        auto& carried = carrier._addedResources;
        // The item leaves the list and the record before take runs, so the callback sees both
        // already lowered. With three matching items and a take that returns false on the second,
        // one stays carried.
        if (auto at = std::find(carried.begin(), carried.end(), ref); at != carried.end())
            carried.erase(at);
        given.setResourceCount(given.resourceCount() - 1);
        if (!take(*resource)) break;
    }
    snapshot.clear();
    spare = std::move(snapshot);
}

void HandOver::reveal(engine::GameObject& station, bool focus) {
    station.setActive(true);
    if (focus) CameraFocus::cameraFocus(station, kFocusHold);
}

}  // namespace game
