#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A multicast event. Handlers are identified by (target, method) so the same pair can be
// unsubscribed later, as game code does in onDisable. Handlers whose target object was destroyed
// are skipped rather than called on freed memory.
template <class... Args>
class Event {
  public:
    template <auto Method, class T>
    void subscribe(T* target) {
        add(Handler{target, methodKey<Method>(), aliveToken(target),
                    [target](Args... args) { (target->*Method)(args...); }});
    }
    template <auto Method, class T>
    void unsubscribe(T* target) {
        remove(target, methodKey<Method>());
    }

    // A free-standing handler identified by an owner key (e.g. the subscribing component).
    void subscribe(const void* owner, std::function<void(Args...)> fn) {
        add(Handler{owner, nullptr, nullptr, std::move(fn)});
    }
    void unsubscribe(const void* owner) { remove(owner, nullptr); }

    void raise(Args... args) {
        ++raising_;
        // Handlers added while raising wait for the next raise.
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Handler& h = handlers_[i];
            if (h.removed) continue;
            if (h.alive && !h.alive->alive) continue;
            h.fn(args...);
        }
        if (--raising_ == 0 && dirty_) {
            std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
            dirty_ = false;
        }
    }
    void operator()(Args... args) { raise(args...); }

    void clear() {
        for (auto& h : handlers_) h.removed = true;
        dirty_ = true;
        if (raising_ == 0) {
            handlers_.clear();
            dirty_ = false;
        }
    }

  private:
    struct Handler {
        const void* target;
        const void* method;
        std::shared_ptr<Liveness> alive;
        std::function<void(Args...)> fn;
        bool removed = false;
    };

    template <auto Method>
    static const void* methodKey() {
        static const char key = 0;
        return &key;
    }
    template <class T>
    static std::shared_ptr<Liveness> aliveToken(T* target) {
        if constexpr (std::is_base_of_v<Object, T>)
            return target->liveness();
        else
            return nullptr;
    }

    void add(Handler h) { handlers_.push_back(std::move(h)); }
    void remove(const void* target, const void* method) {
        for (auto& h : handlers_) {
            if (!h.removed && h.target == target && h.method == method) {
                h.removed = true;
                dirty_ = true;
                break;
            }
        }
        if (raising_ == 0 && dirty_) {
            std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
            dirty_ = false;
        }
    }

    std::vector<Handler> handlers_;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
