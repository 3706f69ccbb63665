#include "game/core/hud_clearance.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "game/core/hud_band.h"

namespace game {

namespace {

// Room kept between two stations' labels and between labels and the screen's edges or the
// HUD, as a share of the screen's height: labels scale with the screen, and so does this.
constexpr float kGapShare = 0.006f;
// A move left over after the labels were moved, below which it is not worth another.
constexpr float kResidualPixels = 0.05f;

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

void HudClearance::start() {
    band_.reset(HudBand::of(gameObject().scene()));
    for (const auto& label : labels)
        homes_.push_back(label ? label->localPosition() : glm::vec3(0.f));
}

void HudClearance::lateUpdate() {
    engine::Scene& scene = gameObject().scene();
    if (scene.findObjectOfType<HudClearance>() != this) return;
    if (const engine::Camera* camera = engine::Camera::main(scene))
        settleAll(*camera, clock().unscaledDeltaTime);
}

void HudClearance::onDisable() {
    if (homes_.size() == labels.size()) goHome();
    settled_ = glm::vec2(0.f);
    glide_.reset();
}

void HudClearance::goHome() {
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (engine::Transform* t = labels[i].get(); t && t->localPosition() != homes_[i])
            t->setLocalPosition(homes_[i]);
}

bool HudClearance::measure(engine::ScreenUi& ui, glm::vec2 window, engine::Rect& out) const {
    bool any = false;
    for (const auto& label : labels) {
        engine::Rect r;
        if (const engine::Transform* t = label.get();
            !t || !ui.worldRectOf(t->gameObject(), window, r))
            continue;
        out = any ? engine::Rect{glm::min(out.min, r.min), glm::max(out.max, r.max)} : r;
        any = true;
    }
    return any;
}

void HudClearance::shift(glm::vec2 pixels, const engine::Camera& camera, glm::vec2 window) {
    // Window pixels count down, viewport heights up.
    const glm::vec3 step{pixels.x / window.x, -pixels.y / window.y, 0.f};
    for (const auto& label : labels) {
        engine::Transform* t = label.get();
        if (!t) continue;
        const glm::vec3 at = camera.worldToViewportPoint(t->position());
        if (at.z <= camera.nearClip) continue;
        t->setPosition(t->position() + camera.viewportToWorldPoint(at + step) -
                       camera.viewportToWorldPoint(at));
    }
}

void HudClearance::place(glm::vec2 pixels, const engine::Camera& camera, glm::vec2 window) {
    shift(pixels, camera, window);
    // Parts of one station's labels stand at other depths than the label moved, so they moved a
    // little more or less; one more step puts the whole where it was meant to go.
    engine::Rect moved;
    if (!measured_ || !measure(measurer_, window, moved)) return;
    const glm::vec2 left = natural_.min + pixels - moved.min;
    if (glm::length(left) > kResidualPixels) shift(left, camera, window);
}

void HudClearance::settleAll(const engine::Camera& camera, float seconds) {
    const glm::vec2 window = engine::Camera::screenSize();
    if (window.x <= 0.f || window.y <= 0.f) return;
    gameObject().scene().enabledComponents().collect(stations_);
    // Back in place first: where the labels belong decides where they go this frame.
    for (HudClearance* s : stations_)
        if (s->life().started) s->goHome();

    const engine::Rect screen{{0.f, 0.f}, window};
    shown_.clear();
    panels_.clear();
    for (HudClearance* s : stations_) {
        if (!s->life().started) continue;
        s->measured_ = s->measure(measurer_, window, s->natural_);
        const glm::vec3 base = camera.worldToViewportPoint(s->transform().position());
        const bool baseShown = base.z > camera.nearClip && base.x >= 0.f && base.x <= 1.f &&
                               base.y >= 0.f && base.y <= 1.f;
        // Labels of a station out of the picture belong with it, off the screen.
        if (!s->measured_ || !(baseShown || overlaps(s->natural_, screen))) {
            s->settled_ = glm::vec2(0.f);
            continue;
        }
        shown_.push_back(s);
        // Last frame's settled move, not the shown one: a panel on its way keeps its side.
        panels_.push_back({s->natural_, s->settled_});
    }

    const HudBand* band = band_.get();
    const float top = band ? (1.f - band->bottom()) * window.y : 0.f;
    layout_.settle(panels_, {{0.f, top}, window}, kGapShare * window.y);
    for (std::size_t i = 0; i < shown_.size(); ++i) shown_[i]->settled_ = panels_[i].offset;

    for (HudClearance* s : stations_) {
        if (!s->life().started) continue;
        const glm::vec2 at = s->glide_.step(s->settled_, seconds, window.y);
        if (at != glm::vec2(0.f)) s->place(at, camera, window);
    }
}

namespace {
const engine::TypeRegistration<HudClearance> reg(
    "HudClearance", [](engine::TypeBuilder<HudClearance>& t) {
        t.base<engine::Component>().field<&HudClearance::labels>(
            "The station's labels, moved together to keep them whole on the screen, below the "
            "HUD and off other stations' labels");
    });
}  // namespace

}  // namespace game
