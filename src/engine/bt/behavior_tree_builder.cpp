/*
 * Grows a tree from chained calls, with open_ as the stack of composites not yet closed. Each node
 * passes through add, which puts it under the top of that stack or, when the stack is empty, makes
 * it the root. The root owns the nodes, while open_ merely points into them, and build hands the
 * root over.
 */
#include "engine/bt/behavior_tree_builder.h"

#include <stdexcept>

#include "engine/bt/action.h"
#include "engine/bt/condition.h"
#include "engine/bt/selector.h"
#include "engine/bt/sequence.h"
#include "engine/bt/wait_time.h"

namespace engine::bt {

BehaviorTreeBuilder::BehaviorTreeBuilder() = default;
BehaviorTreeBuilder::~BehaviorTreeBuilder() = default;

void BehaviorTreeBuilder::add(std::unique_ptr<TaskNode> node) {
    if (!open_.empty()) {
        open_.back()->addChild(std::move(node));
        return;
    }
    // Reached again once the root composite is closed, or after a lone leaf became the root.
    if (root_)
        throw std::logic_error("behaviour tree: node \"" + node->name() +
                               "\" has no open composite to go into (a tree has one root)");
    root_ = std::move(node);
}

void BehaviorTreeBuilder::open(std::unique_ptr<Composite> node) {
    // Taken before the move empties `node`. The pointer is pushed after add, so that the composite
    // goes into its parent and not into itself, and nothing is left in open_ if add throws.
    Composite* raw = node.get();
    add(std::move(node));
    open_.push_back(raw);
}

BehaviorTreeBuilder& BehaviorTreeBuilder::sequence(std::string name) {
    open(std::make_unique<Sequence>(std::move(name)));
    return *this;
}

BehaviorTreeBuilder& BehaviorTreeBuilder::selector(std::string name) {
    open(std::make_unique<Selector>(std::move(name)));
    return *this;
}

BehaviorTreeBuilder& BehaviorTreeBuilder::condition(std::function<bool()> predicate) {
    return condition("condition", std::move(predicate));
}

// The node keeps the predicate, so whatever it captures by reference must live as long as the
// tree.
BehaviorTreeBuilder& BehaviorTreeBuilder::condition(std::string name,
                                                    std::function<bool()> predicate) {
    add(std::make_unique<Condition>(std::move(name), std::move(predicate)));
    return *this;
}

BehaviorTreeBuilder& BehaviorTreeBuilder::action(std::function<TaskStatus()> run) {
    return action("action", std::move(run));
}

BehaviorTreeBuilder& BehaviorTreeBuilder::action(std::string name,
                                                 std::function<TaskStatus()> run) {
    add(std::make_unique<Action>(std::move(name), std::move(run)));
    return *this;
}

BehaviorTreeBuilder& BehaviorTreeBuilder::waitTime(const Clock& clock, float seconds) {
    return waitTime("wait time", clock, seconds);
}

// The node holds a reference to the clock, which must therefore outlive the tree.
BehaviorTreeBuilder& BehaviorTreeBuilder::waitTime(std::string name, const Clock& clock,
                                                   float seconds) {
    add(std::make_unique<WaitTime>(std::move(name), clock, seconds));
    return *this;
}

BehaviorTreeBuilder& BehaviorTreeBuilder::end() {
    if (open_.empty()) throw std::logic_error("behaviour tree: end() with no open composite");
    open_.pop_back();
    return *this;
}

BehaviorTree BehaviorTreeBuilder::build() {
    if (!root_) throw std::logic_error("behaviour tree: build() before any node was added");
    // These pointers lead into the tree being given away; left here, they would send the next node
    // into it instead of starting a new root.
    open_.clear();
    return BehaviorTree(std::move(root_));
}

}  // namespace engine::bt
