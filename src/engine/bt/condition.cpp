/*
 * Asks the predicate anew on each update and never answers Continue.
 */
#include "engine/bt/condition.h"

namespace engine::bt {

TaskStatus Condition::onUpdate() {
    return predicate_() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace engine::bt
