#pragma once

#include <memory>
#include <string>

#include "engine/bt/task_node.h"

namespace engine::bt {

// A tree of nodes ticked once a frame by its owner. When the root answers Success or Failure the
// whole tree forgets where it was, so the next tick starts from the top; after Continue the next
// tick follows the remembered children straight down to the node that answered Continue.
class BehaviorTree {
  public:
    BehaviorTree() = default;
    explicit BehaviorTree(std::unique_ptr<TaskNode> root) : root_(std::move(root)) {}
    BehaviorTree(BehaviorTree&&) noexcept = default;
    BehaviorTree& operator=(BehaviorTree&&) noexcept = default;

    // An empty tree has nothing to do and answers Failure.
    TaskStatus tick();
    void reset();

    const TaskNode* root() const { return root_.get(); }
    bool empty() const { return !root_; }

    // The names of the nodes the next tick resumes through, root first, joined by " > "; empty
    // when it starts from the top. For dumps and the debug overlay.
    std::string activePath() const;

  private:
    std::unique_ptr<TaskNode> root_;
};

}  // namespace engine::bt
