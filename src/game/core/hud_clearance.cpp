#include "game/core/hud_clearance.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "game/core/hud_band.h"

namespace game {

namespace {

// The highest point on the screen of a label and everything shown under it.
void highest(const engine::Transform& t, const engine::Camera& camera, const glm::vec3& lift,
             glm::vec3& top, glm::vec3& topView) {
    if (!t.gameObject().activeSelf()) return;
    const glm::vec3 p = t.position() + lift;
    const glm::vec3 v = camera.worldToViewportPoint(p);
    if (v.z > camera.nearClip && v.y > topView.y) {
        top = p;
        topView = v;
    }
    for (const engine::Transform* child : t.children()) highest(*child, camera, lift, top, topView);
}

}  // namespace

void HudClearance::start() {
    band_.reset(HudBand::of(gameObject().scene()));
    for (const auto& label : labels)
        homes_.push_back(label ? label->localPosition() : glm::vec3(0.f));
}

void HudClearance::lateUpdate() {
    if (!band_) return;
    // Back in place first: where the labels belong decides whether they must move this frame.
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (engine::Transform* t = labels[i].get(); t && t->localPosition() != homes_[i])
            t->setLocalPosition(homes_[i]);
    const engine::Camera* camera = engine::Camera::main(gameObject().scene());
    if (!camera) return;
    // A station that is itself under the HUD (or beyond it) keeps its labels there: brought
    // down, they would stand over what is in front of it, and on the labels of a station there.
    const float limit = band_->bottom();
    const glm::vec3 base = camera->worldToViewportPoint(transform().position());
    if (base.z <= camera->nearClip || base.y > limit) return;

    const glm::vec3 lift = camera->transform().up() * margin;
    glm::vec3 top{0.f};
    glm::vec3 topView{0.f, -std::numeric_limits<float>::max(), 0.f};
    for (const auto& label : labels)
        if (const engine::Transform* t = label.get(); t && t->gameObject().activeInHierarchy())
            highest(*t, *camera, lift, top, topView);
    if (topView.y <= limit) return;
    // At the top point's own depth, so the labels keep their size on the screen.
    const glm::vec3 shift = camera->viewportToWorldPoint({topView.x, limit, topView.z}) - top;
    for (const auto& label : labels)
        if (engine::Transform* t = label.get()) t->setPosition(t->position() + shift);
}

namespace {
const engine::TypeRegistration<HudClearance> reg(
    "HudClearance", [](engine::TypeBuilder<HudClearance>& t) {
        t.base<engine::Component>()
            .field<&HudClearance::labels>(
                "The station's labels, moved together below the HUD when they would fall under it")
            .field<&HudClearance::margin>(
                "Metres above the highest label that must stay clear too (its text and bar)");
    });
}  // namespace

}  // namespace game
