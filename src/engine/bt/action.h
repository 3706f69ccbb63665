/*
 * Wraps a callable as a leaf node, so that a tree can run game code without a new class per task.
 */
#pragma once

#include <functional>

#include "engine/bt/task_node.h"

namespace engine::bt {

// Answers whatever its function returns.
class Action : public TaskNode {
  public:
    Action(std::string name, std::function<TaskStatus()> run)
        : TaskNode(std::move(name)), run_(std::move(run)) {}

  protected:
    TaskStatus onUpdate() override;

  private:
    std::function<TaskStatus()> run_;
};

}  // namespace engine::bt
