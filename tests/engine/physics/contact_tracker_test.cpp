#include "engine/physics/contact_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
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

std::string describe(const char* kind, const engine::Touch& t) {
    std::string s = kind + std::to_string(t.a) + "-" + std::to_string(t.b);
    if (!t.trigger) {
        s += " [";
        for (std::uint8_t k = 0; k < t.sourceCount; ++k)
            s += (k ? " " : "") + std::to_string(t.sources[k]);
        s += "]";
    }
    return s;
}

// Events as "enter 1-2", "stay 1-2", "exit 1-2", solids with their manifolds: "enter 3-4 [7 8]".
// Every enter is announced, as the physics world does when it makes the call, unless the slot
// is in `unheard` (a collider that left in the call before, so its enter never went out).
std::vector<std::string> step(ContactTracker& tracker, const std::vector<Found>& found,
                              const std::vector<std::uint32_t>& unheard = {}) {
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
        out.push_back(describe(kind, e.touch));
        const bool heard = std::find(unheard.begin(), unheard.end(), e.touch.a) == unheard.end() &&
                           std::find(unheard.begin(), unheard.end(), e.touch.b) == unheard.end();
        if (e.kind == ContactTracker::Kind::Enter && heard) tracker.markAnnounced(e.touch.key());
    }
    return out;
}

// What a collider leaving tells: its announced pairs, as "gone 1-2".
std::vector<std::string> leave(ContactTracker& tracker, std::uint32_t slot) {
    std::vector<engine::Touch> exits;
    tracker.removeSlot(slot, exits);
    std::vector<std::string> out;
    for (const engine::Touch& t : exits) out.push_back(describe("gone ", t));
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

// Colliders leaving between steps (destroyed, switched off, or inside a call), their slots taken
// again, and a pair that turns from solid to trigger and back while it touches.
TEST(ContactTrackerTest, ALeavingColliderTakesItsPairsWithItAndATakenSlotStartsAfresh) {
    struct Step {
        const char* what;
        std::vector<std::uint32_t> leaving;  // before the step, in this order
        std::vector<std::string> told;       // what their leaving gave
        std::vector<Found> found;
        std::vector<std::string> events;
        std::vector<std::uint32_t> unheard = {};
    };
    const std::vector<Step> steps = {
        {"first",
         {},
         {},
         {{1, 2}, {2, 3}, {4, 5, false, {0}}, {2, 6, false, {1}}},
         {"enter 1-2", "enter 2-3", "enter 2-6 [1]", "enter 4-5 [0]"}},
        {"slot 2 leaves mid-contact, its slot taken again and touching at once",
         {2},
         {"gone 1-2", "gone 2-3", "gone 2-6 [1]"},
         {{1, 2}, {2, 3}, {4, 5, false, {0}}},
         {"enter 1-2", "enter 2-3"}},
        {"a pair turns from solid to trigger while touching",
         {},
         {},
         {{1, 2}, {2, 3}, {4, 5}},
         {"stay 1-2", "stay 2-3", "stay 4-5"}},
        {"and back to solid",
         {},
         {},
         {{1, 2}, {2, 3}, {4, 5, false, {3}}},
         {"stay 1-2", "stay 2-3"}},
        {"a pair that ends and another that begins on the same slot, then one left twice",
         {5, 5},
         {"gone 4-5 [3]"},
         {{1, 2}, {4, 5}},
         {"stay 1-2", "exit 2-3", "enter 4-5"}},
        {"an enter whose call never went out",
         {},
         {},
         {{1, 2}, {4, 5}, {6, 7}, {6, 8}},
         {"stay 1-2", "stay 4-5", "enter 6-7", "enter 6-8"},
         {7}},
        {"is made again while its neighbour, heard, stays",
         {},
         {},
         {{1, 2}, {4, 5}, {6, 7}, {6, 8}},
         {"stay 1-2", "stay 4-5", "enter 6-7", "stay 6-8"},
         {7}},
        {"and is no exit when its collider leaves",
         {7},
         {},
         {{1, 2}, {4, 5}, {6, 8}},
         {"stay 1-2", "stay 4-5", "stay 6-8"}},
        {"every slot leaves", {1, 2, 4, 6}, {"gone 1-2", "gone 4-5", "gone 6-8"}, {}, {}},
        {"and the same pairs come back", {}, {}, {{2, 1}, {5, 4}}, {"enter 1-2", "enter 4-5"}},
    };
    ContactTracker tracker;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        std::vector<std::string> told;
        for (std::uint32_t slot : s.leaving)
            for (std::string& t : leave(tracker, slot)) told.push_back(std::move(t));
        EXPECT_EQ(told, s.told);
        EXPECT_EQ(step(tracker, s.found, s.unheard), s.events);
    }
    tracker.clear();
    EXPECT_EQ(tracker.touching(), 0u);
    EXPECT_EQ(step(tracker, {{1, 2}}), std::vector<std::string>{"enter 1-2"});
}

