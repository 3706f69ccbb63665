#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/fault.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/routine/routine_scheduler.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {
    components_.reserve(1024);
    pendingStart_.reserve(256);
    pendingDestroy_.reserve(64);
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

GameObject& Scene::createObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    components_.push_back(&o.transform());
    if (parent) o.transform().setParent(parent, false);
    return o;
}

void Scene::componentAdded(Component& c) {
    components_.push_back(&c);
    if (constructing_ == 0 && c.gameObject().activeInHierarchy()) awakeAndEnable(c);
}

void Scene::awakeAndEnable(Component& c) {
    if (c.life_.destroyed || !c.gameObject().activeInHierarchy()) return;
    if (!c.life_.awoken) {
        c.life_.awoken = true;
        guarded(&c, "awake", [&] { c.awake(); });
    }
    if (c.enabled_ && !c.life_.enabledCalled && c.gameObject().activeInHierarchy() &&
        !c.life_.destroyed) {
        c.life_.enabledCalled = true;
        guarded(&c, "onEnable", [&] { c.onEnable(); });
        if (!c.life_.started) pendingStart_.push_back(&c);
    }
}

void Scene::disable(Component& c) {
    if (!c.life_.enabledCalled) return;
    c.life_.enabledCalled = false;
    guarded(&c, "onDisable", [&] { c.onDisable(); });
    c.stopAllRoutines();
}

void Scene::activate(GameObject& root) {
    if (constructing_ > 0) return;  // the outermost builder activates the finished copy
    SubtreeList subtree(*this, root);
    for (GameObject* o : subtree.objects()) {
        // Components added by an awake further up are already set up; index loop sees them too.
        for (std::size_t i = 0; i < o->components_.size(); ++i) awakeAndEnable(*o->components_[i]);
    }
}

void Scene::activateAll() {
    for (GameObject* r : roots()) activate(*r);
}

void Scene::refreshActivation(GameObject& object) {
    if (constructing_ > 0) return;
    SubtreeList subtree(*this, object);
    for (GameObject* o : subtree.objects())
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (o->activeInHierarchy())
                awakeAndEnable(c);
            else
                disable(c);
        }
}

void Scene::refreshEnabled(Component& c) {
    if (constructing_ > 0) return;
    if (c.isActiveAndEnabled())
        awakeAndEnable(c);
    else
        disable(c);
}

Scene::SubtreeList::SubtreeList(Scene& scene, GameObject& root)
    : scene_(scene),
      list_(scene.subtreeDepth_ < scene.subtreeLists_.size() ? scene.subtreeLists_[scene.subtreeDepth_]
                                                             : scene.subtreeLists_.emplace_back()) {
    ++scene_.subtreeDepth_;
    scene_.collectSubtree(root, list_);
}

Scene::SubtreeList::~SubtreeList() {
    list_.clear();
    --scene_.subtreeDepth_;
}

void Scene::collectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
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
    // Starting may enable or create more components; they are started in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->life_.started || c->life_.destroyed || !c->life_.enabledCalled) continue;
        c->life_.started = true;
        guarded(c, "start", [&] { c->start(); });
    }
    std::erase_if(pendingStart_,
                  [](Component* c) { return c->life_.started || c->life_.destroyed; });
}

template <class F>
void Scene::forEachLive(F&& f) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->life_.started && c->life_.enabledCalled && !c->life_.destroyed) f(*c);
    }
}

void Scene::runFixedUpdate() {
    runStarts();
    forEachLive([](Component& c) { guarded(&c, "fixedUpdate", [&] { c.fixedUpdate(); }); });
}

void Scene::runUpdate() {
    runStarts();
    forEachLive([](Component& c) { guarded(&c, "update", [&] { c.update(); }); });
}

void Scene::runLateUpdate() {
    runStarts();
    forEachLive([](Component& c) { guarded(&c, "lateUpdate", [&] { c.lateUpdate(); }); });
}

void Scene::runGUI() {
    forEachLive([](Component& c) { guarded(&c, "onGUI", [&] { c.onGUI(); }); });
}

