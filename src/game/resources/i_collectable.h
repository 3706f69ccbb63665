#pragma once

#include <memory>

namespace game {

class ResourceData;
class StackController;

// Something lying in the world that the player can pick up.
class ICollectable {
  public:
    virtual ~ICollectable() = default;

    // Property `collectCount`.
    virtual int collectCount() const = 0;
    virtual void setCollectCount(int value) = 0;

    virtual void Collect(ICollectable& other, StackController& stackController) = 0;
    virtual void PrepareItem(const std::shared_ptr<ResourceData>& resourceData) = 0;
};

}  // namespace game
