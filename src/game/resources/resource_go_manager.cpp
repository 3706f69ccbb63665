/*
 * Ties an item's setup to the moment its object wakes: awake looks up the ResourceComponent beside
 * it, remembers it as the latest one and runs its Initialization.
 */
#include "game/resources/resource_go_manager.h"

#include "engine/reflect/type_builder.h"
#include "game/resources/resource_component.h"

namespace game {

engine::Ref<game::ResourceComponent> ResourceGOManager::lastRegistered_;

void ResourceGOManager::awake() {
    game::ResourceComponent* item = getComponent<game::ResourceComponent>();
    if (!item) return;
    lastRegistered_ = item;
    item->Initialization();
}

namespace {
const engine::TypeRegistration<ResourceGOManager> reg(
    "ResourceGOManager",
    [](engine::TypeBuilder<ResourceGOManager>& t) { t.base<engine::Component>(); });
}  // namespace

}  // namespace game
