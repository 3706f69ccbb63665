#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

// What connecting a handler to an Event hands out: the handler is disconnected when the
// connection is destroyed or told to disconnect, so a component that keeps one as a member is
// never called once it has gone. Outliving the event, or the handler's own end, is harmless.
class Connection {
  public:
    // The event's side of its connections.
    class Source {
      public:
        virtual ~Source() = default;
        virtual void drop(std::uint64_t id) = 0;
        virtual bool has(std::uint64_t id) const = 0;
    };

    Connection() = default;
    Connection(std::weak_ptr<Source> source, std::uint64_t id)
        : source_(std::move(source)), id_(id) {}
    Connection(Connection&& other) noexcept
        : source_(std::move(other.source_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            source_ = std::move(other.source_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto s = source_.lock()) s->drop(id_);
        source_.reset();
        id_ = 0;
    }
    // The handler is still there to be called (its owner may yet lapse before the next raise).
    bool connected() const {
        auto s = source_.lock();
        return s && s->has(id_);
    }

  private:
    std::weak_ptr<Source> source_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
