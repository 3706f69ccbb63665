/*
 * Measures how far down the screen the listed HUD parts reach. bottom() walks the object tree
 * under each shown part, keeps the largest pixel y of what draws and turns it into a height
 * counted from the bottom. Nothing is cached, so each call walks the trees again.
 */
#include "game/core/hud_band.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/screen_ui.h"

namespace game {

namespace {

// A bare UIRect or an empty text does not count, so an invisible container cannot push the edge
// down.
bool draws(const engine::GameObject& o) {
    const auto* image = o.getComponent<engine::UIImage>();
    const auto* text = o.getComponent<engine::UIText>();
    return (image && image->enabled()) || (text && text->enabled() && !text->text.empty());
}

// Window pixels count down from the top, so the lowest edge is the largest y.
void lowestEdge(const engine::GameObject& o, glm::vec2 window, float& lowest) {
    // An inactive object hides its whole subtree, while one that merely draws nothing still has
    // its children visited.
    if (!o.activeSelf()) return;
    const auto* rect = o.getComponent<engine::UIRect>();
    if (rect && rect->enabled() && draws(o))
        lowest = std::max(lowest, engine::ScreenUi::rectOf(*rect, window).max.y);
    for (const engine::Transform* child : o.transform().children())
        lowestEdge(child->gameObject(), window, lowest);
}

}  // namespace

HudBand* HudBand::of(const engine::Scene& scene) {
    for (const auto& o : scene.objects())
        if (auto* band = o->getComponent<HudBand>()) return band;
    return nullptr;
}

float HudBand::bottom() const {
    const glm::vec2 window = engine::Camera::screenSize();
    float lowest = 0.f;
    for (const auto& part : parts)
        if (const engine::UIRect* r = part.get(); r && r->gameObject().activeInHierarchy())
            lowestEdge(r->gameObject(), window, lowest);
    // A lowest edge of 150 in a window 1000 high gives 0.85.
    return 1.f - lowest / window.y;
}

namespace {
const engine::TypeRegistration<HudBand> reg("HudBand", [](engine::TypeBuilder<HudBand>& t) {
    t.base<engine::Component>().field<&HudBand::parts>(
        "The play panel's rects along the top of the screen that world labels keep clear of");
});
}  // namespace

}  // namespace game
