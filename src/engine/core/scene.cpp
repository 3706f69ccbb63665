/*
 * Owns the objects of a scene and takes their components through awake, onEnable, start, the stage
 * callbacks, onDisable and onDestroy. New components are sorted into one list per stage, which the
 * run methods walk; destroyed ones are first queued, then told, and freed last. Walks happen
 * inside a Pass: joins and immediate destroys wait for the outermost pass to close, and compact
 * frees memory once no pass is open. Progress is kept in the life_ flags, which are tested again
 * after callbacks, since a callback may enable, disable or destroy other components.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <bit>

#include "engine/core/fault.h"
#include "engine/core/hierarchy_changes.h"
#include "engine/core/world.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {
    HierarchyChanges::note();
    for (auto& list : staged_) list.reserve(256);
    joining_.reserve(256);
    pendingStart_.reserve(256);
    pendingDestroy_.reserve(64);
    passDestroy_.reserve(64);
}

Scene::~Scene() {
    if (!tornDown_) {
        // No callbacks here: a scene dropped without teardown is being discarded unseen
        // (a failed load), so its components never ran.
        for (auto& o : objects_)
            for (auto& c : o->components_) c->markDestroyed();
    }
    // Children are owned through objects_, never through the hierarchy.
    for (auto& o : objects_) o->markDestroyed();
}

GameObject& Scene::createObject(std::string_view name, Transform* parent) {
    std::string stored;
    // Only a name too long for the string's inline buffer takes a spare, whose heap storage
    // recycleLists saved from a dead object.
    if (name.size() > stored.capacity() && !spareNames_.empty()) {
        stored = std::move(spareNames_.back());
        spareNames_.pop_back();
    }
    stored.assign(name);
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(stored)));
    GameObject& o = *objects_.back();
    HierarchyChanges::note();
    enlist(o.transform());
    if (parent) o.transform().setParent(parent, false);
    return o;
}

void Scene::enlist(Component& c) {
    // A push could reallocate the stage list being walked, so during a pass the component waits in
    // joining_ until endPass.
    if (passDepth_ > 0) return joining_.push_back(&c);
    join(c);
}

void Scene::join(Component& c) {
    // Bit s of the hooks stands for list s, so a component with bits 0 and 2 set goes on lists 0
    // and 2. forEachLive turns its stage bit back into the same index.
    for (std::size_t s = 0; s < staged_.size(); ++s)
        if (c.stageHooks_ & (1u << s)) staged_[s].push_back(&c);
}

void Scene::componentAdded(Component& c) {
    ++componentsAdded_;
    enlist(c);
    index_.sync(c);
    // Awake comes last, so that the component is already indexed when its own code runs. While a
    // copy is being built it is left to the activation that follows.
    if (constructing_ == 0 && c.gameObject().activeInHierarchy()) awakeAndEnable(c);
}

void Scene::beginPass() {
    // Only the outermost pass takes a new serial; nested ones share it, so what goes live in a
    // nested pass still counts as new to the outer one.
    if (passDepth_++ == 0) ++passSerial_;
}

void Scene::endPass() {
    if (passDepth_ > 1) {
        --passDepth_;
        return;
    }
    // Applying happens while still inside the pass, so that what the applied changes cause in
    // turn (an onDestroy that spawns or destroys) is recorded behind them and applied here too.
    while (!joining_.empty() || !passDestroy_.empty()) {
        for (Component* c : joining_) join(*c);
        joining_.clear();
        if (!passDestroy_.empty()) drainDestroyed(passDestroy_, false);
    }
    --passDepth_;
    // The depth is back to 0 here, so no walk can still hold a pointer to what compact frees.
    if (needsCompaction_) compact();
}

void Scene::awakeAndEnable(Component& c) {
    if (c.life_.destroyed || !c.gameObject().activeInHierarchy()) return;
    if (!c.life_.awoken) {
        // The flag is set before the call, so re-entry from awake cannot run it twice. Awake needs
        // an active object but not an enabled component.
        c.life_.awoken = true;
        guarded(&c, "awake", [&] { c.awake(); });
    }
    // Awake may have disabled, deactivated or destroyed this component, or enabled it already, so
    // everything is checked again.
    if (c.enabled_ && !c.life_.enabledCalled && c.gameObject().activeInHierarchy() &&
        !c.life_.destroyed) {
        c.life_.enabledCalled = true;
        c.life_.livePass = passSerial_;
        guarded(&c, "onEnable", [&] { c.onEnable(); });
        // A component disabled and enabled again before its start is queued twice; runStarts skips
        // the second entry by its started flag.
        if (!c.life_.started) pendingStart_.push_back(&c);
    }
}

void Scene::disable(Component& c) {
    // This pairs the callbacks: onDisable runs only after an onEnable, and once for each.
    if (!c.life_.enabledCalled) return;
    c.life_.enabledCalled = false;
    guarded(&c, "onDisable", [&] { c.onDisable(); });
    // Leases end after the callback, so one taken inside onDisable lapses too.
    c.endLeases();
    if (world_) world_->componentDisabled(c);
}

void Scene::activate(GameObject& root) {
    if (constructing_ > 0) return;  // the outermost builder activates the finished copy
    SubtreeList subtree(*this, root);
    // The list is a snapshot. Objects created below root by these callbacks are not in it;
    // componentAdded wakes their components.
    for (GameObject* o : subtree.objects()) {
        // Components added by an awake further up are already set up; index loop sees them too.
        for (std::size_t i = 0; i < o->components_.size(); ++i) awakeAndEnable(*o->components_[i]);
    }
}

void Scene::activateAll() {
    for (GameObject* r : roots()) activate(*r);
}

void Scene::keepRoomForSpawns() {
    const std::size_t held = objects_.size();
    // With 300 objects held there is room for at least 600, so another 300 can spawn before this
    // list reallocates.
    objects_.reserve(2 * held);
    componentLists_.stock(held);
    childLists_.stock(held);
    index_.keepRoom(2);
}

void Scene::refreshActivation(GameObject& object) {
    // The index follows at once, even while a copy is being built: lookups made during its
    // construction see what a search of the scene would.
    SubtreeList subtree(*this, object);
    for (GameObject* o : subtree.objects())
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            index_.sync(c);
            if (constructing_ > 0) continue;
            // Asked anew for each component, because the callback of the one before may have
            // switched the object on or off.
            if (o->activeInHierarchy())
                awakeAndEnable(c);
            else
                disable(c);
        }
}

void Scene::refreshEnabled(Component& c) {
    index_.sync(c);
    if (constructing_ > 0) return;
    if (c.isActiveAndEnabled())
        awakeAndEnable(c);
    else
        disable(c);
}

// Each nesting depth has its own reusable list. If an onDisable inside destroyNow leads to
// refreshActivation, that walk takes the list at depth 1 while the one at depth 0 is still in use.
// The lists must therefore be released in reverse order, as scoped locals are.
Scene::SubtreeList::SubtreeList(Scene& scene, GameObject& root)
    : scene_(scene),
      list_(scene.subtreeDepth_ < scene.subtreeLists_.size()
                ? scene.subtreeLists_[scene.subtreeDepth_]
                : scene.subtreeLists_.emplace_back()) {
    ++scene_.subtreeDepth_;
    scene_.collectSubtree(root, list_);
}

Scene::SubtreeList::~SubtreeList() {
    list_.clear();
    --scene_.subtreeDepth_;
}

void Scene::collectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
    // Parents go in before their children, so activation wakes an object before what hangs below
    // it.
    out.push_back(&root);
    for (Transform* child : root.transform().children()) collectSubtree(child->gameObject(), out);
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
    return out;
}

void Scene::runStarts() {
    // Joins and immediate destroys wait until the starts are done, so the queued pointers stay
    // valid throughout.
    Pass pass(*this);
    // Starting may enable or create more components; they are started in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->life_.started || c->life_.destroyed || !c->life_.enabledCalled) continue;
        c->life_.started = true;
        guarded(c, "start", [&] { c->start(); });
    }
    // A component disabled before its start stays queued and is started by the first run after it
    // is enabled again.
    std::erase_if(pendingStart_,
                  [](Component* c) { return c->life_.started || c->life_.destroyed; });
}

template <class F>
void Scene::forEachLive(std::uint8_t stage, F&& f) {
    Pass pass(*this);
    // The list holds still while the pass is open; what became live during it waits a pass.
    const std::uint64_t serial = passSerial_;
    for (Component* c : staged_[static_cast<std::size_t>(std::countr_zero(stage))]) {
        const Component::LifeState& l = c->life_;
        // Tested at each turn, as an earlier callback may have disabled or destroyed this
        // component. One enabled again during pass 7 has livePass 7, fails 7 < 7, and is called
        // from pass 8 on.
        if (l.started && l.enabledCalled && !l.destroyed && l.livePass < serial) f(*c);
    }
}

void Scene::runFixedUpdate() {
    // Starts run in a pass of their own that closes first. A component that goes live and starts
    // in pass 6 has joined its lists by the time pass 7 opens, so its first fixedUpdate follows in
    // this same call.
    runStarts();
    forEachLive(StageHooks::FixedUpdate,
                [](Component& c) { guarded(&c, "fixedUpdate", [&] { c.fixedUpdate(); }); });
}

void Scene::runUpdate() {
    runStarts();
    forEachLive(StageHooks::Update,
                [](Component& c) { guarded(&c, "update", [&] { c.update(); }); });
}

void Scene::runLateUpdate() {
    runStarts();
    forEachLive(StageHooks::LateUpdate,
                [](Component& c) { guarded(&c, "lateUpdate", [&] { c.lateUpdate(); }); });
}

// Neither this nor runGizmos runs starts; a component still waiting for its start is skipped.
void Scene::runGUI() {
    forEachLive(StageHooks::GUI, [](Component& c) { guarded(&c, "onGUI", [&] { c.onGUI(); }); });
}

void Scene::runGizmos() {
    forEachLive(StageHooks::Gizmos,
                [](Component& c) { guarded(&c, "onDrawGizmos", [&] { c.onDrawGizmos(); }); });
}

void Scene::destroy(GameObject& object, float delaySeconds) {
    if (tornDown_ || object.destroyPending_) return;
    if (delaySeconds > 0.f) {
        // At time 10 a delay of 2.5 is due at 12.5. The object is not marked as pending until
        // then, and the Ref lets it be destroyed sooner by other means.
        delayed_.push_back({Ref<GameObject>(&object), gameTime() + delaySeconds});
        return;
    }
    object.destroyPending_ = true;
    HierarchyChanges::note();
    pendingDestroy_.push_back(&object);
}

void Scene::destroy(Component& component) {
    if (tornDown_ || component.life_.destroyed) return;
    if (dynamic_cast<Transform*>(&component)) return;  // a transform lives as long as its object
    // No mark is set, so a component can be queued twice; destroyComponentNow ignores the repeat.
    pendingComponentDestroy_.push_back(&component);
}

void Scene::destroyImmediate(GameObject& object) {
    if (tornDown_ || !object.isAlive()) return;
    object.destroyPending_ = true;
    HierarchyChanges::note();
    // During a pass the object is only marked, and stays alive to references until the outermost
    // pass closes.
    if (passDepth_ > 0) {
        passDestroy_.push_back(&object);
        return;
    }
    destroyNow(object);
    compact();
}

void Scene::destroyNow(GameObject& root) {
    if (!root.isAlive()) return;
    SubtreeList subtree(*this, root);
    HierarchyChanges::note();
    // Index loops: a callback may add components to an object that is going away.
    for (GameObject* o : subtree.objects()) {
        o->destroyPending_ = true;
        // The whole subtree is disabled before the first onDestroy runs, so each onDestroy sees
        // its neighbours already stopped.
        for (std::size_t i = 0; i < o->components_.size(); ++i) disable(*o->components_[i]);
    }
    for (GameObject* o : subtree.objects())
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // A component that never awoke gets no onDestroy, but is still marked and unindexed
            // below.
            if (c->life_.awoken && !c->life_.destroyed)
                guarded(c, "onDestroy", [&] { c->onDestroy(); });
            c->life_.destroyed = true;
            c->markDestroyed();
            index_.remove(*c);
        }
    // Objects die after all the callbacks, so an onDestroy can still reach any object of the
    // subtree through a Ref.
    for (GameObject* o : subtree.objects()) o->markDestroyed();
    // Only the root leaves its parent's list; the links below it join objects that are all dead.
    if (Transform* parent = root.transform().parent()) parent->detachChild(&root.transform());
    needsCompaction_ = true;
}

void Scene::destroyComponentNow(Component& c) {
    if (c.life_.destroyed) return;
    disable(c);
    if (c.life_.awoken) guarded(&c, "onDestroy", [&] { c.onDestroy(); });
    c.life_.destroyed = true;
    c.markDestroyed();
    index_.remove(c);
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Kept rather than freed, because stage lists and queues may still point at it until
        // compact has cleaned them.
        removed_.push_back(std::move(*it));
        list.erase(it);
    }
    needsCompaction_ = true;
}

void Scene::drainDestroyed(std::vector<GameObject*>& objects, bool withComponents) {
    // onDestroy may destroy more; keep going until nothing is pending.
    while (!objects.empty() || (withComponents && !pendingComponentDestroy_.empty())) {
        if (withComponents) {
            // The swap lets callbacks queue more components without touching the batch being
            // walked; those are taken in the next round.
            componentBatch_.swap(pendingComponentDestroy_);
            for (Component* c : componentBatch_) destroyComponentNow(*c);
            componentBatch_.clear();
        }
        // References, not pointers: destroying one object of the batch may take a later one
        // (its child) with it.
        objectBatch_.assign(objects.begin(), objects.end());
        // Emptied before any callback runs, so what onDestroy adds is kept for the next round.
        objects.clear();
        for (auto& r : objectBatch_)
            if (r) destroyNow(*r.get());
        objectBatch_.clear();
    }
}

void Scene::compact() {
    // Every list first, while the dead are still allocated; then free them. Erasing keeps each
    // list's capacity, so a steady churn of spawns allocates no list storage.
    auto dead = [](const Component* c) { return c->life_.destroyed; };
    for (auto& list : staged_) std::erase_if(list, dead);
    std::erase_if(joining_, dead);
    std::erase_if(pendingStart_, dead);
    std::erase_if(pendingComponentDestroy_, dead);
    auto gone = [](const GameObject* o) { return !o->isAlive(); };
    std::erase_if(pendingDestroy_, gone);
    std::erase_if(passDestroy_, gone);
    index_.compact();
    removed_.clear();
    for (auto& o : objects_)
        if (!o->isAlive()) recycleLists(*o);
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->isAlive(); });
    needsCompaction_ = false;
}

// Without a world the time is 0, so a delay of 2 given then is due when a world's clock reaches 2.
float Scene::gameTime() const { return world_ ? world_->clock().time : 0.f; }

void Scene::recycleLists(GameObject& dead) {
    // The whole subtree is dead, so the children listed here are going too.
    childLists_.give(std::move(dead.transform().children_));
    componentLists_.give(std::move(dead.components_));
    // Only names with heap storage are worth keeping; inline ones have no buffer to hand on.
    if (dead.name.capacity() > std::string().capacity())
        spareNames_.push_back(std::move(dead.name));
}

void Scene::flushDestroyed() {
    Pass pass(*this);
    if (!delayed_.empty()) {
        // Read once, so the loop and the erase below agree on which entries are due. destroy
        // without a delay adds nothing to delayed_, which keeps this walk valid.
        const float now = gameTime();
        for (auto& d : delayed_)
            if (d.object && d.at <= now) destroy(*d.object.get());
        std::erase_if(delayed_,
                      [now](const DelayedDestroy& d) { return !d.object || d.at <= now; });
    }
    drainDestroyed(pendingDestroy_, true);
}

void Scene::teardown() {
    if (tornDown_) return;
    Pass pass(*this);
    // Index loops: the callbacks below may still create objects and components.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        for (std::size_t k = 0; k < objects_[i]->components_.size(); ++k)
            disable(*objects_[i]->components_[k]);
    for (std::size_t i = 0; i < objects_.size(); ++i)
        for (std::size_t k = 0; k < objects_[i]->components_.size(); ++k) {
            Component* c = objects_[i]->components_[k].get();
            if (c->life_.awoken && !c->life_.destroyed)
                guarded(c, "onDestroy", [&] { c->onDestroy(); });
            c->life_.destroyed = true;
            c->markDestroyed();
        }
    // Set after the callbacks; from here on the destroy methods do nothing. Components are marked
    // dead, while the objects are left to the destructor.
    tornDown_ = true;
    index_.clear();
    for (auto& list : staged_) list.clear();
    joining_.clear();
    pendingStart_.clear();
    // Cleared, like joining_, so that the closing pass finds nothing left to apply.
    passDestroy_.clear();
}

std::vector<GameObject*> Scene::findGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (bearsTag(*o, tag)) out.push_back(o.get());
    return out;
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (bearsTag(*o, tag)) return o.get();
    return nullptr;
}

GameObject* Scene::find(const std::string& path) const {
    std::string p = path;
    if (!p.empty() && p[0] == '/') p.erase(0, 1);
    const auto slash = p.find('/');
    // "/Root/Child/Leaf" gives "Root" here and passes "Child/Leaf" to the transform's own search.
    // The leading slash is optional, and without a further slash the whole text is the root's
    // name.
    const std::string rootName = p.substr(0, slash);
    for (auto& o : objects_) {
        if (o->transform().parent() || o->name != rootName || o->destroyPending_) continue;
        if (slash == std::string::npos) return o.get();
        // When a root lacks the rest of the path the loop goes on, as another root may have the
        // same name.
        if (Transform* t = o->transform().find(p.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace engine
