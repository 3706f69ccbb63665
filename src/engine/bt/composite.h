#pragma once

#include <memory>
#include <vector>

#include "engine/bt/task_node.h"

namespace engine::bt {

// A node with ordered children that remembers the child it stopped at, so that a tick after a
// Continue resumes there and skips the children before it.
class Composite : public TaskNode {
  public:
    using TaskNode::TaskNode;

    void addChild(std::unique_ptr<TaskNode> child) { children_.push_back(std::move(child)); }
    const std::vector<std::unique_ptr<TaskNode>>& children() const { return children_; }
    // The child the next update starts at.
    std::size_t childIndex() const { return childIndex_; }

    void reset() override;

  protected:
    // Runs the children from the remembered one on. A child answering `passOn` moves on to the
    // next; any other answer stops here and is the composite's answer. When every child passed,
    // the answer is `passOn` too.
    TaskStatus runChildren(TaskStatus passOn);

  private:
    std::vector<std::unique_ptr<TaskNode>> children_;
    std::size_t childIndex_ = 0;
};

}  // namespace engine::bt
