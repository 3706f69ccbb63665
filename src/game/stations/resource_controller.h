#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/reflect/type_builder_fwd.h"
#include "engine/reflect/values.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui_widgets.h"
#include "game/stations/station.h"

namespace game {

class ResourceData;
class StackController;

// A resource centre: produces items of one kind onto a grid in front of it and hands them to the
// player standing in its area. An unbuilt centre is first paid for with items of another kind.
// The settings it shares with the other stations, and the visits to its area, are Station's.
class ResourceController : public Station {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<ResourceController>& t);

    std::shared_ptr<ResourceData> productResource;
    // Build Settings
    bool isBuilded = true;
    std::shared_ptr<ResourceData> buildResource;
    std::int32_t buildResoucePrice = 0;
    // Spawn Settings
    std::int32_t spawnCount = 0;
    float spawnDelay = 0.f;
    // Origin of the grid and parent of the items lying on it; build payments land here too.
    engine::Ref<engine::Transform> stackPoint;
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
    bool draw = true;
    engine::Color32 drawColor;
    // Items lying on the grid, in production order; every hand-over flips it.
    std::vector<engine::Ref<engine::GameObject>> _spawnedResources;

    void Initialization() override;
    void startSpawn();
    void stopSpawn();
    // The grid points, offsets from `stackPoint` in world axes, x outer and z inner.
    std::vector<glm::vec3> EvaluatePoints() const;
    glm::vec3 GetNoise(const glm::vec3& pos) const;

    int capacity() const { return _unitWidth * _unitDepth; }
    const std::vector<glm::vec3>& points() const { return _points; }
    int buildResoucePriceFirst() const { return _buildResoucePriceFirst; }
    float getCollectTime() const { return collectTime; }

    static constexpr float kPaymentWait = 0.1f;
    static constexpr float kBuildGrowTime = 0.5f;

    void awake() override;
    void start() override;
    void onDrawGizmos() override;

  protected:
    void playerStays(StackController& player) override;
    void playerLeavesWaiting(StackController& player) override;

  private:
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
