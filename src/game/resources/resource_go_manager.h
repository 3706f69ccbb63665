#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class ResourceComponent;

// Added to each new item by its creator to start the item's appearance animation as soon as the
// item is live (at once, or when its object is first shown).
class ResourceGOManager : public engine::Component {
  public:
    // The item most recently registered. Nothing in the game reads it.
    static game::ResourceComponent* ResourceComponent() { return lastRegistered_.get(); }

    void awake() override;

  private:
    static engine::Ref<game::ResourceComponent> lastRegistered_;
};

}  // namespace game
