/*
 * Steers a marker to the station the player should visit next. start collects the stations and the
 * player's first load and position. Each frame lateUpdate infers from changes in the load which
 * steps are done, lets chooseTarget pick a station, decides whether to show the marker and has
 * place project it onto the screen. atEdge_ is refreshed only by place, so it keeps its last value
 * while the marker is hidden.
 */
#include "game/core/guide.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"
#include "game/core/hud_band.h"
#include "game/core/managers.h"
#include "game/resources/stack_controller.h"
#include "game/stations/fed_station.h"
#include "game/stations/resource_controller.h"

namespace game {

namespace {

int carriedCount(const StackController& stack) {
    int n = 0;
    for (const Stack& s : stack._stack) n += s.resourceCount();
    return n;
}

bool shown(const Station& s) { return s.gameObject().activeInHierarchy() && s.enabled(); }

// Whether the station would take an item of the kind carried in `held` now.
bool wants(const Station& station, const Stack& held) {
    if (held.resourceCount() == 0 || !shown(station)) return false;
    if (const auto* centre = dynamic_cast<const ResourceController*>(&station))
        return !centre->isBuilded && centre->buildResource == held._resourceData;
    const auto* fed = dynamic_cast<const FedStation*>(&station);
    if (!fed || fed->isFire) return false;
    // A built station is judged by its work stacks, an unbuilt one by its build stacks. A need
    // holding 3 of 4 items still matches, one holding 4 of 4 does not.
    for (const Stack& need : fed->isBuild ? fed->_stackWork : fed->_stackBuild)
        if (need._resourceData == held._resourceData &&
            need.resourceCount() < need.resourceBuildRequiredCount())
            return true;
    return false;
}

bool producing(const Station& station) {
    const auto* centre = dynamic_cast<const ResourceController*>(&station);
    return centre && centre->isBuilded && shown(station);
}

}  // namespace

void Guide::start() {
    // Every station, hidden ones too: a station revealed later becomes a target then.
    for (const auto& o : gameObject().scene().objects())
        for (Station* s : o->getComponents<Station>()) stations_.emplace_back(s);
    // Taken as the baseline so that items already carried at the start are not mistaken for a
    // gathering on the first frame.
    if (StackController* stack = Managers::CarriedStack(world())) {
        carriedBefore_ = carriedCount(*stack);
        playerWas_ = stack->transform().position();
    }
    band_.reset(HudBand::of(gameObject().scene()));
    if (marker) marker->gameObject().setActive(false);
}

const engine::GameObject* Guide::chooseTarget(bool& delivering) const {
    StackController* stack = Managers::CarriedStack(world());
    if (!stack) return nullptr;
    const glm::vec3 from = stack->transform().position();
    const engine::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](const Station& s) {
        const float d = glm::distance(from, s.transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = &s.gameObject();
        }
    };
    // One wanted kind is enough to consider a station, hence the break. The distance is the same
    // for the other kinds.
    for (const auto& ref : stations_)
        if (const Station* s = ref.get())
            for (const Stack& held : stack->_stack)
                if (wants(*s, held)) {
                    consider(*s);
                    break;
                }
    // Tells the caller which of the two searches found the target. It is not written when there is
    // no stack, so the caller must initialise it.
    delivering = best != nullptr;
    // Runs only when nothing can be delivered: a station 20 m away that wants the load beats a
    // producing centre 2 m away.
    if (!best)
        for (const auto& ref : stations_)
            if (const Station* s = ref.get(); s && producing(*s)) consider(*s);
    return best;
}

