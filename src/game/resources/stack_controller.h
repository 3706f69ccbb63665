#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/game_object.h"
#include "engine/io/prefab.h"
#include "engine/reflect/type_builder_fwd.h"
#include "engine/ui/ui_widgets.h"
#include "game/player/i_carried_stack.h"
#include "game/resources/stack.h"

namespace game {

class PlayerController;
class ResourceData;

// The player's carried stack: per-kind records, the item objects laid out in columns on the
// character's back, the wait bar a resource centre fills, the "full" indicator, and the drop of
// everything carried when the player dies.
class StackController : public engine::Component, public ICarriedStack {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<StackController>& t);

    // Stack Settings
    std::vector<Stack> _stack;
    // Stack Container
    engine::Ref<engine::Transform> stackContainer;
    int _activeStackContainer = 0;
    int _activeStackOffsetter = 0;
    int stackCounter = 0;
    int maxStackHeightCount = 5;
    std::vector<engine::Ref<engine::GameObject>> _addedResources;
    // Resource Drop
    engine::ObjectTemplate dropResourceObject;
    // Wait Progress Bar
    bool useWaitProgressBar = false;
    engine::Ref<engine::GameObject> waiterProgressBarContainer;
    engine::Ref<engine::UIImage> waiterProgressBar;
    // Full UI
    engine::Ref<engine::GameObject> fullUIContainer;

    // Counts an item that the item motion has just parented into the active column.
    void addResource(const std::shared_ptr<ResourceData>& whatResource, int addResourceCount,
                     engine::GameObject& item);
    void startWaitProgress(float waitTime);
    void stopWaitProgress();
    void remapStackList();
    void resetStack();
    void dropStacks();
    void showFullUI();
    void hideCarried() override;

    // Step 1 of the column rule for the item with index `itemIndex`: moves on to the next column
    // when the active one is full. Returns the column that receives the item (null without
    // columns). The item motion calls this before parenting an item under the stack.
    engine::Transform* advanceColumnFor(int itemIndex);
    // Local position of an item at `level` in its column, for an item whose local scale height is
    // `itemHeight` (the column rule's (0, L × (s + g), 0)).
    glm::vec3 stackPlace(int level, float itemHeight) const;

    void awake() override;
    void start() override;
    void onEnable() override;

    int ltIDValue() const { return ltID; }

  private:
    void CreateDropResource(const std::shared_ptr<ResourceData>& _resourceData,
                            const glm::vec3& _point);
    void PlayerController_OnDeath();
    void subscribeToPlayer();
    int columnCount() const;

    int ltID = 0;
    engine::Ref<PlayerController> playerController;
    engine::Connection playerDeath_;
    // Snapshots of the container's and a column's children while remapping moves them; kept so
    // that a remap allocates nothing once they have grown.
    std::vector<engine::Transform*> columns_, items_;
};

}  // namespace game
