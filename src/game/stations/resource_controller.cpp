/*
 * Runs a production grid that a player empties and, where it is not built yet, first pays for.
 * While active, SpawnResource repeats in cycles: a tween fills the bar, its completion calls
 * Spawn, and a full grid ends the chain through stopSpawn, which clears isActive. Visits arrive
 * through playerStays, which starts a timed wait that ends in sendResourcesPlayer or
 * sendResourcesBuild; isWait is false during that wait so that no second one starts. Taking an
 * item from a stopped grid starts production again, and the last payment calls buildStructure,
 * which starts it for the first time. start() has to run before Spawn, since it fills _points.
 */
#include "game/stations/resource_controller.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/io/instantiate.h"
#include "engine/io/start_spawns.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/gizmos.h"
#include "engine/routine/routines.h"
#include "engine/tween/tween.h"
#include "game/core/better_wait_for_seconds.h"
#include "game/core/game_context.h"
#include "game/resources/game_settings_data.h"
#include "game/resources/resource_component.h"
#include "game/resources/resource_data.h"
#include "game/resources/resource_go_manager.h"
#include "game/resources/stack.h"
#include "game/resources/stack_controller.h"
#include "game/stations/hand_over.h"

namespace game {

namespace {
// glm's constructor takes w first, so this is the identity rotation.
const glm::quat kNoRotation(1.f, 0.f, 0.f, 0.f);

// Skips setActive when the state already matches, since the label updates call this on every
// change of a count.
void setShown(engine::GameObject& object, bool shown) {
    if (object.activeSelf() != shown) object.setActive(shown);
}

// The player's record of a kind. The level gives the player one for every kind a centre deals
// in; without it the centre has nothing to count against, so it does nothing.
Stack* playerRecord(StackController& stack, const std::shared_ptr<ResourceData>& kind) {
    // The record is found by the kind's name, while HandOver::takeCarried matches carried items by
    // the asset's address.
    return kind ? Stack::find(stack._stack, kind->resourceName) : nullptr;
}
}  // namespace

// ---- production ----

void ResourceController::awake() {
    // Both labels start hidden; setUI, called from start(), shows the one that fits the centre's
    // state.
    spawnStackTextContainer->setActive(false);
    buildTextContainer->setActive(false);
}

void ResourceController::start() {
    // The full price has to be kept before any payment lowers buildResoucePrice, because the label
    // works out the paid part from the difference.
    _buildResoucePriceFirst = buildResoucePrice;
    _points = EvaluatePoints();
    setUI();
    ResourceData& product = *productResource;
    if (product.resourceCenterBuildModel)
        engine::instantiate(gameObject().scene(), product.resourceCenterBuildModel,
                            modelContainer->position(), kNoRotation, &*modelContainer);
}

void ResourceController::setUI() {
    spawnIcon->sprite = productResource->resourceIcon;
    // An inactive centre matches neither case, so both labels stay as awake() left them.
    if (isBuilded && isActive) {
        updateSpawnText();
        modelContainer->gameObject().setActive(true);
        spawnIconContainer->setActive(false);
    } else if (!isBuilded && isActive) {
        updateBuildText();
        modelContainer->gameObject().setActive(false);
    }
}

void ResourceController::Initialization() {
    // This is the guarded way into production. startSpawn does the same without testing the flags,
    // so its callers have to be sure that production is due.
    if (!isBuilded || !isActive) return;
    spawnProgressBarContainer->setActive(true);
    spawnCoroutine = engine::Routines::start(*this, SpawnResource());
}

void ResourceController::startSpawn() {
    updateSpawnText();
    spawnProgressBarContainer->setActive(true);
    spawnCoroutine = engine::Routines::start(*this, SpawnResource());
}

void ResourceController::stopSpawn() {
    // Clearing isActive keeps SpawnResource from starting another cycle, and it tells
    // sendResourcesPlayer that production has to be started again once an item is taken.
    isActive = false;
    if (spawnCoroutine) engine::Routines::stop(spawnCoroutine);
    spawnProgressBarContainer->setActive(false);
}

// One cycle: the bar fills on game time and produces the item when full, while the pace of the
// cycles is kept on real time.
engine::Routine ResourceController::SpawnResource() {
    // Tested at the start of each cycle, so a full grid shows no filling bar. A 5 by 5 grid stops
    // at 25 items.
    if (spawnCount == capacity()) {
        stopSpawn();
        co_return;
    }
    // The completion callback reads spawnCount when the bar is full, not when the cycle starts, so
    // items taken in the meantime are allowed for in the grid index.
    ltID = engine::Tween::value(gameObject(), 0.f, 1.f, spawnDelay, [this](float v) {
               updateProgressBar(v);
           }).setOnComplete([this] {
                 Spawn(spawnCount);
             }).setOwner(*this);
    co_await BetterWaitForSeconds::WaitRealtime(world(), spawnDelay);
    // Each cycle is a new routine, and its handle replaces the old one so that stopSpawn stops the
    // current cycle.
    if (isActive) spawnCoroutine = engine::Routines::start(*this, SpawnResource());
}

glm::vec3 ResourceController::itemScale() const {
    return productResource->resourceModel.rootLocalScale();
}

void ResourceController::Spawn(int spawnPointAddress) {
    // Real time may run ahead of the ramps; this keeps the items within the grid.
    if (spawnPointAddress < 0 || spawnPointAddress >= static_cast<int>(_points.size())) return;
    ResourceData& product = *productResource;
    const glm::vec3 p = _points[static_cast<std::size_t>(spawnPointAddress)];
    // Half the height lifts the item so that a model of unit height centred on its origin stands
    // on the point: a scale of 0.4 lifts it by 0.2.
    const float h = itemScale().y;
    engine::GameObject& item = engine::instantiate(
        gameObject().scene(), product.resourceModel,
        stackPoint->position() + p + glm::vec3(0.f, h * 0.5f, 0.f), kNoRotation, &*stackPoint);
    // The number is the count before this item is added, so the first item on an empty grid ends
    // in -0. Names can repeat after a hand-over lowers the count.
    item.name = product.resourceName + "-" + std::to_string(spawnCount);
    // With the scale animation on, only the first child starts at zero size; the root keeps the
    // template's scale.
    const GameSettingsData* settings = GameContext::settings(gameObject().scene());
    if (settings && settings->useAnimation && settings->scaleAnim &&
        item.transform().childCount() > 0)
        item.transform().getChild(0)->setLocalScale(glm::vec3(0.f));
    item.addComponent<ResourceGOManager>();
    if (auto* resource = item.getComponent<ResourceComponent>())
        resource->set_thisResource(productResource);
    // List and count grow together here and shrink together in sendResourcesPlayer, and the count
    // doubles as the grid index of the next item.
    _spawnedResources.emplace_back(&item);
    spawnCount += 1;
    updateSpawnText();
}

std::vector<glm::vec3> ResourceController::EvaluatePoints() const {
    std::vector<glm::vec3> out;
    // A negative capacity would turn into a huge size_t, hence the clamp to zero.
    out.reserve(static_cast<std::size_t>(std::max(0, capacity())));
    // Half the grid's size is taken off each point. Five points across give m.x = 2.5, so x runs
    // from -2.5 to 1.5 before noise and Spread.
    const glm::vec3 m(_unitWidth * 0.5f, 0.f, _unitDepth * 0.5f);
    // Because z is the inner loop, index is x * depth + z. At depth 5, index 7 is x = 1, z = 2,
    // which gives q = (-1.5, 0, -0.5) on a 5 by 5 grid with no offset.
    for (int x = 0; x < _unitWidth; ++x)
        for (int z = 0; z < _unitDepth; ++z) {
            const float o = z % 2 == 1 ? _nthOffset : 0.f;
            const glm::vec3 q(static_cast<float>(x) + o - m.x, 0.f - m.y,
                              static_cast<float>(z) - m.z);
            // The noise is added before scaling, so Spread widens the stray along with the
            // distances.
            out.push_back(Spread * (q + GetNoise(q)));
        }
    return out;
}

// One value for both axes: the noise moves a point along the diagonal only.
glm::vec3 ResourceController::GetNoise(const glm::vec3& pos) const {
    // The value depends on the position alone, so a point gets the same stray each time. With
    // _noise at 0 every point samples the same spot, and the whole grid shifts by one amount.
    const float v = engine::Mathf::perlinNoise(pos.x * _noise, pos.z * _noise);
    return {v, 0.f, v};
}

void ResourceController::updateProgressBar(float val) { spawnProgressBar->fillAmount = val; }

void ResourceController::updateSpawnText() {
    setShown(*spawnStackTextContainer, true);
    spawnStackText->text = std::to_string(spawnCount) + " / " + std::to_string(capacity());
}

void ResourceController::onDrawGizmos() {
    if (!draw || !stackPoint || !productResource) return;
    // Color32 holds bytes from 0 to 255 and Color takes floats from 0 to 1.
    engine::Gizmos::setColor(engine::Color{drawColor.r / 255.f, drawColor.g / 255.f,
                                           drawColor.b / 255.f, drawColor.a / 255.f});
    const glm::vec3 size = itemScale();
    const glm::vec3 origin =
        transform().position() + stackPoint->localPosition() + glm::vec3(0.f, size.y * 0.5f, 0.f);
    // The points are worked out afresh and not read from _points, which start() fills, so the
    // drawing follows edits to the grid fields.
    for (const glm::vec3& p : EvaluatePoints()) engine::Gizmos::drawCube(origin + p, size);
}

// ---- the area: hand-overs to the player and payments for the building ----

void ResourceController::playerStays(StackController& player) {
    // A built centre gives: with room in the player's record it starts the collect wait, otherwise
    // it tells the player that the stack is full.
    if (isBuilded) {
        Stack* record = playerRecord(player, productResource);
        if (!record) return;
        if (record->resourceCount() < record->resourceMaxCount())
            waitCoroutine = engine::Routines::start(*this, WaitASecond(player));
        else
            player.showFullUI();
    }
    // An unbuilt centre takes payment, but only while something is still owed: sendResourcesBuild
    // lowers the price before testing it, so one more item at price 0 would bring it to -1.
    if (isWait && !isBuilded) {
        Stack* record = playerRecord(player, buildResource);
        if (record && record->resourceCount() > 0 && buildResoucePrice > 0)
            waitCoroutine = engine::Routines::start(*this, WaitAForBuild(player));
    }
}

// Unlike a weapon station's, the centre's wait ends with the visit: nothing flies after it.
void ResourceController::playerLeavesWaiting(StackController& player) {
    player.stopWaitProgress();
    // The stopped routine never reaches its last line, so isWait stays false here;
    // Station::onTriggerExit sets it back right after this call.
    engine::Routines::stop(waitCoroutine);
}

engine::Routine ResourceController::WaitASecond(engine::Ref<StackController> stackController) {
    // Closes the gate that Station::onTriggerStay tests, or each further stay call would start
    // another wait.
    isWait = false;
    stackController->startWaitProgress(collectTime);
    co_await BetterWaitForSeconds::WaitRealtime(world(), collectTime);
    // The player may be gone by now (a new scene, a removed character): then nothing moves.
    if (StackController* stack = stackController.get()) {
        stack->stopWaitProgress();
        sendResourcesPlayer(*stack);
    }
    // Set even when the player is gone; otherwise the centre would answer no later visit.
    isWait = true;
}

engine::Routine ResourceController::WaitAForBuild(engine::Ref<StackController> stackController) {
    isWait = false;
    // Payment uses a short fixed wait with no progress display. A player who stays in the area and
    // picks up more of the kind pays again on a later stay call.
    co_await BetterWaitForSeconds::WaitRealtime(world(), kPaymentWait);
    if (StackController* stack = stackController.get()) sendResourcesBuild(*stack);
    isWait = true;
}

void ResourceController::sendResourcesPlayer(StackController& stackController) {
    Stack* record = playerRecord(stackController, productResource);
    if (!record) return;
    // Room is measured again here because the record may have changed since playerStays looked at
    // it, before the wait.
    const int freeSpace = record->resourceMaxCount() - record->resourceCount();
    // Flipped on every hand-over: newest first this time, the oldest of the rest next time.
    std::reverse(_spawnedResources.begin(), _spawnedResources.end());
    if (freeSpace < 1 || spawnCount < 1) return;
    // The snapshot's storage is kept for the next hand-over (a nested one makes its own).
    static std::vector<engine::Ref<engine::GameObject>> spare;
    std::vector<engine::Ref<engine::GameObject>> snapshot = std::move(spare);
    snapshot.assign(_spawnedResources.begin(), _spawnedResources.end());
    // Handed back on every way out, the early ones included.
    struct GiveBack {
        std::vector<engine::Ref<engine::GameObject>>& list;
        ~GiveBack() {
            // Clearing drops the references but keeps the vector's memory, which is what the next
            // call reuses.
            list.clear();
            spare = std::move(list);
        }
    } giveBack{snapshot};
    for (const auto& ref : snapshot) {
        engine::GameObject* item = ref.get();
        if (!item) continue;
        spawnCount -= 1;
        // This erases from the live list, which is why the loop walks the snapshot.
        _spawnedResources.erase(std::find(_spawnedResources.begin(), _spawnedResources.end(), ref));
        ResourceComponent& resource = *item->getComponent<ResourceComponent>();
        resource.stackControlSet(stackController);
        resource.sendToPlayer(stackController.stackCounter);
        stackController.addResource(productResource, 1, *item);
        updateSpawnText();
        // Worked out after addResource, so any change it makes to the record counts. With a
        // maximum of 10, a record at 9 goes on and one at 10 ends the hand-over.
        const bool done =
            spawnCount < 1 || record->resourceMaxCount() - record->resourceCount() <= 0;
        // The grid was stopped and now has a free place. isActive has to be true again for the
        // cycles to follow one another, and the restart comes before the return below so that a
        // hand-over of one item triggers it too.
        if (!isActive) {
            isActive = true;
            startSpawn();
        }
        if (done || isOneByOne) return;
    }
}

void ResourceController::sendResourcesBuild(StackController& stackController) {
    Stack* record = playerRecord(stackController, buildResource);
    if (!record) return;
    // Every carried item of the kind pays, up to the price.
    HandOver::takeCarried(stackController, buildResource.get(), *record,
                          [this](ResourceComponent& item) {
                              // takeCarried has already removed the item and lowered the record,
                              // so only the price is settled here. At price 3 with five items
                              // carried, the third brings it to 0, the centre is built and two
                              // items stay with the player.
                              buildResoucePrice -= 1;
                              item.sendToBuild(*this);
                              updateBuildText();
                              if (buildResoucePrice > 0) return true;
                              buildStructure();
                              return false;
                          });
}

void ResourceController::buildStructure() {
    if (buildEffect)
        engine::instantiate(gameObject().scene(), buildEffect, transform().position(), kNoRotation,
                            nullptr);
    // Set first, so that code reached from here on, such as the operations of _buildEvent, finds
    // the centre built.
    isBuilded = true;
    engine::GameObject& model = modelContainer->gameObject();
    // The model is shrunk before it is shown, and the tween's start switches it on, so it never
    // appears at full size before growing.
    modelContainer->setLocalScale(glm::vec3(0.f));
    engine::Tween::scale(model, glm::vec3(1.f), kBuildGrowTime)
        .setEase(engine::EaseType::easeInOutElastic)
        .setOnStart([&model] { model.setActive(true); });
    // The order matters: this call writes the final count and makes the label visible, so the
    // toggle that follows hides it. Toggling a label that was already hidden would show it.
    updateBuildText();
    showHideBuildText();
    startSpawn();
    _buildEvent.raise();
    spawnIconContainer->setActive(false);
}

void ResourceController::updateBuildText() {
    setShown(*buildTextContainer, true);
    // Shows the paid part of the full price: a price of 5 with 2 still owed reads 3/5.
    buildText->text = std::to_string(_buildResoucePriceFirst - buildResoucePrice) + "/" +
                      std::to_string(_buildResoucePriceFirst);
}

void ResourceController::showHideBuildText() {
    buildTextContainer->setActive(!buildTextContainer->activeSelf());
}

void ResourceController::describe(engine::TypeBuilder<ResourceController>& t) {
    using R = ResourceController;
    // Fields marked as required are dereferenced without a null test in start() or later, while
    // optional references such as buildEffect, buildResource and areaVisual are tested before use.
    // A limit such as atLeast(0) belongs to the field just before it, so a new field must not be
    // put between them.
    t.base<engine::Component>()
        .requiredField<&R::productResource>("Resource kind the centre produces")
        .field<&R::isBuilded>("The centre is built; on at start for one that starts built")
        .field<&R::buildResource>("Resource kind the centre is built with")
        .field<&R::buildResoucePrice>("Items of buildResource still needed to build")
        .atLeast(0)
        .field<&R::_buildResoucePriceFirst>(
            "Set by the game: the build price the centre started with")
        .field<&R::_buildEvent>("Operations called once, when the centre is built")
        .field<&R::onBuildFocusCam>("The camera flies to the centre when it is shown")
        .field<&R::isActive>("The centre takes part in the level; a built one produces")
        .field<&R::spawnCount>("Set by the game: items lying on the grid")
        .field<&R::spawnDelay>("Seconds between two items produced")
        .atLeast(0)
        .requiredField<&R::stackPoint>("Origin of the grid items are produced onto")
        .field<&R::collectTime>("Seconds the player stands in the area before items fly")
        .atLeast(0)
        .field<&R::isWait>("Set by the game: no hand-over is waiting")
        .field<&R::isOneByOne>("Items fly one at a time instead of all at once")
        .requiredField<&R::modelContainer>("The centre's building model, shown once built")
        .field<&R::areaVisual>("The centre's area marker")
        .requiredField<&R::spawnProgressBarContainer>("Production bar's container")
        .requiredField<&R::spawnProgressBar>("Production bar's fill image")
        .requiredField<&R::spawnIconContainer>("Icon of the produced kind's container")
        .requiredField<&R::spawnIcon>("Icon of the produced kind")
        .requiredField<&R::spawnStackTextContainer>("Count label's container")
        .requiredField<&R::spawnStackText>("Label with items on the grid / grid size")
        .requiredField<&R::buildTextContainer>("Build price label's container")
        .requiredField<&R::buildText>("Label with the build price")
        .field<&R::buildEffect>("Effect created when the centre is built")
        .field<&R::draw>("Draws the grid in the editor")
        .field<&R::drawColor>("Colour of the grid drawn in the editor")
        .field<&R::_noise>("Scale of the noise that shifts grid points (0..1)")
        .range(0, 1)
        .field<&R::Spread>("Scale of the whole grid (2 doubles every distance)")
        .field<&R::_unitWidth>("Grid points across")
        .field<&R::_unitDepth>("Grid points deep")
        .field<&R::_nthOffset>("Shift along x of the odd rows, before Spread")
        .field<&R::_points>("Set by the game: the grid points")
        .field<&R::_spawnedResources>("Set by the game: items on the grid, oldest first")
        .field<&R::ltID>("Set by the game: the production bar's tween");
    t.method<&R::Initialization>("Initialization",
                                 "Starts production if the centre is built and active")
        .method<&R::startSpawn>("startSpawn", "Starts producing")
        .method<&R::stopSpawn>("stopSpawn", "Stops producing")
        .method<&R::EvaluatePoints>("EvaluatePoints", "The grid points items are produced onto")
        .method<&R::GetNoise>("GetNoise", "Stray of an item from its grid point")
        .method<&R::showForBuildThis>("showForBuildThis", "Reveals the centre for building");
}

namespace {
// Constructed during static initialization, which registers the type under this name with no call
// from elsewhere.
const engine::TypeRegistration<ResourceController> reg("ResourceController");
// The centre's building model of its product, as it starts.
const engine::StartSpawnDeclaration<ResourceController> buildModel(
    [](const ResourceController& r, std::vector<const engine::ObjectTemplate*>& out) {
        // The pointer refers to the member inside the shared asset and not to a copy, so it is
        // good only as long as that asset lives.
        if (r.productResource) out.push_back(&r.productResource->resourceCenterBuildModel);
    });
}  // namespace

}  // namespace game
