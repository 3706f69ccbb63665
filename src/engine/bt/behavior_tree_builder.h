#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bt/behavior_tree.h"

namespace engine {
struct Clock;
}

namespace engine::bt {

class Composite;

// Builds a tree top-down: a composite opens a level that `end` closes, leaves go into the
// innermost open composite.
//
//   BehaviorTree tree = BehaviorTreeBuilder()
//       .selector()
//           .sequence().condition("ready", ...).action("go", ...).end()
//           .action("idle", ...)
//       .end()
//       .build();
//
// Misuse (a second root, `end` with nothing open, building nothing) throws std::logic_error.
class BehaviorTreeBuilder {
  public:
    BehaviorTreeBuilder();
    ~BehaviorTreeBuilder();

    BehaviorTreeBuilder& sequence(std::string name = "sequence");
    BehaviorTreeBuilder& selector(std::string name = "selector");
    BehaviorTreeBuilder& condition(std::function<bool()> predicate);
    BehaviorTreeBuilder& condition(std::string name, std::function<bool()> predicate);
    BehaviorTreeBuilder& action(std::function<TaskStatus()> run);
    BehaviorTreeBuilder& action(std::string name, std::function<TaskStatus()> run);
    // Counts on `clock`, the clock of the world the tree's owner runs in.
    BehaviorTreeBuilder& waitTime(const Clock& clock, float seconds);
    BehaviorTreeBuilder& waitTime(std::string name, const Clock& clock, float seconds);
    // Closes the innermost open composite.
    BehaviorTreeBuilder& end();

    // Composites still open are closed; the builder is empty afterwards.
    BehaviorTree build();

  private:
    void add(std::unique_ptr<TaskNode> node);
    void open(std::unique_ptr<Composite> node);

    std::unique_ptr<TaskNode> root_;
    std::vector<Composite*> open_;
};

}  // namespace engine::bt
