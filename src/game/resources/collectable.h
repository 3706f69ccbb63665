#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/io/prefab.h"
#include "engine/reflect/type_builder_fwd.h"
#include "game/resources/i_collectable.h"

namespace game {

class ResourceData;
class StackController;

// A resource lying loose in the world (placed, thrown out by a castle, dropped on death). Shows
// the model of its kind and, when the player runs into it with room for the kind, turns into one
// resource item that flies onto the player's stack.
//
// Creators set `collectResource` (and `modelSnapSurfece`) right after making the copy, in the same
// frame: the model is built from them when the pickup starts.
class Collectable : public engine::Component, public ICollectable {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<Collectable>& t);

    std::shared_ptr<ResourceData> collectResource;
    // Effect Settings
    engine::ObjectTemplate collectEffectPrefab;
    // Prepare Model
    bool modelSnapSurfece = true;

    int collectCount() const override { return _collectCount; }
    void setCollectCount(int value) override { _collectCount = value; }

    // The collection into `stackController`; `collectable` is not used.
    void Collect(ICollectable& collectable, StackController& stackController) override;
    // What the trigger calls: collects into the player's stack; the arguments are not used.
    virtual void Collect(int v, StackController& stackController);
    // Not called by the game; both test the player's room like the trigger does, then collect.
    virtual void Collect();
    virtual void Collect(int v);
    void PrepareItem(const std::shared_ptr<ResourceData>& resourceData) override;

    engine::Transform* modelContainerTransform() const { return modelContainer.get(); }
    StackController* playerStackController() const { return _playerStackController.get(); }

    void awake() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

  private:
    // True when `stackController` still has room for this pickup's kind; shows its full
    // indicator otherwise.
    bool hasRoom(StackController& stackController) const;

    int _collectCount = 1;
    engine::Ref<engine::Transform> modelContainer;
    engine::Ref<StackController> _playerStackController;
    bool collected_ = false;
};

}  // namespace game
