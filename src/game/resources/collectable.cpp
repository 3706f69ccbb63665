/*
 * Turns a pickup lying in the world into one item on the player's stack. `start` looks up that
 * stack and builds the visible model; later a trigger contact or a direct `Collect` call tests the
 * room and ends in the overload taking an `ICollectable`. That one hides the pickup, creates the
 * item, sends it flying, counts it and destroys the pickup. The `collected_` flag is shared by
 * these paths, so a pickup is spent only once.
 */
#include "game/resources/collectable.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/io/instantiate.h"
#include "engine/io/start_spawns.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type_builder.h"
#include "game/core/game_context.h"
#include "game/core/tag_manager.h"
#include "game/player/player_controller.h"
#include "game/resources/game_settings_data.h"
#include "game/resources/resource_component.h"
#include "game/resources/resource_data.h"
#include "game/resources/resource_go_manager.h"
#include "game/resources/stack.h"
#include "game/resources/stack_controller.h"

namespace game {

namespace {

const glm::quat kNoRotation{1.f, 0.f, 0.f, 0.f};

engine::GameObject* gamePlayer(const engine::Scene& scene) {
    PlayerController* player = GameContext::player(scene);
    return player ? &player->gameObject() : nullptr;
}

}  // namespace

// The first child must be the container for the model; `PrepareItem` needs it once there is a kind
// to show.
void Collectable::awake() {
    if (transform().childCount() > 0) modelContainer = transform().getChild(0);
}

void Collectable::start() {
    if (engine::GameObject* player = gamePlayer(gameObject().scene()))
        if (StackController* s = player->getComponent<StackController>())
            _playerStackController = s;
    PrepareItem(collectResource);
}

// Kinds are matched by `resourceName`, and the model comes from the settings entry, not from the
// argument. Without a kind or settings no model is made.
void Collectable::PrepareItem(const std::shared_ptr<ResourceData>& resourceData) {
    const GameSettingsData* settings = GameContext::settings(gameObject().scene());
    if (!resourceData || !settings) return;
    engine::Transform& container = modelContainer.require();
    for (const std::shared_ptr<ResourceData>& r : settings->gameResources) {
        if (!r || r->resourceName != resourceData->resourceName) continue;
        if (modelSnapSurfece) {
            // Cancels the pickup's own height, leaving the container half the model's root scale
            // above the parent's origin. With scale 0.5 and the pickup at 1.2, the offset is 0.25
            // - 1.2 = -0.95, and 1.2 - 0.95 = 0.25. The model then rests on the ground if the
            // pickup is unscaled and the model is centred and one unit high at scale 1.
            const float h = r->resourceModel.rootLocalScale().y;
            const float y = transform().localPosition().y;
            container.setLocalPosition(glm::vec3(0.f, h * 0.5f - y, 0.f));
        } else {
            container.setLocalPosition(glm::vec3(0.f));
        }
        if (!r->resourceModel) continue;
        engine::GameObject& model = engine::instantiate(
            gameObject().scene(), r->resourceModel, container.position(), kNoRotation, &container);
        model.name = r->resourceName;
    }
}

// Room is counted per kind: with a maximum of 10, a count of 9 passes and 10 is refused. A kind
// the stack has no record for throws instead of counting as full.
bool Collectable::hasRoom(StackController& stackController) const {
    if (!collectResource)
        throw engine::MissingReference(gameObject().path() + ": the pickup has no collectResource");
    Stack* record = Stack::find(stackController._stack, collectResource->resourceName);
    if (!record)
        throw engine::MissingReference(gameObject().path() + ": the player keeps no record for \"" +
                                       collectResource->resourceName + "\"");
    if (record->resourceCount() < record->resourceMaxCount()) return true;
    stackController.showFullUI();
    return false;
}

void Collectable::onTriggerEnter(engine::Collider& other) {
    if (collected_) return;
    engine::GameObject& o = other.gameObject();
    if (!o.compareTag(TagManager::PLAYER_TAG)) return;
    StackController* stack = o.getComponent<StackController>();
    if (!stack) return;
    // A refused pickup stays in place uncollected, so a later contact tests the room again.
    if (hasRoom(*stack)) Collect(collectCount(), *stack);
}

void Collectable::Collect(int, StackController& stackController) {
    // The player's own stack when there is one; the colliding one is the same in every level.
    StackController& target = _playerStackController ? *_playerStackController : stackController;
    Collect(*this, target);
}

void Collectable::Collect() { Collect(collectCount()); }

// Has no colliding stack to fall back on, so it does nothing until `start` has found the player's.
void Collectable::Collect(int v) {
    if (collected_ || !_playerStackController) return;
    if (hasRoom(*_playerStackController)) Collect(v, *_playerStackController);
}

// Does not test the room itself; the other overloads' callers do that first.
void Collectable::Collect(ICollectable&, StackController& stackController) {
    if (collected_) return;
    if (!collectResource)
        throw engine::MissingReference(gameObject().path() + ": the pickup has no collectResource");
    // Set after the kind check, so that throw leaves the pickup uncollected, and before any object
    // is created, so a nested call returns at once.
    collected_ = true;

    if (collectEffectPrefab) {
        engine::GameObject* player = gamePlayer(gameObject().scene());
        engine::Transform& at = player ? player->transform() : stackController.transform();
        engine::instantiate(gameObject().scene(), collectEffectPrefab, at.position(), kNoRotation,
                            &at);
    }
    gameObject().setActive(false);

    engine::GameObject& item = engine::instantiate(
        gameObject().scene(), collectResource->resourceModel, transform().position(), kNoRotation);
    // Stays inactive until its kind and stack are set, so that it is fully prepared when it
    // becomes active.
    item.setActive(false);
    item.name = collectResource->resourceName;
    item.addComponent<ResourceGOManager>();
    ResourceComponent* rc = item.getComponent<ResourceComponent>();
    if (!rc) {
        item.scene().destroy(item);
        throw engine::MissingReference(gameObject().path() + ": the resourceModel of \"" +
                                       collectResource->resourceName +
                                       "\" has no ResourceComponent");
    }
    rc->resourseSet(collectResource);
    rc->stackControlSet(stackController);
    rc->isAnimationControl = false;
    item.setActive(true);

    // Must precede `addResource`: the counter as it stands before this item is the item's
    // position.
    rc->sendToPlayer(stackController.stackCounter);
    stackController.addResource(collectResource, 1, item);

    gameObject().scene().destroy(gameObject());
}

void Collectable::describe(engine::TypeBuilder<Collectable>& t) {
    t.base<engine::Component>()
        .requiredField<&Collectable::collectResource>("Resource kind the pickup gives")
        .field<&Collectable::_collectCount>(
            "Count the pickup stands for (it always yields one item)")
        .atLeast(0)
        .field<&Collectable::modelContainer>(
            "Set by the game: the object holding the pickup's model")
        .field<&Collectable::collectEffectPrefab>("Effect created on the player when picked up")
        .field<&Collectable::modelSnapSurfece>(
            "The pickup's model is lifted or lowered to rest on the ground")
        .field<&Collectable::_playerStackController>("Set by the game: the player's stack");
    t.method<static_cast<void (Collectable::*)()>(&Collectable::Collect)>(
         "Collect", "Flies the pickup onto the player's stack")
        .method<static_cast<void (Collectable::*)(int)>(&Collectable::Collect)>(
            "Collect", "Flies the pickup onto the player's stack, counted as this many");
}

namespace {
const engine::TypeRegistration<Collectable> reg("Collectable");
// The model of its kind, as it starts (the one the settings list under the kind's name, which in
// a level is the same resource).
const engine::StartSpawnDeclaration<Collectable> model(
    [](const Collectable& c, std::vector<const engine::ObjectTemplate*>& out) {
        // Points into the shared `ResourceData`, which must therefore outlive the use of `out`.
        if (c.collectResource) out.push_back(&c.collectResource->resourceModel);
    });
}  // namespace

}  // namespace game
