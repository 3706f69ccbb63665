#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/io/prefab.h"
#include "engine/reflect/bound_event.h"
#include "engine/reflect/values.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui_widgets.h"

namespace game {

class ResourceData;
class StackController;

// A resource centre: produces items of one kind onto a grid in front of it and hands them to the
// player standing in its area. An unbuilt centre is first paid for with items of another kind.
class ResourceController : public engine::Component {
  public:
    std::shared_ptr<ResourceData> productResource;
    // Build Settings
    bool isBuilded = true;
    std::shared_ptr<ResourceData> buildResource;
    std::int32_t buildResoucePrice = 0;
    engine::BoundEvent _buildEvent;
    bool onBuildFocusCam = false;
    // Spawn Settings
    bool isActive = false;
    std::int32_t spawnCount = 0;
    float spawnDelay = 0.f;
    // Origin of the grid and parent of the items lying on it; build payments land here too.
    engine::Ref<engine::Transform> stackPoint;
    bool isWait = true;
    bool isOneByOne = false;
    // Model Settings
    engine::Ref<engine::Transform> modelContainer;
    // The area marker, carrying an AreaComponent.
    engine::Ref<engine::GameObject> areaVisual;
    // Progress Bar
    engine::Ref<engine::GameObject> spawnProgressBarContainer;
    engine::Ref<engine::UIImage> spawnProgressBar;
    // Resource Icon
    engine::Ref<engine::GameObject> spawnIconContainer;
    engine::Ref<engine::SpriteRenderer> spawnIcon;
    // Stack Text
    engine::Ref<engine::GameObject> spawnStackTextContainer;
    engine::Ref<engine::UIText> spawnStackText;
    // Build Text
    engine::Ref<engine::GameObject> buildTextContainer;
    engine::Ref<engine::UIText> buildText;
    // Effect Settings
    engine::ObjectTemplate buildEffect;
    // Editor preview of the grid.
    bool draw = true;
    engine::Color32 drawColor;
    // Items lying on the grid, in production order; every hand-over flips it.
    std::vector<engine::Ref<engine::GameObject>> _spawnedResources;

    virtual void Initialization();
    void startSpawn();
    void stopSpawn();
    // The grid points, offsets from `stackPoint` in world axes, x outer and z inner.
    std::vector<glm::vec3> EvaluatePoints() const;
    glm::vec3 GetNoise(const glm::vec3& pos) const;
    void showForBuildThis();

    int capacity() const { return _unitWidth * _unitDepth; }
    const std::vector<glm::vec3>& points() const { return _points; }
    int buildResoucePriceFirst() const { return _buildResoucePriceFirst; }
    float getCollectTime() const { return collectTime; }

    static constexpr float kPaymentWait = 0.1f;
    static constexpr float kBuildGrowTime = 0.5f;
    static constexpr float kFocusHold = 1.0f;

    void awake() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onDrawGizmos() override;

  private:
    friend struct ResourceControllerFields;

    engine::Routine SpawnResource();
    void Spawn(int spawnPointAddress);
    void setUI();
    void updateProgressBar(float val);
    void updateSpawnText();
    engine::Routine WaitASecond(engine::Ref<StackController> stackController);
    engine::Routine WaitAForBuild(engine::Ref<StackController> stackController);
    void sendResourcesPlayer(StackController& stackController);
    void sendResourcesBuild(StackController& stackController);
    void buildStructure();
    void updateBuildText();
    void showHideBuildText();
    // Local scale of the produced item's template (its height lifts items onto the ground).
    glm::vec3 itemScale() const;

    std::int32_t _buildResoucePriceFirst = 0;
    float collectTime = 0.5f;
    float _noise = 0.f;
    float Spread = 1.0f;
    std::int32_t _unitWidth = 5;
    std::int32_t _unitDepth = 5;
    float _nthOffset = 0.f;
    std::vector<glm::vec3> _points;
    std::int32_t ltID = 0;
    engine::RoutineHandle spawnCoroutine;
    engine::RoutineHandle waitCoroutine;
};

}  // namespace game
