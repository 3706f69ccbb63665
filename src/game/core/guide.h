#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_widgets.h"

namespace game {

class HudBand;
class Station;

// Points the player at the next thing to do: the station that needs what the player carries,
// else the nearest working resource centre to stand in. `marker` (a ring with an arrow label as
// its first UIText) sits over the target while it is on screen and at the screen's edge, on the
// line toward it, while it is not. On the first level each step (gather, deliver) is shown until
// the player has done it once; on later levels the guide shows only while the player has stood
// still for `idleSeconds`.
class Guide : public engine::Component {
  public:
    engine::Ref<engine::UIRect> marker;
    float idleSeconds = 5.f;
    // Fraction of the screen kept between an edge marker and the edge (at the top, the HUD band).
    float edgeMargin = 0.08f;
    // Metres above the target's base the marker points at.
    float height = 2.5f;

    void start() override;
    void lateUpdate() override;

    // Where the guide points now; null when it shows nothing.
    const engine::GameObject* target() const { return target_.get(); }
    bool atEdge() const { return atEdge_; }

  private:
    const engine::GameObject* chooseTarget(bool& delivering) const;
    void place(const glm::vec3& world);

    std::vector<engine::Ref<Station>> stations_;
    engine::Ref<HudBand> band_;
    engine::Ref<engine::GameObject> target_;
    bool atEdge_ = false;
    bool gathered_ = false, delivered_ = false;
    int carriedBefore_ = 0;
    glm::vec3 playerWas_{0.f};
    float stillFor_ = 0.f;
};

}  // namespace game
