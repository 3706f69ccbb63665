/*
 * Checks that a walk over a scene's objects by tag visits the ones present when it began, in
 * creation order, although the visitor adds or destroys objects meanwhile. Each case runs in two
 * fresh worlds, with the walk made from a component's update in one and between frames in the
 * other.
 */
#include "engine/core/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/instantiate.h"

namespace {

// Walks the scene from its update, as a weapon searching for targets does.
class Searcher : public engine::Component {
  public:
    // Has to be set before the first frame, as calling an empty function throws.
    std::function<void()> search;
    void update() override { search(); }
};

struct VisitorCase {
    const char* name;
    std::function<void(engine::Scene&, engine::GameObject&)> visit;
    // Counts tagged objects after the walk: copying leaves 3 + 3 * 40 = 123, as copies keep the
    // tag, and destroying leaves 0.
    std::size_t targetsAfter;
};

// Enough copies per visit that the scene's list of objects has to grow under the walk.
constexpr int kCopies = 40;

TEST(SceneTest, ATagWalkVisitsTheObjectsThereWhenItBeganWhateverItsVisitorMakesOrDestroys) {
    const std::vector<VisitorCase> cases = {
        {"instantiates copies of each",
         [](engine::Scene& scene, engine::GameObject& o) {
             for (int k = 0; k < kCopies; ++k) engine::instantiate(scene, o);
         },
         3 + 3 * kCopies},
        {"destroys each at once",
         [](engine::Scene& scene, engine::GameObject& o) { scene.destroyImmediate(o); }, 0},
    };
    for (const VisitorCase& c : cases)
        for (const bool inFrame : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inFrame ? ", from an update" : ", between frames"));
            engine::World world;
            engine::Scene& scene = world.scene();
            for (const char* name : {"T0", "T1", "T2"}) scene.createObject(name).tag = "Target";
            std::vector<std::string> visited;
            auto walk = [&] {
                scene.forEachWithTag("Target", [&](engine::GameObject& o) {
                    visited.push_back(o.name);
                    c.visit(scene, o);
                });
            };
            if (inFrame) scene.createObject("Weapon").addComponent<Searcher>().search = walk;
            world.frame(0.f);
            if (!inFrame) walk();
            EXPECT_EQ(visited, (std::vector<std::string>{"T0", "T1", "T2"}));
            // Counted after any frame has ended, when destruction asked for inside an update has
            // taken effect too.
            EXPECT_EQ(scene.findGameObjectsWithTag("Target").size(), c.targetsAfter);
        }
}

}  // namespace
