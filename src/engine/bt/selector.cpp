/*
 * Failure moves on to the next child; other answers stop.
 */
#include "engine/bt/selector.h"

namespace engine::bt {

TaskStatus Selector::onUpdate() { return runChildren(TaskStatus::Failure); }

}  // namespace engine::bt
