#pragma once

#include "engine/core/component.h"
#include "engine/io/prefab.h"

namespace game {

// Shows each hit a castle takes as a number ("-10") that rises from it and fades: a copy of
// `numberTemplate`, whose UIText gets the hit points lost.
class HitNumbers : public engine::Component {
  public:
    engine::ObjectTemplate numberTemplate;
    float height = 1.2f;

    void start() override;
    void onDestroy() override;

  private:
    void hit();
    int lastHitPoints_ = 0;
    int shown_ = 0;
};

}  // namespace game
