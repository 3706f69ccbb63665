#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collision;
class World;

// The contact hooks a component class overrides, as bits. Physics calls a component only for the
// hooks it has, so the colliders, renderers and transforms of an object cost nothing per contact.
struct ContactHooks {
    static constexpr std::uint8_t TriggerEnter = 1 << 0;
    static constexpr std::uint8_t TriggerStay = 1 << 1;
    static constexpr std::uint8_t TriggerExit = 1 << 2;
    static constexpr std::uint8_t CollisionEnter = 1 << 3;
    static constexpr std::uint8_t CollisionExit = 1 << 4;
    static constexpr std::uint8_t All = 0x1f;
};
template <class T>
constexpr std::uint8_t contactHooksOf();

// The per-frame passes, as bits: a pass visits only the components whose class overrides its
// hook, so transforms, colliders and renderers cost nothing per frame.
struct StageHooks {
    static constexpr std::uint8_t FixedUpdate = 1 << 0;
    static constexpr std::uint8_t Update = 1 << 1;
    static constexpr std::uint8_t LateUpdate = 1 << 2;
    static constexpr std::uint8_t GUI = 1 << 3;
    static constexpr std::uint8_t Gizmos = 1 << 4;
    static constexpr std::uint8_t All = 0x1f;
    static constexpr int Count = 5;
};
template <class T>
constexpr std::uint8_t stageHooksOf();

// A unit of behaviour attached to a game object. The scene calls the hooks in the frame order;
// every call goes through the fault boundary, so an exception here is logged, not fatal.
class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(const std::string& tag) const;

    // The world running this component's scene; std::logic_error when it runs in none.
    World& world() const;
    // That world's clocks.
    const Clock& clock() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Type name as registered for files and dumps.
    std::string typeName() const;

    // Life-cycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(Collision&) {}
    virtual void onCollisionExit(Collision&) {}
    virtual void onDrawGizmos() {}
    virtual void onGUI() {}

    // Lookups on the owning object, as game code uses them everywhere.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    T* getComponentInChildren() const;

    // Builds a component of class T that knows which contact and stage hooks T overrides. One
    // made any other way is called for every hook.
    template <class T, class... A>
    static std::unique_ptr<T> create(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        c->contactHooks_ = contactHooksOf<T>();
        c->stageHooks_ = stageHooksOf<T>();
        return c;
    }
    std::uint8_t contactHooks() const { return contactHooks_; }
    std::uint8_t stageHooks() const { return stageHooks_; }

    // Scene-internal state of the life cycle.
    struct LifeState {
        bool awoken = false;
        bool started = false;
        bool enabledCalled = false;  // onEnable ran and onDisable has not yet
        bool destroyed = false;
        std::uint64_t livePass = 0;  // the scene pass in which onEnable last ran
    };
    const LifeState& life() const { return life_; }

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Scene;
    friend class ComponentIndex;
    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's, kept here: game code asks for it constantly
    bool enabled_ = true;
    LifeState life_;
    // The scene's index of enabled components: this component's kind there, and whether it is in.
    std::int32_t indexKind_ = -1;
    bool indexed_ = false;
    std::uint8_t contactHooks_ = ContactHooks::All;
    std::uint8_t stageHooks_ = StageHooks::All;
};

namespace contact_hooks {
// A hook is inherited untouched when naming it through T still gives Component's own member. An
// override T cannot name here (private, overloaded) counts as present.
template <class T>
concept keepsTriggerEnter =
    std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)>;
template <class T>
concept keepsTriggerStay =
    std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)>;
template <class T>
concept keepsTriggerExit =
    std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Collider&)>;
template <class T>
concept keepsCollisionEnter =
    std::is_same_v<decltype(&T::onCollisionEnter), void (Component::*)(Collision&)>;
template <class T>
concept keepsCollisionExit =
    std::is_same_v<decltype(&T::onCollisionExit), void (Component::*)(Collision&)>;
}  // namespace contact_hooks

namespace stage_hooks {
// The same test for the per-frame hooks.
template <class T>
concept keepsFixedUpdate = std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
template <class T>
concept keepsUpdate = std::is_same_v<decltype(&T::update), void (Component::*)()>;
template <class T>
concept keepsLateUpdate = std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
template <class T>
concept keepsGUI = std::is_same_v<decltype(&T::onGUI), void (Component::*)()>;
template <class T>
concept keepsGizmos = std::is_same_v<decltype(&T::onDrawGizmos), void (Component::*)()>;
}  // namespace stage_hooks

template <class T>
constexpr std::uint8_t contactHooksOf() {
    std::uint8_t hooks = 0;
    if constexpr (!contact_hooks::keepsTriggerEnter<T>) hooks |= ContactHooks::TriggerEnter;
    if constexpr (!contact_hooks::keepsTriggerStay<T>) hooks |= ContactHooks::TriggerStay;
    if constexpr (!contact_hooks::keepsTriggerExit<T>) hooks |= ContactHooks::TriggerExit;
    if constexpr (!contact_hooks::keepsCollisionEnter<T>) hooks |= ContactHooks::CollisionEnter;
    if constexpr (!contact_hooks::keepsCollisionExit<T>) hooks |= ContactHooks::CollisionExit;
    return hooks;
}

template <class T>
constexpr std::uint8_t stageHooksOf() {
    std::uint8_t hooks = 0;
    if constexpr (!stage_hooks::keepsFixedUpdate<T>) hooks |= StageHooks::FixedUpdate;
    if constexpr (!stage_hooks::keepsUpdate<T>) hooks |= StageHooks::Update;
    if constexpr (!stage_hooks::keepsLateUpdate<T>) hooks |= StageHooks::LateUpdate;
    if constexpr (!stage_hooks::keepsGUI<T>) hooks |= StageHooks::GUI;
    if constexpr (!stage_hooks::keepsGizmos<T>) hooks |= StageHooks::Gizmos;
    return hooks;
}

}  // namespace engine
