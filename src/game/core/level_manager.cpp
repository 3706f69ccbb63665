/*
 * Collects the scene's tagged station objects in awake, resolves them to their station components
 * in start, and passes the bulk start and stop calls on to the components that are still there.
 * Each component list lines up index by index with the object list it was made from, so empty
 * slots are kept rather than removed. Until start has run the component lists are not filled from
 * the scene. Loading a level is only a request to the world, made by build index.
 */
#include "game/core/level_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "game/core/tag_manager.h"
#include "game/stations/resource_controller.h"
#include "game/stations/weapon_controller.h"

namespace game {

namespace {
// Keeps the order of the search and wraps each raw pointer in a Ref, so that later steps can test
// for null before they touch the object.
std::vector<engine::Ref<engine::GameObject>> tagged(const engine::Scene& scene,
                                                    const std::string& tag) {
    std::vector<engine::Ref<engine::GameObject>> out;
    for (engine::GameObject* o : scene.findGameObjectsWithTag(tag)) out.emplace_back(o);
    return out;
}

// Element i is the station component of object i; a tagged object without one is reported and
// leaves an empty slot that the bulk calls skip.
template <class Station>
std::vector<engine::Ref<Station>> componentsOf(
    const std::vector<engine::Ref<engine::GameObject>>& objects, const char* typeName) {
    // Sized up front so that skipped objects leave their slot empty and later ones keep their
    // index: of three objects whose second lacks the component, slots 0 and 2 are set and slot 1
    // is null.
    std::vector<engine::Ref<Station>> out(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        engine::GameObject* o = objects[i].get();
        // Passed over without a log line, as there is no object left to name.
        if (!o) continue;
        out[i].reset(o->getComponent<Station>());
        if (!out[i])
            engine::Log::error(o->path() + " is tagged \"" + o->tag + "\" but has no " + typeName);
    }
    return out;
}

// Walks the list in place, so `call` must not lead to the same list being refilled or resized.
template <class Station, class Call>
void callEach(const std::vector<engine::Ref<Station>>& list, Call call) {
    for (const auto& station : list)
        if (Station* s = station.get()) call(*s);
}
}  // namespace

void LevelManager::awake() {
    // The tag search runs only here: objects that get the tag later are not picked up.
    resourceGobj = tagged(gameObject().scene(), TagManager::RESOURCE_CENTER_TAG);
    weaponGobj = tagged(gameObject().scene(), TagManager::WEAPON_TAG);
}

void LevelManager::start() {
    fillResourceCenters();
    fillWeapons();
}

void LevelManager::fillResourceCenters() {
    // Replaces the whole list, but from the objects awake found; it does not search the scene
    // again.
    resourceControllers = componentsOf<ResourceController>(resourceGobj, "ResourceController");
}
void LevelManager::fillWeapons() {
    weaponControllers = componentsOf<WeaponController>(weaponGobj, "WeaponController");
}

void LevelManager::startAllResourceCenters() {
    callEach(resourceControllers, [](ResourceController& c) { c.Initialization(); });
}
void LevelManager::stopAllResourceCenters() {
    callEach(resourceControllers, [](ResourceController& c) { c.stopSpawn(); });
}
void LevelManager::stopAllWeapons(bool isForWin) {
    callEach(weaponControllers, [isForWin](WeaponController& w) { w.stopFireAndWork(isForWin); });
}

void LevelManager::loadNextLevel() { world().requestLoad(nextLevelIndex); }

// Uses the running scene's own build index, not `level`, which has no effect on loading.
void LevelManager::restartLevel() { world().requestLoad(gameObject().scene().buildIndex()); }

namespace {
const engine::TypeRegistration<LevelManager> reg(
    "LevelManager", [](engine::TypeBuilder<LevelManager>& t) {
        t.base<engine::Component>()
            .field<&LevelManager::level>("Number of this level (informative only)")
            .field<&LevelManager::nextLevelIndex>(
                "Build index of the scene the next-level button loads")
            .field<&LevelManager::resourceControllers>(
                "Set by the game: the level's resource centres")
            .field<&LevelManager::weaponControllers>(
                "Set by the game: the level's weapon stations");
        t.method<&LevelManager::startAllResourceCenters>("startAllResourceCenters",
                                                         "Starts every resource centre")
            .method<&LevelManager::stopAllResourceCenters>("stopAllResourceCenters",
                                                           "Stops every resource centre producing")
            .method<&LevelManager::stopAllWeapons>("stopAllWeapons", "Stops every weapon station")
            .method<&LevelManager::loadNextLevel>("loadNextLevel", "Loads the next level")
            .method<&LevelManager::restartLevel>("restartLevel",
                                                 "Loads this level again from the start");
        // The object lists are private, so a field pointer could not name them from here; they are
        // read through the public accessors instead.
        t.property<std::vector<engine::Ref<engine::GameObject>>>(
            "resourceGobj", [](const LevelManager& m) { return m.resourceObjects(); }, nullptr,
            "Set by the game: objects tagged ResourceCenter at start");
        t.property<std::vector<engine::Ref<engine::GameObject>>>(
            "weaponGobj", [](const LevelManager& m) { return m.weaponObjects(); }, nullptr,
            "Set by the game: objects tagged Weapon at start");
    });
}  // namespace

}  // namespace game
