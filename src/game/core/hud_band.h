#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_widgets.h"

namespace game {

// The strip at the top of the play panel that the level's caption, the castles' bar and the
// carried counter take. What the player must read in the world (HudClearance) and the guide's
// marker keep below it. Its edge is measured where the parts draw, so it follows their layout.
class HudBand : public engine::Component {
  public:
    std::vector<engine::Ref<engine::UIRect>> parts;

    // The scene's band, hidden or not: the play panel only shows once the game starts.
    static HudBand* of(const engine::Scene& scene);

    // The lowest edge of what the shown parts draw, as a height on the screen (0 at the bottom,
    // 1 at the top); 1 while none of them shows.
    float bottom() const;
};

}  // namespace game
