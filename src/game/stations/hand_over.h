#pragma once

#include <functional>

#include "engine/core/game_object.h"
#include "game/stations/area_component.h"

namespace engine {
class Collider;
}

namespace game {

class ResourceComponent;
class ResourceData;
class Stack;
class StackController;

// What every station does with the player the same way: tells the player's stack from other
// colliders, swells its area marker, takes carried items of a kind off the player's back and
// reveals itself with the camera's focus.
class HandOver {
  public:
    HandOver() = delete;

    // How long the camera holds on a station it was sent to show.
    static constexpr float kFocusHold = 1.0f;

    // The collider's stack when the collider is the player's; null otherwise.
    static StackController* playerStackOf(engine::Collider& other);

    // Swells or shrinks the area marker, when the station has one.
    static void showArea(const engine::Ref<engine::GameObject>& areaVisual,
                         AreaComponent::ActionType action);

    // Walks a snapshot of the carried items, oldest first, so taking may change the list. Each
    // item of `kind` (the very asset, not a kind of the same name) leaves the carried list and
    // counts one less in `given`, the player's record; `take` then hands it on and says whether
    // the walk goes on.
    static void takeCarried(StackController& carrier, const ResourceData* kind, Stack& given,
                            const std::function<bool(ResourceComponent& item)>& take);

    // Shows the station's object; with `focus` the camera also flies there and holds.
    static void reveal(engine::GameObject& station, bool focus);
};

}  // namespace game