void Scene::runGizmos() {
    forEachLive([](Component& c) { guarded(&c, "onDrawGizmos", [&] { c.onDrawGizmos(); }); });
}

void Scene::destroy(GameObject& object, float delaySeconds) {
    if (tornDown_ || object.destroyPending_) return;
    if (delaySeconds > 0.f) {
        delayed_.push_back({Ref<GameObject>(&object), Time::time() + delaySeconds});
        return;
    }
    object.destroyPending_ = true;
    pendingDestroy_.push_back(&object);
}

void Scene::destroy(Component& component) {
    if (tornDown_ || component.life_.destroyed) return;
    if (dynamic_cast<Transform*>(&component)) return;  // a transform lives as long as its object
    pendingComponentDestroy_.push_back(&component);
}

void Scene::destroyImmediate(GameObject& object) {
    object.destroyPending_ = true;
    destroyNow(object);
}

void Scene::destroyNow(GameObject& root) {
    if (!root.isAlive()) return;
    SubtreeList subtree(*this, root);
    for (GameObject* o : subtree.objects()) {
        o->destroyPending_ = true;
        for (auto& c : o->components_) disable(*c);
    }
    for (GameObject* o : subtree.objects())
        for (auto& c : o->components_) {
            if (c->life_.awoken && !c->life_.destroyed)
                guarded(c.get(), "onDestroy", [&] { c->onDestroy(); });
            c->life_.destroyed = true;
            c->markDestroyed();
        }
    for (GameObject* o : subtree.objects()) o->markDestroyed();
    if (Transform* parent = root.transform().parent()) parent->detachChild(&root.transform());

    auto dead = [](Component* c) { return c->life_.destroyed; };
    std::erase_if(components_, dead);
    std::erase_if(pendingStart_, dead);
    std::erase_if(pendingComponentDestroy_, dead);
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->isAlive(); });
}

void Scene::flushDestroyed() {
    if (!delayed_.empty()) {
        const float now = Time::time();
        for (auto& d : delayed_)
            if (d.object && d.at <= now) destroy(*d.object.get());
        std::erase_if(delayed_,
                      [now](const DelayedDestroy& d) { return !d.object || d.at <= now; });
    }
    // onDestroy may destroy more; keep going until nothing is pending.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<Component*> comps;
        comps.swap(pendingComponentDestroy_);
        for (Component* c : comps) {
            if (c->life_.destroyed) continue;
            disable(*c);
            if (c->life_.awoken) guarded(c, "onDestroy", [&] { c->onDestroy(); });
            c->life_.destroyed = true;
            c->markDestroyed();
            auto& list = c->owner_->components_;
            std::erase(components_, c);
            std::erase(pendingStart_, c);
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<GameObject*> objs;
        objs.swap(pendingDestroy_);
        std::vector<Ref<GameObject>> refs(objs.begin(), objs.end());
        for (auto& r : refs)
            if (r) destroyNow(*r.get());
    }
}

void Scene::teardown() {
    if (tornDown_) return;
    for (auto& o : objects_)
        for (auto& c : o->components_) disable(*c);
    for (auto& o : objects_)
        for (auto& c : o->components_) {
            if (c->life_.awoken && !c->life_.destroyed)
                guarded(c.get(), "onDestroy", [&] { c->onDestroy(); });
            c->life_.destroyed = true;
            c->markDestroyed();
        }
    tornDown_ = true;
    components_.clear();
    pendingStart_.clear();
}

std::vector<GameObject*> Scene::findGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag == tag && !o->destroyPending_ && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->tag == tag && !o->destroyPending_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::find(const std::string& path) const {
    std::string p = path;
    if (!p.empty() && p[0] == '/') p.erase(0, 1);
    const auto slash = p.find('/');
    const std::string rootName = p.substr(0, slash);
    for (auto& o : objects_) {
        if (o->transform().parent() || o->name != rootName || o->destroyPending_) continue;
        if (slash == std::string::npos) return o.get();
        if (Transform* t = o->transform().find(p.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace engine
