#include "engine/physics/contact_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ContactTracker;

// A pair found in a step: two slots, a trigger or not, and for solids the manifolds it came from.
struct Found {
    std::uint32_t a, b;
    bool trigger = true;
    std::vector<std::int32_t> manifolds = {};
};

// Events as "enter 1-2", "stay 1-2", "exit 1-2", solids with their manifolds: "enter 3-4 [7 8]".
std::vector<std::string> step(ContactTracker& tracker, const std::vector<Found>& found) {
    tracker.beginStep();
    for (const Found& f : found) {
        engine::Touch& t = tracker.add(f.a, f.b, f.trigger);
        for (std::int32_t m : f.manifolds) ContactTracker::addSource(t, m);
    }
    tracker.endStep();
    std::vector<std::string> out;
    for (const ContactTracker::Event& e : tracker.events()) {
        const char* kind = e.kind == ContactTracker::Kind::Enter  ? "enter "
                           : e.kind == ContactTracker::Kind::Stay ? "stay "
                                                                  : "exit ";
        std::string s = kind + std::to_string(e.touch.a) + "-" + std::to_string(e.touch.b);
        if (!e.touch.trigger) {
            s += " [";
            for (std::uint8_t k = 0; k < e.touch.sourceCount; ++k)
                s += (k ? " " : "") + std::to_string(e.touch.sources[k]);
            s += "]";
        }
        out.push_back(s);
        if (e.kind == ContactTracker::Kind::Enter) tracker.markAnnounced(e.touch.key());
    }
    return out;
}

// Steps that find the pairs of the step before in the same order, in another order, or differ
// by one pair at the same count: each gives the events of its own set, in key order.
TEST(ContactTrackerTest, EachStepIsComparedWithTheOneBeforeWhateverOrderPairsComeIn) {
    struct Step {
        const char* what;
        std::vector<Found> found;
        std::vector<std::string> events;
    };
    const std::vector<Step> steps = {
        {"first",
         {{5, 6}, {1, 2}, {3, 4, false, {9}}},
         {"enter 1-2", "enter 3-4 [9]", "enter 5-6"}},
        {"the same, in the same order",
         {{5, 6}, {1, 2}, {3, 4, false, {9}}},
         {"stay 1-2", "stay 5-6"}},
        {"the same, in another order",
         {{1, 2}, {3, 4, false, {9}}, {6, 5}},
         {"stay 1-2", "stay 5-6"}},
        {"one pair swapped for another",
         {{1, 2}, {3, 4, false, {9}}, {7, 8}},
         {"stay 1-2", "exit 5-6", "enter 7-8"}},
        {"that again", {{1, 2}, {3, 4, false, {9}}, {7, 8}}, {"stay 1-2", "stay 7-8"}},
        {"a solid gone, another pair's slots reversed",
         {{1, 2}, {8, 7}, {1, 3}},
         {"stay 1-2", "enter 1-3", "exit 3-4 [9]", "stay 7-8"}},
        // One pair through two manifolds, which keep the order they were found in.
        {"a solid through two manifolds",
         {{4, 3, false, {12}}, {3, 4, false, {11}}},
         {"exit 1-2", "exit 1-3", "enter 3-4 [12 11]", "exit 7-8"}},
        {"its manifolds found the other way round", {{3, 4, false, {11}}, {4, 3, false, {12}}}, {}},
        {"nothing", {}, {"exit 3-4 [11 12]"}},
        {"nothing again", {}, {}},
    };
    ContactTracker tracker;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(step(tracker, s.found), s.events);
    }
}

}  // namespace
