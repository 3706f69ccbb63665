#include "engine/bt/composite.h"

#include <algorithm>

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
    // Children past the remembered one have not run since the last reset: nothing to forget.
    const std::size_t ran = std::min(childIndex_ + 1, children_.size());
    for (std::size_t i = 0; i < ran; ++i) children_[i]->reset();
    childIndex_ = 0;
}

}  // namespace engine::bt
