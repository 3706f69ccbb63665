#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/io/prefab.h"
#include "engine/ui/ui_widgets.h"

namespace game {

// The play panel's count of what the player carries, one row per kind (its icon, then its
// count) from the top of this object's rect down. A row pops up when its count grows and
// squashes when it shrinks, so a pickup and a delivery are felt at a glance.
class CarriedCounter : public engine::Component {
  public:
    // A row: a UIImage for the icon on the first child, a UIText for the count on the second.
    engine::ObjectTemplate rowTemplate;
    float rowSpacing = 110.f;
    float popSeconds = 0.25f;

    void start() override;
    // After the frame's flights and stations have moved items, so the count is the frame's own.
    void lateUpdate() override;

  private:
    struct Row {
        engine::Ref<engine::UIRect> icon;
        engine::Ref<engine::UIText> count;
        glm::vec2 iconSize{0.f};
        float fontSize = 0.f;
        int shown = 0;
        float pop = 0.f;  // seconds left of the pop (> 0) or squash (< 0)
    };
    std::vector<Row> rows_;
};

}  // namespace game
