#pragma once

#include "engine/bt/task_node.h"

namespace engine {
struct Clock;
}

namespace engine::bt {

// Adds up the game frame time of `clock` from the tick it starts at, that tick included, and
// answers Continue until the sum reaches its duration, then Success (and starts afresh next time).
class WaitTime : public TaskNode {
  public:
    WaitTime(std::string name, const Clock& clock, float seconds)
        : TaskNode(std::move(name)), clock_(clock), duration_(seconds) {}

    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }

    void reset() override;

  protected:
    TaskStatus onUpdate() override;

  private:
    const Clock& clock_;
    float duration_;
    float elapsed_ = 0.f;
};

}  // namespace engine::bt
