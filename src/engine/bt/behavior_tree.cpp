/*
 * Passes ticks to the root and clears its memory once a run ends.
 */
#include "engine/bt/behavior_tree.h"

#include "engine/bt/composite.h"

namespace engine::bt {

TaskStatus BehaviorTree::tick() {
    if (!root_) return TaskStatus::Failure;
    const TaskStatus status = root_->update();
    // Without this, a finished Sequence would keep its index past the last child and answer
    // Success again without running anything.
    if (status != TaskStatus::Continue) root_->reset();
    return status;
}

void BehaviorTree::reset() {
    if (root_) root_->reset();
}

std::string BehaviorTree::activePath() const {
    std::string path;
    for (const TaskNode* node = root_.get(); node && node->lastStatus() == TaskStatus::Continue;) {
        if (!path.empty()) path += " > ";
        path += node->name();
        // A leaf is not a Composite, so the walk ends there.
        const auto* composite = dynamic_cast<const Composite*>(node);
        node = composite && composite->childIndex() < composite->children().size()
                   ? composite->children()[composite->childIndex()].get()
                   : nullptr;
    }
    return path;
}

}  // namespace engine::bt