void Guide::lateUpdate() {
    if (!marker) return;
    StackController* stack = Managers::CarriedStack(world());
    GameManager* gm = Managers::Game(world());
    if (!stack || !gm) return;
    // What the player has done: more carried is a gathering, less is a delivery (or a loss).
    const int carried = carriedCount(*stack);
    // Both flags latch and are never cleared here. Only the net change between frames counts:
    // going from 3 items to 4 sets gathered_, from 4 to 3 sets delivered_.
    gathered_ = gathered_ || carried > carriedBefore_;
    delivered_ = delivered_ || carried < carriedBefore_;
    carriedBefore_ = carried;
    const glm::vec3 at = stack->transform().position();
    // Compares with the previous frame's position, so any step of 0.01 or more restarts the count.
    // It uses unscaled time and also runs before the round starts.
    stillFor_ = glm::distance(at, playerWas_) < 0.01f ? stillFor_ + clock().unscaledDeltaTime : 0.f;
    playerWas_ = at;

    bool delivering = false;
    const engine::GameObject* next = gm->IsGameStart() ? chooseTarget(delivering) : nullptr;
    const bool firstLevel = gameObject().scene().buildIndex() <= 0;
    const bool stepDone = delivering ? delivered_ : gathered_;
    // On the first level the idle time plays no part, and on later ones the finished steps play
    // none: with idleSeconds at 5, the marker appears once the player has stood for 5 s, even if
    // both steps were done long ago.
    const bool show = next && (firstLevel ? !stepDone : stillFor_ >= idleSeconds);
    // The cast only lets the reference hold the object, and target() hands it out as const again.
    target_.reset(show ? const_cast<engine::GameObject*>(next) : nullptr);
    marker->gameObject().setActive(show);
    if (show) place(next->transform().position() + glm::vec3(0.f, height, 0.f));
}

void Guide::place(const glm::vec3& world) {
    const engine::Camera* camera = gameObject().scene().findObjectOfType<engine::Camera>();
    if (!camera) return;
    glm::vec3 v = camera->worldToViewportPoint(world);
    glm::vec2 p{v.x, v.y};
    // Behind the camera the projection mirrors: the way to turn is the other side.
    if (v.z < 0.f) p = glm::vec2(1.f) - p;
    // The top of the screen holds the level's caption, bar and counter: keep clear of them.
    const float top = band_ ? band_->bottom() : 1.f;
    // With a margin of 0.08 and a band ending at 0.85, the marker may lie between 0.08 and 0.92
    // across and between 0.08 and 0.77 up.
    const glm::vec2 lo{edgeMargin, edgeMargin}, hi{1.f - edgeMargin, top - edgeMargin};
    // A target behind the camera counts as off the screen even when its mirrored point falls
    // inside the box.
    atEdge_ = v.z < 0.f || p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y;
    std::string arrow = "v";  // down onto the target
    if (atEdge_) {
        // Along the line from the screen's centre until it meets the margin.
        const glm::vec2 d = p - glm::vec2(0.5f);
        const float reachX = 0.5f - edgeMargin, reachY = d.y > 0.f ? hi.y - 0.5f : 0.5f - lo.y;
        const float big = std::numeric_limits<float>::max();
        // The smaller factor belongs to the side met first, and a zero component must not be
        // divided by. For p = (1.5, 0.6) and an upward reach of 0.27, d is (1, 0.1), the factors
        // are 0.42 and 2.7, and p becomes (0.92, 0.542) with the arrow ">".
        const float scale = std::min(d.x != 0.f ? reachX / std::abs(d.x) : big,
                                     d.y != 0.f ? reachY / std::abs(d.y) : big);
        p = glm::vec2(0.5f) + d * scale;
        arrow = std::abs(d.x) > std::abs(d.y) ? (d.x > 0.f ? ">" : "<") : (d.y > 0.f ? "^" : "v");
    }
    // Both anchors on one point with no offset place the marker by screen fraction, whatever the
    // window's size.
    marker->anchorMin = marker->anchorMax = p;
    marker->position = {0.f, 0.f};
    if (auto* label = marker->gameObject().getComponentInChildren<engine::UIText>())
        label->text = arrow;
}

namespace {
const engine::TypeRegistration<Guide> reg("Guide", [](engine::TypeBuilder<Guide>& t) {
    t.base<engine::Component>()
        .field<&Guide::marker>("The ring moved over the target or along the screen's edge")
        .field<&Guide::idleSeconds>(
            "After the first level, seconds the player stands still before the guide shows")
        .field<&Guide::edgeMargin>(
            "Fraction of the screen kept between an edge marker and the edge, or the HUD below "
            "the top")
        .field<&Guide::height>("Metres above the target's base the guide points at");
});
}  // namespace

}  // namespace game
