#include "engine/bt/composite.h"

namespace engine::bt {

TaskStatus Composite::runChildren(TaskStatus passOn) {
    for (; childIndex_ < children_.size(); ++childIndex_) {
        const TaskStatus status = children_[childIndex_]->update();
        if (status != passOn) return status;
    }
    return passOn;
}

void Composite::reset() {
    TaskNode::reset();
    childIndex_ = 0;
    for (auto& child : children_) child->reset();
}

}  // namespace engine::bt
