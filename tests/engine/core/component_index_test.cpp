/*
 * Checks the scene's index of enabled components against changes that should add, remove or
 * reorder entries. The main test applies one change per row to a fresh scene with objects A and B
 * and compares the names that a lookup by base type returns. The others cover the first match
 * across a base and its subclass, lookups while objects are still being built, and the state after
 * teardown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace component_index_test {
namespace {

class Marker : public engine::Component {};
// Lookups for Marker must find this too, merged into the same order as plain markers.
class SpecialMarker : public Marker {};
// An unrelated kind that must not turn up in marker lookups.
class Other : public engine::Component {};

using Scene = engine::Scene;
using Object = engine::GameObject;

// What a lookup by kind must see: the enabled markers on active objects that are not about to be
// destroyed, earliest created first.
std::vector<std::string> indexed(const engine::Scene& scene) {
    std::vector<Marker*> found;
    // The vector's element type selects the kind to collect.
    scene.enabledComponents().collect(found);
    std::vector<std::string> names;
    for (const Marker* m : found) names.push_back(m->name());
    return names;
}

// The label is printed on failure, and the expected names are in index order.
struct Change {
    const char* what;
    std::function<void(engine::Scene&, engine::GameObject& a, engine::GameObject& b)> apply;
    std::vector<std::string> expected;
};

TEST(ComponentIndexTest, FollowsEveryChangeToWhatIsEnabledAndActive) {
    const std::vector<Change> changes = {
        {"nothing", [](Scene&, Object&, Object&) {}, {"A", "B"}},
        {"component disabled",
         [](Scene&, Object& a, Object&) { a.getComponent<Marker>()->setEnabled(false); },
         {"B"}},
        {"disabled then enabled again keeps creation order",
         [](Scene&, Object& a, Object&) {
             // The marker leaves the index and comes back. Were it simply appended, the result
             // would be B, A.
             a.getComponent<Marker>()->setEnabled(false);
             a.getComponent<Marker>()->setEnabled(true);
         },
         {"A", "B"}},
        {"object deactivated", [](Scene&, Object& a, Object&) { a.setActive(false); }, {"B"}},
        {"moved under an inactive parent",
         [](Scene& scene, Object&, Object& b) {
             // B stays active itself; it drops out because its new parent is not.
             engine::GameObject& parent = scene.createObject("Off");
             parent.setActive(false);
             b.transform().setParent(&parent.transform());
         },
         {"A"}},
        {"object destroyed at the end of the frame",
         [](Scene& scene, Object& a, Object&) { scene.destroy(a); },
         {"B"}},
        {"object destroyed at once",
         [](Scene& scene, Object&, Object& b) { scene.destroyImmediate(b); },
         {"A"}},
        {"component destroyed and flushed",
         [](Scene& scene, Object& a, Object&) {
             scene.destroy(*a.getComponent<Marker>());
             // Carries out the pending destruction now instead of at a frame's end.
             scene.flushDestroyed();
         },
         {"B"}},
        {"subclass added to an earlier object sorts by its object",
         [](Scene& scene, Object& a, Object& b) {
             // The order follows the objects, not the time of adding: the second marker on A is
             // added last, yet stands before C.
             b.getComponent<Marker>()->setEnabled(false);
             scene.createObject("C").addComponent<Marker>();
             a.addComponent<SpecialMarker>();
         },
         {"A", "A", "C"}},
    };
    for (const Change& change : changes) {
        // A new world per row keeps one change from leaking into the next.
        engine::World world;
        engine::Scene& scene = world.scene();
        engine::GameObject& a = scene.createObject("A");
        a.addComponent<Marker>();
        a.addComponent<Other>();
        engine::GameObject& b = scene.createObject("B");
        b.addComponent<Marker>();
        change.apply(scene, a, b);
        EXPECT_EQ(indexed(scene), change.expected) << change.what;
    }
}

// The objects are made in the order Later, Earlier, Plain. Later's marker is disabled, so Earlier
// wins through its subclass marker although that was added last. A filter that rejects Earlier
// moves on to Plain, and a kind nobody carries gives null.
TEST(ComponentIndexTest, FirstTakesTheEarliestAcceptedAcrossKinds) {
    engine::World world;
    engine::Scene& scene = world.scene();
    engine::GameObject& later = scene.createObject("Later");
    engine::GameObject& earlier = scene.createObject("Earlier");
    later.addComponent<Marker>();
    // A subclass on an object made earlier than a plain marker's wins, whichever was added first.
    scene.createObject("Plain").addComponent<Marker>();
    earlier.addComponent<SpecialMarker>();
    later.getComponent<Marker>()->setEnabled(false);
    const engine::ComponentIndex& live = scene.enabledComponents();
    EXPECT_EQ(live.first<Marker>()->name(), "Earlier");
    EXPECT_EQ(live.first<SpecialMarker>()->name(), "Earlier");
    EXPECT_EQ(live.first<Marker>([](const Marker& m) { return m.name() != "Earlier"; })->name(),
              "Plain");
    EXPECT_EQ(live.first<Other>(), nullptr);
    EXPECT_EQ(scene.findObjectOfType<Marker>(), live.first<Marker>());
}

TEST(ComponentIndexTest, ACopyUnderConstructionIsFoundBeforeItAwakes) {
    // Awake of one object may look up another of the same load that has not awoken yet.
    engine::World world;
    engine::Scene& scene = world.scene();
    engine::GameObject* built = nullptr;
    engine::GameObject* hidden = nullptr;
    {
        // While this scope is open, components added to the scene are not awoken. It has to close
        // before the objects are activated below.
        engine::Scene::Construction building(scene);
        built = &scene.createObject("Built");
        built->addComponent<Marker>();
        hidden = &scene.createObject("Hidden");
        hidden->addComponent<Marker>();
        // Deactivated after its marker was added, so the index must drop an entry even during
        // construction.
        hidden->setActive(false);
        EXPECT_EQ(indexed(scene), (std::vector<std::string>{"Built"}));
    }
    scene.activate(*built);
    // Activating ends the construction of an object but does not override its inactive flag, so
    // Hidden stays out.
    scene.activate(*hidden);
    EXPECT_EQ(indexed(scene), (std::vector<std::string>{"Built"}));
}

// A lookup after teardown must give null rather than a pointer to a destroyed marker.
TEST(ComponentIndexTest, TeardownEmptiesIt) {
    engine::World world;
    engine::Scene& scene = world.scene();
    scene.createObject("A").addComponent<Marker>();
    scene.teardown();
    EXPECT_EQ(scene.findObjectOfType<Marker>(), nullptr);
}

}  // namespace
}  // namespace component_index_test
