#pragma once

#include <cstdint>

#include "engine/reflect/type_builder_fwd.h"
#include "engine/ui/ui_widgets.h"
#include "game/stations/fed_station.h"

namespace game {

// A tech building: built and fed like a weapon station, but each feeding raises its level (when
// the scene binds its work event to levelUP) and every level asks for two more of each kind.
class TechBuildController : public FedStation {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<TechBuildController>& t);

    engine::ObjectTemplate levelUpEffect;
    engine::Ref<engine::UIText> levelText;

    // Property `level`: writing it also shows "LEVEL n" on the label.
    std::int32_t level() const { return _level; }
    void setLevel(std::int32_t value);

    void BuildThis(bool isStart) override;
    void levelUP();

    static constexpr float kReopenAfterLevelUp = 1.5f;

  private:
    void sendItem(ResourceComponent& item) override;
    void IncreaseResources();

    std::int32_t _level = 0;
};

}  // namespace game
