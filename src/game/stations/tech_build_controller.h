#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui_widgets.h"
#include "game/stations/station_settings.h"

namespace game {

template <class Station>
class StationFeeding;

// A tech building: built and fed like a weapon station, but each feeding raises its level (when
// the scene binds its work event to levelUP) and every level asks for two more of each kind.
class TechBuildController : public engine::Component, public StationSettings {
  public:
    engine::ObjectTemplate levelUpEffect;
    engine::Ref<engine::UIText> levelText;

    // Property `level`: writing it also shows "LEVEL n" on the label.
    std::int32_t level() const { return _level; }
    void setLevel(std::int32_t value);

    virtual void Initialization();
    void BuildThis(bool isStart);
    void WorkThis(bool isStart);
    void showForBuildThis();
    void startFire();
    void stopFire();
    void stopFireAndWork(bool isForWin);
    void levelUP();

    void awake() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static constexpr float kReopenAfterLevelUp = 1.5f;

  private:
    friend struct TechBuildControllerFields;
    friend class StationFeeding<TechBuildController>;

    void sendItem(engine::GameObject& item);
    void IncreaseResources();

    std::int32_t _level = 0;
};

}  // namespace game
