/*
 * Stores one callable of any suitable type behind a fixed call signature. The constructor puts it
 * in the internal buffer, or puts a pointer to a heap copy there, and points ops_ at a static
 * table of functions that know the real type. Calls, moves and destruction all go through that
 * table. A null ops_ means empty, and the buffer holds nothing meaningful then.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// Left undefined, so a signature that is not a function type fails to compile.
template <class Sig>
class TweenCallback;

// A tween's callback: like std::function, but a callable of up to kInline bytes (two Refs, or a
// pointer and a few values) is kept inside instead of on the heap. Game code starts tweens by
// the dozen a second, and its callbacks capture Refs (24 bytes), past std::function's 16.
// Larger callables still work, from the heap. Move-only: a tween's record owns its callbacks.
template <class R, class... Args>
class TweenCallback<R(Args...)> {
  public:
    static constexpr std::size_t kInline = 48;

    TweenCallback() = default;
    TweenCallback(std::nullptr_t) {}
    // The first condition keeps this template from taking over moves of TweenCallback itself; the
    // second rejects callables that do not fit the signature.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TweenCallback> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) TweenCallback(F&& f) {
        using Fn = std::decay_t<F>;
        // An empty std::function or a null pointer makes an empty callback, as std::function's.
        if constexpr (std::is_pointer_v<Fn> || IsStdFunction<Fn>::value)
            if (!f) return;
        if constexpr (fitsInline<Fn>) {
            ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
            ops_ = &inlineOps<Fn>;
        } else {
            ::new (static_cast<void*>(storage_)) Fn*(new Fn(std::forward<F>(f)));
            // Only the pointer sits in the buffer, so size, alignment and a throwing move of the
            // callable do not matter here.
            ops_ = &heapOps<Fn>;
        }
    }
    TweenCallback(TweenCallback&& other) noexcept { take(other); }
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        // Without this test, reset would destroy the callable that is about to be taken.
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    TweenCallback& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // Const, yet the callable may change its own captured state, because storage_ is mutable.
    // Calling an empty callback throws.
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(storage_, std::forward<Args>(args)...);
    }

  private:
    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    // On a typical 64-bit build a 48-byte capture stays inside and a 56-byte one goes to the heap.
    // The move must not throw because the table's move is noexcept, where an exception would end
    // the program.
    template <class Fn>
    static constexpr bool fitsInline =
        sizeof(Fn) <= kInline &&
        alignof(Fn) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<Fn>;

    struct Ops {
        R (*call)(void* self, Args&&... args);
        // Builds the callable at `to` and also ends its life at `from`, so the source must not be
        // destroyed afterwards.
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void* self) noexcept;
    };
    template <class Fn>
    static Fn& inlineTarget(void* self) {
        // The buffer is an array of bytes; std::launder is needed to reach the object that
        // placement new created in it.
        return *std::launder(static_cast<Fn*>(self));
    }
    template <class Fn>
    static Fn*& heapTarget(void* self) {
        return *std::launder(static_cast<Fn**>(self));
    }
    template <class Fn>
    static constexpr Ops inlineOps{[](void* self, Args&&... args) -> R {
                                       return std::invoke(inlineTarget<Fn>(self),
                                                          std::forward<Args>(args)...);
                                   },
                                   [](void* from, void* to) noexcept {
                                       ::new (to) Fn(std::move(inlineTarget<Fn>(from)));
                                       inlineTarget<Fn>(from).~Fn();
                                   },
                                   [](void* self) noexcept { inlineTarget<Fn>(self).~Fn(); }};
    template <class Fn>
    static constexpr Ops heapOps{
        // The buffer holds an Fn*, hence the extra dereference. Moving copies that pointer and
        // leaves the callable where it is, and destroying deletes it.
        [](void* self, Args&&... args) -> R {
            return std::invoke(*heapTarget<Fn>(self), std::forward<Args>(args)...);
        },
        [](void* from, void* to) noexcept { ::new (to) Fn*(heapTarget<Fn>(from)); },
        [](void* self) noexcept { delete heapTarget<Fn>(self); }};

    // Expects this callback to be empty, as a callable still held would be overwritten without
    // being destroyed. Clearing the source's table stops it from destroying what it gave away.
    void take(TweenCallback& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(other.storage_, storage_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }
    void reset() noexcept {
        if (!ops_) return;
        const Ops* ops = ops_;
        // Cleared before the destructor runs, so a callable whose destruction reaches back here
        // finds an empty callback and is not destroyed twice.
        ops_ = nullptr;
        ops->destroy(storage_);
    }

    alignas(std::max_align_t) mutable unsigned char storage_[kInline];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
