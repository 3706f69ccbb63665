#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object_registry.h"
#include "engine/core/world.h"

namespace {

class Journal : public engine::Component {
  public:
    explicit Journal(std::vector<std::string>* lines) : lines_(lines) {}
    void awake() override { lines_->push_back(name() + ".awake"); }
    void onEnable() override { lines_->push_back(name() + ".onEnable"); }
    void start() override { lines_->push_back(name() + ".start"); }
    void update() override { lines_->push_back(name() + ".update"); }
    void onDestroy() override { lines_->push_back(name() + ".onDestroy"); }

  private:
    std::vector<std::string>* lines_;
};

engine::GameObject& spawn(engine::Scene& scene, const std::string& name,
                          std::vector<std::string>& lines) {
    engine::GameObject& root = scene.createObject(name);
    root.addComponent<Journal>(&lines);
    scene.createObject(name + "Child", &root.transform());
    return root;
}

TEST(ObjectPoolTest, AnObjectMadeWhereADestroyedOneWasIsNewInEveryWay) {
    std::vector<std::string> lines;
    engine::World world;
    engine::Scene& scene = world.scene();
    world.frame(1.f / 60.f);
    for (int round = 0; round < 3; ++round) {
        engine::GameObject& old = spawn(scene, "Old", lines);
        const std::uint32_t oldId = old.instanceId();
        engine::Ref<engine::GameObject> oldObject(old);
        engine::Ref<Journal> oldJournal(old.getComponent<Journal>());
        scene.destroy(old);
        world.frame(1.f / 60.f);
        lines.clear();

        // Same sizes as the one just destroyed, so its memory is what the pool hands out.
        engine::GameObject& fresh = spawn(scene, "New", lines);
        EXPECT_FALSE(oldObject) << round;
        EXPECT_FALSE(oldJournal) << round;
        EXPECT_FALSE(oldJournal == fresh.getComponent<Journal>()) << round;
        EXPECT_EQ(engine::ObjectRegistry::instance().find(oldId), nullptr) << round;
        EXPECT_NE(fresh.instanceId(), oldId) << round;
        // Its lists start empty: nothing of the old object's components or children is left.
        EXPECT_EQ(fresh.components().size(), 2u) << round;
        EXPECT_EQ(fresh.transform().childCount(), 1) << round;
        world.frame(1.f / 60.f);
        EXPECT_EQ(lines, (std::vector<std::string>{"New.awake", "New.onEnable", "New.start",
                                                   "New.update"}))
            << round;
        scene.destroy(fresh);
        world.frame(1.f / 60.f);
    }
}

}  // namespace
