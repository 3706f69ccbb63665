#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"

namespace game::AISystem {

// A multicast event whose handlers answer: every live handler is called in subscription order and
// the last one's answer counts. Handlers on destroyed objects are skipped, as with engine::Event.
template <class R, class... Args>
class AnswerEvent {
  public:
    template <auto Method, class T>
    void subscribe(T* target) {
        std::shared_ptr<engine::Liveness> alive;
        if constexpr (std::is_base_of_v<engine::Object, T>) alive = target->liveness();
        handlers_.push_back(Handler{target, methodKey<Method>(), std::move(alive),
                                    [target](Args... args) { return (target->*Method)(args...); }});
    }
    template <auto Method, class T>
    void unsubscribe(T* target) {
        remove(target, methodKey<Method>());
    }
    // A free-standing handler identified by an owner key.
    void subscribe(const void* owner, std::function<R(Args...)> fn) {
        handlers_.push_back(Handler{owner, nullptr, nullptr, std::move(fn)});
    }
    void unsubscribe(const void* owner) { remove(owner, nullptr); }

    // The last live handler's answer, or nothing when no handler is live.
    std::optional<R> ask(Args... args) {
        std::optional<R> answer;
        ++asking_;
        // Handlers added while asking wait for the next question.
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Handler& h = handlers_[i];
            if (!h.removed && (!h.alive || h.alive->alive)) answer = h.fn(args...);
        }
        if (--asking_ == 0) compact();
        return answer;
    }

  private:
    struct Handler {
        const void* target;
        const void* method;
        std::shared_ptr<engine::Liveness> alive;
        std::function<R(Args...)> fn;
        bool removed = false;
    };
    template <auto Method>
    static const void* methodKey() {
        static const char key = 0;
        return &key;
    }
    void remove(const void* target, const void* method) {
        for (Handler& h : handlers_)
            if (!h.removed && h.target == target && h.method == method) {
                h.removed = true;
                break;
            }
        if (asking_ == 0) compact();
    }
    void compact() {
        std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
    }

    std::vector<Handler> handlers_;
    int asking_ = 0;
};

}  // namespace game::AISystem
