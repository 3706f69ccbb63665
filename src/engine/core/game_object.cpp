#include "engine/core/game_object.h"

#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {
    auto t = std::unique_ptr<Transform>(new Transform());
    transform_ = t.get();
    t->owner_ = this;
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
    if (wasActive != activeInHierarchy()) scene_->refreshActivation(*this);
}

std::string GameObject::path() const {
    std::string p;
    for (const Transform* t = transform_; t; t = t->parent()) p = "/" + t->gameObject().name + p;
    return p;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    scene_->componentAdded(c);
    return c;
}

}  // namespace engine
