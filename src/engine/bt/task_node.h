#pragma once

#include <string>

#include "engine/bt/task_status.h"

namespace engine::bt {

// A node of a behaviour tree. Names are labels for debugging only; nothing looks nodes up by them.
class TaskNode {
  public:
    explicit TaskNode(std::string name) : name_(std::move(name)) {}
    virtual ~TaskNode() = default;
    TaskNode(const TaskNode&) = delete;
    TaskNode& operator=(const TaskNode&) = delete;

    const std::string& name() const { return name_; }

    // Runs the node once and remembers what it answered.
    TaskStatus update();
    TaskStatus lastStatus() const { return lastStatus_; }

    // Forgets all memory so that the next update starts the node afresh.
    virtual void reset();

  protected:
    virtual TaskStatus onUpdate() = 0;

  private:
    std::string name_;
    TaskStatus lastStatus_ = TaskStatus::Failure;
};

}  // namespace engine::bt
