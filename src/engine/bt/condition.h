#pragma once

#include <functional>

#include "engine/bt/task_node.h"

namespace engine::bt {

// Success while its predicate holds, Failure otherwise.
class Condition : public TaskNode {
  public:
    Condition(std::string name, std::function<bool()> predicate)
        : TaskNode(std::move(name)), predicate_(std::move(predicate)) {}

  protected:
    TaskStatus onUpdate() override;

  private:
    std::function<bool()> predicate_;
};

}  // namespace engine::bt
