/*
 * Sums the clock's deltaTime on each tick: a wait of 0.1 at 0.04 a tick answers Continue twice,
 * then Success at 0.12, dropping the excess.
 */
#include "engine/bt/wait_time.h"

#include "engine/core/clock.h"

namespace engine::bt {

TaskStatus WaitTime::onUpdate() {
    elapsed_ += clock_.deltaTime;
    if (elapsed_ < duration_) return TaskStatus::Continue;
    elapsed_ = 0.f;
    return TaskStatus::Success;
}

void WaitTime::reset() {
    TaskNode::reset();
    elapsed_ = 0.f;
}

}  // namespace engine::bt
