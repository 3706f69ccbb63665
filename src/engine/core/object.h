#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/object_pool.h"

namespace engine {

// Shared between an object and every Ref to it; flips to dead when the object is destroyed so
// that references held elsewhere test false instead of dangling.
struct Liveness {
    bool alive = true;
    // Counts the times the object was disabled: what it owns under an earlier count is over.
    std::uint32_t disables = 0;
};

// The hold of an owner on something that calls back into it (a tween's callbacks, an event
// handler): it lapses when the owner is disabled or destroyed, as the owner's routines stop then.
class Lease {
  public:
    Lease() = default;
    explicit Lease(std::shared_ptr<Liveness> owner)
        : owner_(std::move(owner)), disables_(owner_->disables) {}
    // True when no owner was given, or while the owner is as it was when the lease was taken.
    bool held() const { return !owner_ || (owner_->alive && owner_->disables == disables_); }

  private:
    std::shared_ptr<Liveness> owner_;
    std::uint32_t disables_ = 0;
};

// Base of everything the scene owns and other objects may refer to: game objects and components.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects come and go by the hundred a frame: their memory is recycled, not handed back to
    // the heap. Ids are never reused, and a reference to a destroyed object keeps that object's
    // own dead flag, so an object made in recycled memory never looks like the one before.
    static void* operator new(std::size_t bytes) { return ObjectPool::allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept {
        ObjectPool::release(block, bytes);
    }

    std::uint32_t instanceId() const { return id_; }
    bool isAlive() const { return liveness_->alive; }
    const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

    // Called by the scene when destruction takes effect; references start testing false.
    void markDestroyed() { liveness_->alive = false; }
    // Called by the scene when the object is disabled: leases taken before lapse.
    void endLeases() { ++liveness_->disables; }
    Lease lease() const { return Lease(liveness_); }

  private:
    std::uint32_t id_;
    std::shared_ptr<Liveness> liveness_;
};

// Raised when game code dereferences an empty reference; the callback boundary catches it.
class MissingReference : public std::runtime_error {
  public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

// The only way to hold another object or component beyond the current call. Tests false once the
// target is destroyed. T may be an interface implemented by a component.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.rawPointer()), liveness_(other.livenessToken()) {}

    void reset(T* target = nullptr) {
        ptr_ = target;
        liveness_.reset();
        if (target) {
            if (const Object* obj = dynamic_cast<const Object*>(target))
                liveness_ = obj->liveness();
        }
    }

    T* get() const { return (ptr_ && liveness_ && liveness_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &require(); }
    T& operator*() const { return require(); }
    T& require() const {
        T* p = get();
        if (!p) throw MissingReference("required reference is empty");
        return *p;
    }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    // Internals for converting constructors and serialisation.
    T* rawPointer() const { return ptr_; }
    const std::shared_ptr<Liveness>& livenessToken() const { return liveness_; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> liveness_;
};

}  // namespace engine