// The plain way of tracking: each step's pairs folded into a map by key and compared with the
// last step's map. Many random steps over a few slots, with pairs coming and going and colliders
// leaving, and once far more pairs than the tracker has room for at first, must give the same
// events and farewells.
class PlainTracker {
  public:
    void step(const std::vector<Found>& found, std::vector<std::string>& out) {
        std::map<std::uint64_t, engine::Touch> now;
        for (const Found& f : found) {
            engine::Touch t;
            t.a = std::min(f.a, f.b);
            t.b = std::max(f.a, f.b);
            t.trigger = f.trigger;
            auto [it, fresh] = now.emplace(t.key(), t);
            if (!fresh) it->second.trigger = it->second.trigger || f.trigger;
            for (std::int32_t m : f.manifolds) ContactTracker::addSource(it->second, m);
        }
        for (auto& [key, t] : now)
            if (auto was = kept_.find(key); was != kept_.end()) t.announced = was->second.announced;
        std::map<std::uint64_t, std::string> events;
        for (const auto& [key, t] : kept_)
            if (!now.contains(key) && t.announced) events[key] = describe("exit ", t);
        for (const auto& [key, t] : now)
            if (!t.announced || t.trigger)
                events[key] = describe(t.announced ? "stay " : "enter ", t);
        for (const auto& [key, e] : events) out.push_back(e);
        for (auto& [key, t] : now) t.announced = true;
        kept_ = std::move(now);
    }
    void leave(std::uint32_t slot, std::vector<std::string>& out) {
        std::erase_if(kept_, [&](const auto& entry) {
            const engine::Touch& t = entry.second;
            if (t.a != slot && t.b != slot) return false;
            if (t.announced) out.push_back(describe("gone ", t));
            return true;
        });
    }

  private:
    std::map<std::uint64_t, engine::Touch> kept_;
};

TEST(ContactTrackerTest, GivesWhatThePlainComparisonOfStepsGives) {
    std::mt19937 random(7);
    auto below = [&](std::uint32_t n) {
        return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random);
    };
    ContactTracker tracker;
    PlainTracker plain;
    std::vector<Found> found;
    for (int n = 0; n < 3000; ++n) {
        SCOPED_TRACE(n);
        // Mostly the pairs of the step before, some dropped, some new, in a shuffled order.
        const std::uint32_t slots = n > 1000 && n < 1100 ? 200 : 24;
        std::vector<Found> next;
        for (const Found& f : found)
            if (below(10) != 0) next.push_back(f);
        const std::uint32_t fresh = n > 1000 && n < 1100 ? 400 : below(4);
        for (std::uint32_t k = 0; k < fresh; ++k) {
            const std::uint32_t a = below(slots), b = below(slots);
            if (a == b) continue;
            Found f{a, b, below(2) == 0};
            if (!f.trigger) f.manifolds = {static_cast<std::int32_t>(below(50))};
            next.push_back(f);
        }
        std::shuffle(next.begin(), next.end(), random);
        found = next;
        std::vector<std::string> expected, got;
        plain.step(found, expected);
        got = step(tracker, found);
        ASSERT_EQ(got, expected);
        if (below(8) == 0) {
            const std::uint32_t slot = below(slots);
            expected.clear();
            plain.leave(slot, expected);
            ASSERT_EQ(leave(tracker, slot), expected);
            std::erase_if(found, [&](const Found& f) { return f.a == slot || f.b == slot; });
        }
    }
}

}  // namespace
