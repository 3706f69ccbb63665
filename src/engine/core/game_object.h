#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

// A named, tagged node of the scene: a transform and an ordered list of components.
class GameObject final : public Object {
  public:
    explicit GameObject(Scene& scene, std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Scene& scene() const { return *scene_; }
    // The world running this object's scene; std::logic_error when it runs in none.
    World& world() const;
    Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool compareTag(const std::string& t) const { return tag == t; }
    bool isDestroyPending() const { return destroyPending_; }

    // "/Root/Child/Grandchild".
    std::string path() const;
    // The same with each step indexed where siblings share its name ("/Stack/Wood[2]", 0-based),
    // so that it names this one object and reads back through any path lookup.
    std::string indexedPath() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Every contact hook some component here has (kept when the component goes: a hint only).
    std::uint8_t contactHooks() const { return contactHooks_; }

    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto c = Component::create<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // Adds an already constructed component (reflection creates components this way).
    Component& attach(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (T* t = componentAs<T>(*c); t && !c->life().destroyed) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (T* t = componentAs<T>(*c); t && !c->life().destroyed) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    // Depth first, this object included; inactive children are skipped unless asked for.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* c = getComponent<T>()) return c;
        for (Transform* child : transform_->children())
            if (T* c = child->gameObject().getComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }

  private:
    friend class Scene;
    // A final class is found by comparing the exact type: a failed dynamic_cast walks the
    // class tree and costs a few hundred instructions, and the UI passes ask every node for
    // several widget kinds each frame.
    template <class T>
    static T* componentAs(Component& c) {
        if constexpr (std::is_final_v<T>)
            return typeid(c) == typeid(T) ? static_cast<T*>(&c) : nullptr;
        else
            return dynamic_cast<T*>(&c);
    }
    Scene* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    std::uint8_t contactHooks_ = 0;
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
template <class T>
T* Component::getComponentInParent() const {
    return owner_->getComponentInParent<T>();
}
template <class T>
T* Component::getComponentInChildren() const {
    return owner_->getComponentInChildren<T>();
}

}  // namespace engine
