#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_widgets.h"

namespace game {

// What a round took, written on the level-complete panel when the level is won: the time from
// the start tap to the win, the shots the turrets fired and the items the player picked up.
class RoundSummary : public engine::Component {
  public:
    engine::Ref<engine::UIText> summaryText;

    void start() override;
    void update() override;
    void onDestroy() override;

    int shots() const { return shots_; }
    int itemsCarried() const { return items_; }

  private:
    int shots_ = 0, items_ = 0;
    float startedAt_ = -1.f;
    bool written_ = false;
};

}  // namespace game
