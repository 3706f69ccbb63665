#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/connection.h"
#include "engine/core/object.h"

namespace engine {

// A multicast event, raised in subscription order. Two ways to listen:
// - subscribe/unsubscribe by (target, method), so the same pair can be unsubscribed later, as
//   game code does in onDisable; a destroyed target is never called and its handler is dropped;
// - connect, which hands out a Connection that disconnects when destroyed. A handler connected
//   on an object (a component) also ends when that object is disabled, as its routines do, so a
//   component connects in onEnable and needs nothing in onDisable.
template <class... Args>
class Event {
  public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <auto Method, class T>
    void subscribe(T* target) {
        list_->add(
            Handler{target, methodKey<Method>(), aliveToken(target), {}, [target](Args... args) {
                        (target->*Method)(args...);
                    }});
    }
    template <auto Method, class T>
    void unsubscribe(T* target) {
        list_->remove(target, methodKey<Method>());
    }

    // A free-standing handler identified by an owner key (e.g. the subscribing component).
    void subscribe(const void* owner, std::function<void(Args...)> fn) {
        list_->add(Handler{owner, nullptr, nullptr, {}, std::move(fn)});
    }
    void unsubscribe(const void* owner) { list_->remove(owner, nullptr); }

    template <auto Method, class T>
    [[nodiscard]] Connection connect(T* target) {
        return list_->connect(Handler{target, methodKey<Method>(), nullptr, leaseOf(target),
                                      [target](Args... args) { (target->*Method)(args...); }},
                              list_);
    }
    [[nodiscard]] Connection connect(std::function<void(Args...)> fn) {
        return list_->connect(Handler{nullptr, nullptr, nullptr, {}, std::move(fn)}, list_);
    }

    void raise(Args... args) {
        List& l = *list_;
        ++l.raising;
        // Handlers added while raising wait for the next raise.
        const std::size_t count = l.handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            Handler& h = l.handlers[i];
            if (h.removed) continue;
            if (h.lapsed()) {
                l.markRemoved(h);
                continue;
            }
            h.fn(args...);
        }
        --l.raising;
        l.sweep();
    }
    void operator()(Args... args) { raise(args...); }

    void clear() {
        for (auto& h : list_->handlers) list_->markRemoved(h);
        list_->sweep();
    }

    // Handlers kept, lapsed ones not yet noticed by a raise included.
    std::size_t handlerCount() const {
        std::size_t n = 0;
        for (const Handler& h : list_->handlers) n += h.removed ? 0 : 1;
        return n;
    }

  private:
    struct Handler {
        const void* target;
        const void* method;
        std::shared_ptr<Liveness> alive;  // a subscribed target's: only its destruction counts
        Lease lease;                      // a connected target's: its disabling counts too
        std::function<void(Args...)> fn;
        std::uint64_t id = 0;
        bool removed = false;
        bool lapsed() const { return (alive && !alive->alive) || !lease.held(); }
    };

    // A deque, so that a handler added while raising never moves one being called.
    struct List final : Connection::Source {
        std::deque<Handler> handlers;
        std::uint64_t nextId = 1;
        int raising = 0;
        bool dirty = false;

        void add(Handler h) {
            for (auto& old : handlers)
                if (!old.removed && old.lapsed()) markRemoved(old);
            sweep();
            h.id = nextId++;
            handlers.push_back(std::move(h));
        }
        Connection connect(Handler h, const std::shared_ptr<List>& self) {
            add(std::move(h));
            return Connection(std::weak_ptr<Connection::Source>(self), handlers.back().id);
        }
        void remove(const void* target, const void* method) {
            for (auto& h : handlers) {
                if (!h.removed && h.target == target && h.method == method) {
                    markRemoved(h);
                    break;
                }
            }
            sweep();
        }
        void drop(std::uint64_t id) override {
            for (auto& h : handlers)
                if (h.id == id) markRemoved(h);
            sweep();
        }
        bool has(std::uint64_t id) const override {
            for (const auto& h : handlers)
                if (h.id == id) return !h.removed && !h.lapsed();
            return false;
        }
        void markRemoved(Handler& h) {
            h.removed = true;
            dirty = true;
        }
        // Outside a raise, removed handlers go; during one they wait for its end. A raise marks
        // the lapsed ones it meets, adding a handler marks them all.
        void sweep() {
            if (raising > 0 || !dirty) return;
            std::erase_if(handlers, [](const Handler& h) { return h.removed; });
            dirty = false;
        }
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
    template <class T>
    static Lease leaseOf(T* target) {
        if constexpr (std::is_base_of_v<Object, T>)
            return target->lease();
        else
            return {};
    }

    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace engine
