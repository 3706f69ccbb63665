#include "bot/level_survey.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "game/resources/collectable.h"
#include "game/resources/stack_controller.h"
#include "game/stations/resource_controller.h"
#include "game/stations/tech_build_controller.h"
#include "game/stations/weapon_controller.h"

namespace bot {

namespace {

// Where the player must stand to be "in" an object: its trigger volume (a small square around it
// when it has none), on the area marker when the marker lies inside it.
Spot spotOf(const engine::GameObject& object, const engine::GameObject* marker = nullptr) {
    Spot spot;
    const glm::vec3 p = object.transform().position();
    spot.area = {p - glm::vec3(0.5f), p + glm::vec3(0.5f)};
    for (const auto& component : object.components())
        if (const auto* c = dynamic_cast<const engine::Collider*>(component.get()))
            if (c->isTrigger && c->enabled()) {
                spot.area = c->bounds();
                break;
            }
    spot.standAt = spot.area.center();
    if (marker) {
        const glm::vec3 m = marker->transform().position();
        if (m.x > spot.area.min.x && m.x < spot.area.max.x && m.z > spot.area.min.z &&
            m.z < spot.area.max.z)
            spot.standAt = m;
    }
    return spot;
}

// Whether feeding the station brings out another one still hidden: that feed is a step towards
// the castles, not only a level more.
template <class Station>
bool revealsAStation(const Station& station) {
    for (const engine::BoundEvent::Call& call : station._workEvent.calls())
        if (call.method && call.method->name == "showForBuildThis" && call.target &&
            !call.target->gameObject().activeInHierarchy())
            return true;
    return false;
}

// The open rows of a station's panel: the build rows until it is built, then the work rows.
template <class Station>
void addStationNeeds(const engine::GameObject& object, const Station& station, bool levelsUp,
                     std::vector<Need>& out) {
    if (!station.isActive) return;
    levelsUp = levelsUp && !revealsAStation(station);
    const std::vector<game::Stack>& rows =
        station.isBuild ? station._stackWork : station._stackBuild;
    for (const game::Stack& row : rows)
        if (const int missing = row.resourceBuildRequiredCount() - row.resourceCount(); missing > 0)
            out.push_back({object.instanceId(), spotOf(object, station.areaVisual.get()),
                           row._resourceData.get(), missing, !station.isFire,
                           levelsUp && station.isBuild});
}

// Stable and in place: the lists are short and nearly in order already, and a survey made a few
// times a second should not touch the heap.
template <class T, class Id>
void sortByObject(std::vector<T>& list, Id id) {
    for (std::size_t i = 1; i < list.size(); ++i)
        for (std::size_t j = i; j > 0 && id(list[j - 1]) > id(list[j]); --j)
            std::swap(list[j - 1], list[j]);
}

}  // namespace

void LevelSurvey::clear() {
    needs_.clear();
    sources_.clear();
    carried_.clear();
}

void LevelSurvey::take(const engine::Scene& scene, const engine::GameObject& player) {
    clear();
    player_ = player.transform().position();
    if (const auto* stack = player.getComponent<game::StackController>())
        for (const game::Stack& s : stack->_stack)
            carried_.push_back({s._resourceData.get(), s.resourceCount(), s.resourceMaxCount()});
    // Read from the scene's index of enabled components, kind by kind; the planner takes the
    // level's order, so both lists are then put back into the order the objects were made in.
    const engine::ComponentIndex& live = scene.enabledComponents();
    live.forEach<game::WeaponController>([this](const game::WeaponController& weapon) {
        addStationNeeds(weapon.gameObject(), weapon, false, needs_);
    });
    live.forEach<game::TechBuildController>([this](const game::TechBuildController& tech) {
        addStationNeeds(tech.gameObject(), tech, true, needs_);
    });
    live.forEach<game::ResourceController>(
        [this](const game::ResourceController& centre) { surveyCentre(centre); });
    live.forEach<game::Collectable>([this](const game::Collectable& pickup) {
        sources_.push_back({pickup.gameObject().instanceId(), spotOf(pickup.gameObject()),
                            pickup.collectResource.get(), pickup.collectCount(), false});
    });
    sortByObject(needs_, [](const Need& n) { return n.site; });
    sortByObject(sources_, [](const Source& s) { return s.id; });
}

void LevelSurvey::surveyCentre(const game::ResourceController& centre) {
    const engine::GameObject& object = centre.gameObject();
    const Spot spot = spotOf(object, centre.areaVisual.get());
    // An unbuilt centre asks for its price; a built one is a source while it produces or
    // still has items on its grid.
    if (!centre.isBuilded && centre.buildResoucePrice > 0)
        needs_.push_back({object.instanceId(), spot, centre.buildResource.get(),
                          centre.buildResoucePrice, true});
    else if (centre.isBuilded && (centre.isActive || centre.spawnCount > 0))
        sources_.push_back({object.instanceId(), spot, centre.productResource.get(),
                            centre.spawnCount, centre.isActive});
}

const Carried* LevelSurvey::carriedOf(const game::ResourceData* kind) const {
    for (const Carried& c : carried_)
        if (c.kind == kind) return &c;
    return nullptr;
}

int LevelSurvey::carried(const game::ResourceData* kind) const {
    const Carried* c = carriedOf(kind);
    return c ? c->count : 0;
}

int LevelSurvey::room(const game::ResourceData* kind) const {
    const Carried* c = carriedOf(kind);
    return c ? std::max(0, c->max - c->count) : 0;
}

int LevelSurvey::carriedTotal() const {
    int n = 0;
    for (const Carried& c : carried_) n += c.count;
    return n;
}

}  // namespace bot
