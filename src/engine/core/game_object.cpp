/*
 * Builds a game object around its transform and ties both to a scene. Activity and paths are
 * worked out on demand by walking the transform's parents, so nothing is cached here that a new
 * parent would make stale. Activity changes and attached components are passed on to the scene.
 */
#include "engine/core/game_object.h"

#include <stdexcept>

#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(&scene), components_(scene.takeComponentList()) {
    auto t = std::unique_ptr<Transform>(new Transform());
    transform_ = t.get();
    t->owner_ = this;
    t->transform_ = transform_;
    // This transform bypasses Component::create, so its hook masks are set here; the defaults
    // would claim every hook.
    t->contactHooks_ = contactHooksOf<Transform>();
    t->stageHooks_ = stageHooksOf<Transform>();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    // Under an inactive parent the result is false before and after, so the scene hears nothing.
    if (wasActive != activeInHierarchy()) scene_->refreshActivation(*this);
}

World& GameObject::world() const {
    if (World* w = scene_->world()) return *w;
    throw std::logic_error(path() + ": its scene runs in no world");
}

std::string GameObject::path() const {
    std::string p;
    for (const Transform* t = transform_; t; t = t->parent()) p = "/" + t->gameObject().name + p;
    return p;
}

std::string GameObject::indexedPath() const {
    const Transform* parent = transform_->parent();
    std::vector<Transform*> siblings;
    if (parent) {
        siblings = parent->children();
    } else {
        for (GameObject* root : scene_->roots()) siblings.push_back(&root->transform());
    }
    std::size_t index = 0, sameName = 0;
    // Siblings A, B, A give the last one index 1 of 2, hence "A[1]"; B stays plain "B".
    for (const Transform* t : siblings) {
        const GameObject& s = t->gameObject();
        if (s.destroyPending_ || s.name != name) continue;
        if (&s == this) index = sameName;
        ++sameName;
    }
    const std::string step = sameName > 1 ? name + "[" + std::to_string(index) + "]" : name;
    return (parent ? parent->gameObject().indexedPath() : "") + "/" + step;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    c.transform_ = transform_;
    contactHooks_ |= c.contactHooks_;
    components_.push_back(std::move(component));
    // Owner and transform are set by now, so the scene receives a component that can already reach
    // its object.
    scene_->componentAdded(c);
    return c;
}

}  // namespace engine
