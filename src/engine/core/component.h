#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collision;
class Routine;
struct RoutineHandle;

// A unit of behaviour attached to a game object. The scene calls the hooks in the frame order;
// every call goes through the fault boundary, so an exception here is logged, not fatal.
class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(const std::string& tag) const;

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

    // Timed routines belong to the component: disabling or destroying it stops them.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();

    // Lookups on the owning object, as game code uses them everywhere.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    T* getComponentInChildren() const;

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
    bool enabled_ = true;
    LifeState life_;
    // The scene's index of enabled components: this component's kind there, and whether it is in.
    std::int32_t indexKind_ = -1;
    bool indexed_ = false;
};

}  // namespace engine
