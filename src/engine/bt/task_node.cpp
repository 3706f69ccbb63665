/*
 * Records a node's latest answer, which BehaviorTree::activePath follows.
 */
#include "engine/bt/task_node.h"

namespace engine::bt {

const char* toString(TaskStatus status) {
    switch (status) {
        case TaskStatus::Success:
            return "Success";
        case TaskStatus::Failure:
            return "Failure";
        case TaskStatus::Continue:
            return "Continue";
    }
    return "?";
}

TaskStatus TaskNode::update() {
    lastStatus_ = onUpdate();
    return lastStatus_;
}

// Failure doubles as "not running", so a reset node drops out of the active path.
void TaskNode::reset() { lastStatus_ = TaskStatus::Failure; }

}  // namespace engine::bt
