#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace stage_hooks_test {
namespace {

using Journal = std::vector<std::string>;

// Notes the hooks its subclass overrides; overrides none of the per-frame ones itself.
class Noting : public engine::Component {
  public:
    Journal* journal = nullptr;
    std::string label;
    std::function<void()> onUpdate;
    void note(const char* hook) { journal->push_back(label + "." + hook); }
    void start() override { note("start"); }
};

class UpdateOnly : public Noting {
  public:
    void update() override {
        note("update");
        if (onUpdate) onUpdate();
    }
};
class LateOnly : public Noting {
  public:
    void lateUpdate() override { note("lateUpdate"); }
};
class FixedOnly : public Noting {
  public:
    void fixedUpdate() override { note("fixedUpdate"); }
};
class EveryPass : public UpdateOnly {
  public:
    void fixedUpdate() override { note("fixedUpdate"); }
    void lateUpdate() override { note("lateUpdate"); }
};

class StageHooksTest : public ::testing::Test {
  protected:
    Journal journal;  // declared first: the world's teardown may still write into it
    engine::World world;

    template <class T>
    T& add(const std::string& label) {
        T& c = world.scene().createObject(label).addComponent<T>();
        c.journal = &journal;
        c.label = label;
        return c;
    }
    Journal take() { return std::exchange(journal, {}); }
};

TEST_F(StageHooksTest, EachPassRunsTheComponentsWithItsHookInCreationOrder) {
    add<LateOnly>("a");
    add<UpdateOnly>("b");
    add<EveryPass>("c");
    add<FixedOnly>("d");
    add<UpdateOnly>("e");
    world.frame(0.f);
    take();
    world.frame(0.02f);  // one fixed step
    EXPECT_EQ(take(), (Journal{"c.fixedUpdate", "d.fixedUpdate", "b.update", "c.update", "e.update",
                               "a.lateUpdate", "c.lateUpdate"}));
}

TEST_F(StageHooksTest, AComponentNotMadeThroughItsClassRunsEveryPass) {
    // Attached ready-made, the scene cannot know which hooks the class has, so it calls them all.
    engine::GameObject& o = world.scene().createObject("x");
    auto made = std::make_unique<EveryPass>();
    made->journal = &journal;
    made->label = "x";
    o.attach(std::move(made));
    world.frame(0.f);
    take();
    world.frame(0.02f);
    EXPECT_EQ(take(), (Journal{"x.fixedUpdate", "x.update", "x.lateUpdate"}));
}

TEST_F(StageHooksTest, ComponentsAddedOrDestroyedDuringAPassJoinOrLeaveEveryListOnce) {
    UpdateOnly& spawner = add<UpdateOnly>("s");
    LateOnly& doomed = add<LateOnly>("d");
    world.frame(0.f);
    take();
    int frames = 0;
    spawner.onUpdate = [&] {
        if (frames++ > 0) return;
        add<LateOnly>("l");
        add<UpdateOnly>("u");
        world.scene().destroyImmediate(doomed.gameObject());
    };
    world.frame(1.f / 60.f);
    // The late-only newcomer starts and late-updates in this frame; the update-only one first
    // updates in the next. The destroyed one leaves when the update pass ends.
    EXPECT_EQ(take(), (Journal{"s.update", "l.start", "u.start", "l.lateUpdate"}));
    world.frame(1.f / 60.f);
    EXPECT_EQ(take(), (Journal{"s.update", "u.update", "l.lateUpdate"}));
}

}  // namespace
}  // namespace stage_hooks_test
