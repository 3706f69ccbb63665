/*
 * Success moves on to the next child; other answers stop.
 */
#include "engine/bt/sequence.h"

namespace engine::bt {

TaskStatus Sequence::onUpdate() { return runChildren(TaskStatus::Success); }

}  // namespace engine::bt
