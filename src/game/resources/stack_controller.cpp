/*
 * Keeps the player's carried items in step across the per-kind counts, the item references and a
 * layout cursor made of active column, level and stackCounter. For a new item advanceColumnFor
 * picks the column, stackPlace gives the position, and addResource then counts it and raises the
 * level. remapStackList rebuilds cursor and layout from the items still under the container. On
 * the player's death the items become pickups and the stack is emptied.
 */
#include "game/resources/stack_controller.h"

#include "engine/core/mathf.h"
#include "engine/core/world.h"
#include "engine/io/instantiate.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "engine/tween/tween.h"
#include "game/core/game_context.h"
#include "game/core/game_sounds.h"
#include "game/player/player_controller.h"
#include "game/resources/collectable.h"
#include "game/resources/full_ui.h"
#include "game/resources/game_settings_data.h"
#include "game/resources/resource_component.h"
#include "game/resources/resource_data.h"
#include "game/resources/transform_extension.h"

namespace game {

namespace {
// Items and columns can be siblings under the container; the ResourceComponent is what tells them
// apart.
bool isItem(const engine::Transform* t) {
    return t->gameObject().getComponent<ResourceComponent>() != nullptr;
}

float heightOffset(const engine::Scene& scene) {
    const GameSettingsData* settings = GameContext::settings(scene);
    return settings ? settings->resourceHeightOffset : 0.f;
}
}  // namespace

void StackController::awake() { playerController.reset(getComponent<PlayerController>()); }

void StackController::start() {
    if (auto* bar = waiterProgressBarContainer.get()) bar->setActive(false);
    subscribeToPlayer();
}

// Enabled again after a disable, the stack listens for deaths again; a stack that stayed
// unsubscribed would never drop.
void StackController::onEnable() {
    // Before start has run this does nothing, because start subscribes by itself.
    if (life().started) subscribeToPlayer();
}

// Both start and onEnable come here, so the connected check keeps one death from being handled
// twice.
void StackController::subscribeToPlayer() {
    if (PlayerController* p = playerController.get(); p && !playerDeath_.connected())
        playerDeath_ = p->connectOnDeath<&StackController::PlayerController_OnDeath>(this);
}

void StackController::PlayerController_OnDeath() {
    // The drop reads _addedResources, which resetStack clears, so it has to come first.
    dropStacks();
    resetStack();
}

// Only the columns count: during a remap the items wait directly under the container too.
int StackController::columnCount() const {
    if (!stackContainer) return 0;
    int n = 0;
    for (engine::Transform* child : stackContainer->children()) n += isItem(child) ? 0 : 1;
    return n;
}

// Call it once per item, since every call with a full-column index moves on. With 3 columns of 5,
// item 5 moves to column 1, item 10 to column 2 and item 15 wraps back to column 0. A
// maxStackHeightCount of 0 never advances, and testing it first avoids a modulo by zero.
engine::Transform* StackController::advanceColumnFor(int itemIndex) {
    const int columns = columnCount();
    if (itemIndex > 0 && maxStackHeightCount != 0 && itemIndex % maxStackHeightCount == 0) {
        _activeStackContainer =
            _activeStackContainer >= columns - 1 ? 0 : _activeStackContainer + 1;
        _activeStackOffsetter = 0;
    }
    // An unset container counts 0 columns, so this first test also guards the dereferences below.
    // getChild counts loose items too, so the index means a column only while columns come before
    // items.
    if (columns == 0 || _activeStackContainer < 0 ||
        _activeStackContainer >= stackContainer->childCount())
        return nullptr;
    return stackContainer->getChild(_activeStackContainer);
}

// At level 3, a height of 0.2 and an offset of 0.05 give y = 3 × 0.25 = 0.75.
glm::vec3 StackController::stackPlace(int level, float itemHeight) const {
    return {0.f, static_cast<float>(level) * (itemHeight + heightOffset(gameObject().scene())),
            0.f};
}

void StackController::addResource(const std::shared_ptr<ResourceData>& whatResource,
                                  int addResourceCount, engine::GameObject& item) {
    GameSounds::play(world(), "pickup");
    stopWaitProgress();
    // The level gives the player a record for every kind that can reach it; an item of another
    // kind is still carried and laid out, it just has no count to raise.
    if (whatResource)
        if (Stack* record = Stack::find(_stack, whatResource->resourceName))
            record->setResourceCount(record->resourceCount() + addResourceCount);
    // The level rises by one per object, whatever amount the item counts for; stackCounter rises
    // by that amount.
    _activeStackOffsetter += 1;
    stackCounter += addResourceCount;
    _addedResources.emplace_back(&item);
}

// Rebuilds the layout only: the records and _addedResources stay as they are, so a caller that
// takes items away has to update those itself.
void StackController::remapStackList() {
    _activeStackContainer = 0;
    _activeStackOffsetter = 0;
    stackCounter = 0;
    engine::Transform& container = stackContainer.require();
    // Lift every item out of its column, column by column and bottom to top, so the order of the
    // children of the container is the order in which they are laid out again.
    columns_.clear();
    // setParent changes the child list being walked, so both loops go over copies.
    for (engine::Transform* column : TransformExtension::GetChildren(container, columns_)) {
        if (isItem(column)) continue;
        items_.clear();
        for (engine::Transform* item : TransformExtension::GetChildren(*column, items_))
            if (isItem(item)) item->setParent(&container, true);
    }
    items_.clear();
    for (engine::Transform* item : TransformExtension::GetChildren(container, items_)) {
        if (!isItem(item)) continue;
        // stackCounter serves as the item index. Seven items with columns of 5 fill levels 0 to 4
        // of column 0 and 0 to 1 of column 1, leaving level 2 and a counter of 7 for the next
        // item.
        engine::Transform* column = advanceColumnFor(stackCounter);
        if (!column) break;
        item->setParent(column, true);
        item->setLocalPosition(stackPlace(_activeStackOffsetter, item->localScale().y));
        _activeStackOffsetter += 1;
        stackCounter += 1;
    }
}

void StackController::startWaitProgress(float waitTime) {
    if (!useWaitProgressBar) return;
    if (auto* bar = waiterProgressBarContainer.get()) bar->setActive(true);
    // The tween's id is kept so that stopWaitProgress can cancel the fill early; a fill that runs
    // to its end hides the bar through the same method.
    ltID = engine::Tween::value(gameObject(), 0.f, 1.f, waitTime, [this](float v) {
               if (engine::UIImage* fill = waiterProgressBar.get()) fill->fillAmount = v;
           }).setOnComplete([this] {
                 stopWaitProgress();
             }).setOwner(*this);
}

// addResource calls this as well, so an arriving item ends the wait display even before the bar is
// full.
void StackController::stopWaitProgress() {
    engine::Tween::cancel(world(), ltID);
    if (auto* bar = waiterProgressBarContainer.get()) bar->setActive(false);
}

void StackController::hideCarried() {
    if (engine::Transform* container = stackContainer.get())
        container->gameObject().setActive(false);
}

void StackController::showFullUI() {
    engine::GameObject* full = fullUIContainer.get();
    // A sign already showing is left alone: its lifetime is set only when it is switched on.
    if (!full || full->activeSelf()) return;
    full->setActive(true);
    if (FullUI* ui = full->getComponent<FullUI>()) ui->lifeTime = 1.0f;
}

// Makes one pickup per carried object that still exists, not per count in the records, and leaves
// the carried objects in place for resetStack to remove.
void StackController::dropStacks() {
    const glm::vec3 point = transform().position();
    for (const auto& item : _addedResources) {
        engine::GameObject* go = item.get();
        if (!go) continue;
        ResourceComponent* resource = go->getComponent<ResourceComponent>();
        CreateDropResource(resource ? resource->_thisResource() : nullptr, point);
    }
}

void StackController::CreateDropResource(const std::shared_ptr<ResourceData>& _resourceData,
                                         const glm::vec3& _point) {
    // One random offset serves both the pickup and the push. For _point (4, 1, 2) and r (0.5,
    // -0.3, 0.2) the pickup starts at (4.5, 0, 2.2) and the force is centred at (4.5, 0.7, 2.2),
    // straight above it.
    const glm::vec3 r = engine::Mathf::randomInsideUnitSphere(world().random());
    engine::GameObject& drop = engine::instantiate(gameObject().scene(), dropResourceObject,
                                                   glm::vec3(_point.x + r.x, 0.f, _point.z + r.z),
                                                   glm::quat(1.f, 0.f, 0.f, 0.f), nullptr);
    if (Collectable* pickup = drop.getComponent<Collectable>()) {
        pickup->collectResource = _resourceData;
        pickup->modelSnapSurfece = false;
    }
    // Strength 1: an integer drawn from [1, 2).
    const float strength = static_cast<float>(world().random().rangeInt(1, 2));
    if (engine::Rigidbody* body = drop.getComponent<engine::Rigidbody>())
        body->addExplosionForce(strength, _point + r, 2.f, 0.f);
}

void StackController::resetStack() {
    // Only the held counts are cleared; the carry limits in the records stay.
    for (Stack& record : _stack) record.setResourceCount(0);
    for (const auto& item : _addedResources)
        if (engine::GameObject* go = item.get()) go->scene().destroy(*go);
    _addedResources.clear();
    _activeStackContainer = 0;
    _activeStackOffsetter = 0;
    stackCounter = 0;
}

void StackController::describe(engine::TypeBuilder<StackController>& t) {
    t.base<engine::Component>()
        .field<&StackController::_stack>(
            "One record per kind: how many the player carries and may carry")
        .requiredField<&StackController::stackContainer>(
            "Parent of the stack's columns, one child per column")
        .field<&StackController::_activeStackContainer>(
            "Set by the game: index of the column the next item goes to")
        .field<&StackController::_activeStackOffsetter>(
            "Set by the game: level (0 = bottom) the next item goes to")
        .field<&StackController::stackCounter>("Set by the game: items placed so far")
        .field<&StackController::maxStackHeightCount>(
            "Items per column before the next column starts")
        .atLeast(0)
        .field<&StackController::_addedResources>("Set by the game: the items carried, in order")
        .requiredField<&StackController::dropResourceObject>(
            "Template of a pickup dropped on death (carries a Collectable)")
        .field<&StackController::useWaitProgressBar>("A bar shows the wait before items fly")
        .requiredField<&StackController::waiterProgressBarContainer>("The wait bar's container")
        .field<&StackController::waiterProgressBar>("The wait bar's fill image")
        .requiredField<&StackController::fullUIContainer>(
            "Sign shown when the player can carry no more")
        .field<&StackController::ltID>("Set by the game: the running wait bar's tween")
        .field<&StackController::playerController>("The player");
    // The quoted names are separate from the C++ names, so renaming a method does not by itself
    // change the registered operation.
    t.method<&StackController::startWaitProgress>("startWaitProgress",
                                                  "Fills the wait bar over a time")
        .method<&StackController::stopWaitProgress>("stopWaitProgress", "Hides the wait bar")
        .method<&StackController::remapStackList>(
            "remapStackList", "Packs the remaining items back into full columns")
        .method<&StackController::resetStack>("resetStack", "Empties the stack")
        .method<&StackController::dropStacks>("dropStacks", "Drops every carried item as a pickup")
        .method<&StackController::showFullUI>("showFullUI", "Shows the \"full\" sign");
}

namespace {
const engine::TypeRegistration<StackController> reg("StackController");
}  // namespace

}  // namespace game
