/*
 * Builds small behavior trees from scripted leaves, ticks them, and checks both the status
 * returned and which leaves ran in what order. The probe's leaves look up their answer when they
 * run, so the table test can swap in new answers before a tick while the tree keeps its position.
 * The ticks of a case therefore depend on the ones before them. Separate tests cover waiting on
 * the world clock, the active path, and the errors raised by the builder.
 */
#include "engine/bt/behavior_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/bt/behavior_tree_builder.h"
#include "engine/core/world.h"

namespace engine::bt {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the enum's own
// namespace. A failed comparison then shows the toString text instead of a raw value.
void PrintTo(TaskStatus status, std::ostream* os) { *os << toString(status); }
}  // namespace engine::bt

namespace {

using engine::bt::BehaviorTree;
using engine::bt::BehaviorTreeBuilder;
using engine::bt::TaskStatus;
constexpr TaskStatus S = TaskStatus::Success;
constexpr TaskStatus F = TaskStatus::Failure;
constexpr TaskStatus C = TaskStatus::Continue;

// Leaves that log their name when run and answer what the current tick says (Success unless told
// otherwise).
struct Probe {
    std::map<std::string, TaskStatus> answers;
    std::string visited;

    // The returned function captures the probe by address and the name by copy, so the probe must
    // stay in place for as long as a tree built from it is ticked.
    std::function<TaskStatus()> leaf(const std::string& name) {
        return [this, name] {
            // Leaves are separated by one blank with none in front: "a", then "b", gives "a b".
            visited += visited.empty() ? name : " " + name;
            auto it = answers.find(name);
            return it == answers.end() ? S : it->second;
        };
    }
    std::function<bool()> test(const std::string& name) {
        // Goes through leaf, so conditions are logged too. Continue reads as false here, just like
        // Failure.
        return [this, name] { return leaf(name)() == S; };
    }
};

// One step of a case: the answers go in, the visit log and the tree's status are expected out.
struct Tick {
    std::map<std::string, TaskStatus> answers;
    std::string visited;
    TaskStatus result;
};

struct TreeCase {
    const char* name;
    // A function rather than a finished tree, because the leaves must bind to the probe made for
    // that run.
    std::function<BehaviorTree(Probe&)> build;
    std::vector<Tick> ticks;
};

// An empty answer map means that all leaves succeed. The ticks of a case share one tree, so
// inserting or reordering a tick changes what the later ones must expect.
const std::vector<TreeCase> kCases = {
    {"a sequence resumes at the child that answered Continue, skipping the ones before",
     [](Probe& p) {
         // Tick 1 stops at b and tick 2 runs b alone. Tick 3 resumes at b, goes on to c and
         // finishes, so tick 4 begins at a again.
         return BehaviorTreeBuilder()
             .sequence()
             .action("a", p.leaf("a"))
             .action("b", p.leaf("b"))
             .action("c", p.leaf("c"))
             .end()
             .build();
     },
     {{{{"b", C}}, "a b", C}, {{{"b", C}}, "b", C}, {{}, "b c", S}, {{}, "a b c", S}}},
    {"a failing sequence resets the tree: the next tick starts from the top",
     [](Probe& p) {
         return BehaviorTreeBuilder()
             .sequence()
             .action("a", p.leaf("a"))
             .action("b", p.leaf("b"))
             .action("c", p.leaf("c"))
             .end()
             .build();
     },
     {{{{"b", F}}, "a b", F}, {{}, "a b c", S}}},
    {"a selector moves on at Failure, stops at Success and resumes at Continue",
     [](Probe& p) {
         // Tick 2 lists a Failure for a, yet a is not asked because the selector resumes at b; b
         // fails and c succeeds by default. Tick 3 starts over and runs out of children, which is
         // a Failure. In tick 4 the success of a ends the selector before b.
         return BehaviorTreeBuilder()
             .selector()
             .action("a", p.leaf("a"))
             .action("b", p.leaf("b"))
             .action("c", p.leaf("c"))
             .end()
             .build();
     },
     {{{{"a", F}, {"b", C}}, "a b", C},
      {{{"a", F}, {"b", F}}, "b c", S},
      {{{"a", F}, {"b", F}, {"c", F}}, "a b c", F},
      {{}, "a", S}}},
    {"Continue deep in a nested branch resumes straight at that leaf",
     [](Probe& p) {
         // In tick 1 x fails the first sequence, so the root tries the second: z holds, m fails
         // and w answers Continue. Tick 2 goes straight to w without testing x, z or m again. In
         // tick 3 the success of w completes all the composites around it, so tick 4 starts at x.
         return BehaviorTreeBuilder()
             .selector()
             .sequence()
             .condition("x", p.test("x"))
             .action("y", p.leaf("y"))
             .end()
             .sequence()
             .condition("z", p.test("z"))
             .selector()
             .condition("m", p.test("m"))
             .action("w", p.leaf("w"))
             .end()
             .end()
             .end()
             .build();
     },
     {{{{"x", F}, {"m", F}, {"w", C}}, "x z m w", C},
      {{{"w", C}}, "w", C},
      {{}, "w", S},
      {{}, "x y", S}}},
    {"a reset reaches the branch the tree stopped in, so it starts there from its first child",
     [](Probe& p) {
         // The failure of b ends both sequences before c. Had the inner one kept its position, the
         // second tick would log "b c" instead of "a b c".
         return BehaviorTreeBuilder()
             .sequence()
             .sequence()
             .action("a", p.leaf("a"))
             .action("b", p.leaf("b"))
             .end()
             .action("c", p.leaf("c"))
             .end()
             .build();
     },
     {{{{"b", F}}, "a b", F}, {{}, "a b c", S}}},
    {"a condition answers Failure when its predicate is false",
     [](Probe& p) {
         return BehaviorTreeBuilder()
             .sequence()
             .condition("ok", p.test("ok"))
             .action("go", p.leaf("go"))
             .end()
             .build();
     },
     {{{{"ok", F}}, "ok", F}, {{}, "ok go", S}}},
    {"a lone leaf may be the root",
     [](Probe& p) { return BehaviorTreeBuilder().action("only", p.leaf("only")).build(); },
     {{{{"only", C}}, "only", C}, {{}, "only", S}}},
};

TEST(BehaviorTree, EachTreeAnswersTickByTick) {
    for (const TreeCase& tc : kCases) {
        SCOPED_TRACE(tc.name);
        // Declared before the tree, so it is destroyed after the leaves that point to it.
        Probe probe;
        BehaviorTree tree = tc.build(probe);
        for (std::size_t i = 0; i < tc.ticks.size(); ++i) {
            SCOPED_TRACE("tick " + std::to_string(i + 1));
            probe.answers = tc.ticks[i].answers;
            // Cleared per tick, so the comparison covers this tick's visits alone.
            probe.visited.clear();
            EXPECT_EQ(tree.tick(), tc.ticks[i].result);
            EXPECT_EQ(probe.visited, tc.ticks[i].visited);
        }
    }
}

// Tick 1 runs a and counts 0.25 s of waiting, hence Continue. Tick 2 resumes in the wait, reaches
// 0.5 and runs b. The second pair of ticks must look the same, which fails if the wait keeps its
// old total. Both times are exact in binary, so rounding cannot shift the tick.
TEST(BehaviorTree, WaitTimeCountsTheTickItStartsAtAndStartsAfreshAfterwards) {
    engine::World world;
    Probe probe;
    BehaviorTree tree = BehaviorTreeBuilder()
                            .sequence()
                            .action("a", probe.leaf("a"))
                            .waitTime(world.clock(), 0.5f)
                            .action("b", probe.leaf("b"))
                            .end()
                            .build();
    // Frames of 0.25 s: the starting tick already counts, so the second tick reaches 0.5.
    const std::vector<std::pair<std::string, TaskStatus>> expected = {
        {"a", C}, {"b", S}, {"a", C}, {"b", S}};
    world.frame(0.f);  // the first frame runs at time 0
    for (const auto& [visited, result] : expected) {
        world.frame(0.25f);
        probe.visited.clear();
        EXPECT_EQ(tree.tick(), result);
        EXPECT_EQ(probe.visited, visited);
    }
}

// The path is empty before the first tick and once the tree has finished. In between it leaves out
// "first", which failed and is not resumed.
TEST(BehaviorTree, ActivePathNamesTheNodesTheNextTickResumesThrough) {
    Probe probe;
    probe.answers = {{"first", TaskStatus::Failure}, {"busy", TaskStatus::Continue}};
    BehaviorTree tree = BehaviorTreeBuilder()
                            .selector("root")
                            .action("first", probe.leaf("first"))
                            .sequence("work")
                            .action("busy", probe.leaf("busy"))
                            .end()
                            .end()
                            .build();
    EXPECT_EQ(tree.activePath(), "");
    tree.tick();
    EXPECT_EQ(tree.activePath(), "root > work > busy");
    probe.answers.clear();
    tree.tick();
    EXPECT_EQ(tree.activePath(), "");
}

// The three throws come from a tree without nodes, one end too many, and a second root beside a
// lone leaf.
TEST(BehaviorTree, BuilderRejectsMisuse) {
    auto leaf = [] { return S; };
    EXPECT_THROW(BehaviorTreeBuilder().build(), std::logic_error);
    EXPECT_THROW(BehaviorTreeBuilder().sequence().end().end(), std::logic_error);
    EXPECT_THROW(BehaviorTreeBuilder().action(leaf).action(leaf), std::logic_error);
    // Composites left open are closed by build.
    BehaviorTree open = BehaviorTreeBuilder().sequence().action(leaf).build();
    EXPECT_EQ(open.tick(), S);
    // A tree without a root answers Failure instead of throwing.
    EXPECT_EQ(BehaviorTree().tick(), F);
}

}  // namespace
